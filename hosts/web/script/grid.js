// The grid: the screen's 25 rows of 80 cells, drawn from the cells the program hands over, each
// row as one element per run of cells with the same attribute byte, the cursor inside its row;
// and the grid kept as drawn when a translator or an extension rewrites it.
import {backgroundMask, backgroundShift, blinkBit, columns, foregroundMask, rows} from './wire.js';

const screen = document.getElementById('screen');

// Each row is drawn as one element per run of cells with the same attribute byte, each with
// that attribute's colours: a screen has few such runs, and every element the browser has to
// restyle, lay out and paint costs it time on each frame. A row is touched only where it
// changed: a run's text when only its characters changed, else the row's run elements, reused
// in order.
const blank = 7;  // light grey on black, as every cell starts
const classNames = [];  // per attribute byte: its classes
for (let attribute = 0; attribute < 256; attribute++) {
  classNames.push('f' + (attribute & foregroundMask) + ' b' +
                  ((attribute >> backgroundShift) & backgroundMask) +
                  (attribute & blinkBit ? ' blink' : ''));
}
const rowElements = [...screen.children];
const runElements = [];  // per row: its run elements in order
const runAttributes = [];  // per row: the attribute byte of each run element
for (const row of rowElements) {
  const run = document.createElement('span');
  run.className = classNames[blank];
  run.textContent = ' '.repeat(columns);
  row.replaceChildren(run);
  runElements.push([run]);
  runAttributes.push([blank]);
}

// What each cell shows now: its character and its attribute byte, as the program hands them over.
const shownCharacters = new Uint8Array(rows * columns).fill(32);
const shownAttributes = new Uint8Array(rows * columns).fill(blank);
const characters = [];
for (let code = 0; code < 256; code++) {
  characters.push(code >= 32 && code <= 126 ? String.fromCharCode(code) : ' ');
}

// Gives a run's text node its new text, replacing only the stretch between what the old and the
// new text have in common at their start and at their end, so that text selected elsewhere in
// the run stays selected.
function replaceText(node, text) {
  const old = node.data;
  if (old === text) return;
  const shorter = Math.min(old.length, text.length);
  let start = 0;
  while (start < shorter && old[start] === text[start]) start++;
  const oldLast = old.length - 1;
  const newLast = text.length - 1;
  let end = 0;
  while (end < shorter - start && old[oldLast - end] === text[newLast - end]) end++;
  node.replaceData(start, old.length - start - end, text.slice(start, text.length - end));
}

// The cursor is drawn inside its row, after the row's runs, so that a move along the row, or a
// key that changes the row and moves the cursor in it, changes that row alone; it holds no text,
// so that the row's text (copied, read, compared) is its cells'. Row is 0-based; -1 before the
// cursor is first shown.
let cursorElement = null;
let cursorRow = -1;
function drawCursorInRow(element, row) {
  if (element === cursorElement && row === cursorRow && element.parentNode === rowElements[row]) {
    return;
  }
  cursorElement = element;
  cursorRow = row;
  rowElements[row].appendChild(element);
  watcher.takeRecords();
}

// Whether row `row` (0-based) is as the page left it: its run elements in order, each holding
// one text node, and after them the cursor when it is in this row. A translator or an extension
// may have rewritten it.
function rowIntact(row) {
  const elements = runElements[row];
  const nodes = rowElements[row].childNodes;
  const withCursor = row === cursorRow;
  if (nodes.length !== elements.length + (withCursor ? 1 : 0)) return false;
  if (withCursor && nodes[elements.length] !== cursorElement) return false;
  for (let i = 0; i < elements.length; i++) {
    const element = elements[i];
    if (nodes[i] !== element || element.childNodes.length !== 1 ||
        element.firstChild.nodeType !== Node.TEXT_NODE) {
      return false;
    }
  }
  return true;
}

// Draws row `row` (0-based) from the shown cells: its runs, left to right; the whole row anew
// when it is not as the page left it.
function drawRow(row) {
  const elements = runElements[row];
  const attributes = runAttributes[row];
  const withCursor = row === cursorRow ? cursorElement : null;
  if (!rowIntact(row)) {
    rowElements[row].replaceChildren(...(withCursor ? [withCursor] : []));
    elements.length = 0;
    attributes.length = 0;
  }
  const first = row * columns;
  let count = 0;
  for (let start = 0; start < columns;) {
    const attribute = shownAttributes[first + start];
    let end = start + 1;
    let text = characters[shownCharacters[first + start]];
    while (end < columns && shownAttributes[first + end] === attribute) {
      text += characters[shownCharacters[first + end]];
      end++;
    }
    if (count < elements.length) {
      const element = elements[count];
      if (attributes[count] !== attribute) {
        attributes[count] = attribute;
        element.className = classNames[attribute];
      }
      replaceText(element.firstChild, text);
    } else {
      const element = document.createElement('span');
      element.className = classNames[attribute];
      element.textContent = text;
      rowElements[row].insertBefore(element, withCursor);
      elements.push(element);
      attributes.push(attribute);
    }
    count++;
    start = end;
  }
  while (elements.length > count) {
    elements.pop().remove();
    attributes.pop();
  }
}

// What row `row` (0-based) shows: the text of its cells.
function rowText(row) {
  let text = '';
  for (let i = row * columns; i < (row + 1) * columns; i++) {
    text += characters[shownCharacters[i]];
  }
  return text;
}

// The colour of the character in the cell at `row`, `column` (1-based).
function foregroundAt(row, column) {
  return shownAttributes[(row - 1) * columns + column - 1] & foregroundMask;
}

// Anything else that changes the grid (a page translator, an extension) is undone at once: the
// rows are put back in the grid, and each row that no longer shows its cells is drawn again
// whole. The page's own changes are taken from the watcher's records as it makes them.
function restoreGrid() {
  const nodes = screen.childNodes;
  if (nodes.length !== rows || rowElements.some((element, i) => nodes[i] !== element)) {
    screen.replaceChildren(...rowElements);
  }
  for (let row = 0; row < rows; row++) {
    if (!rowIntact(row) || rowElements[row].textContent !== rowText(row)) drawRow(row);
  }
  watcher.takeRecords();
}
const watcher = new MutationObserver(restoreGrid);
screen.replaceChildren(...rowElements);
watcher.observe(screen, {childList: true, characterData: true, subtree: true});

// A screen's cells from the program: two bytes per cell, row by row. Only the rows that changed
// are drawn again.
function drawCells(grid) {
  const touched = watcher.takeRecords().length > 0;
  for (let row = 0; row < rows; row++) {
    let changed = false;
    for (let i = row * columns; i < (row + 1) * columns; i++) {
      const character = grid[2 * i];
      const attribute = grid[2 * i + 1];
      if (character !== shownCharacters[i] || attribute !== shownAttributes[i]) {
        shownCharacters[i] = character;
        shownAttributes[i] = attribute;
        changed = true;
      }
    }
    if (changed) drawRow(row);
  }
  if (touched) restoreGrid();
  watcher.takeRecords();
}

export {drawCells, drawCursorInRow, foregroundAt, rowElements, rowText};
