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
const rowElements = [...screen.children];
const runElements = [];  // per row: its run elements in order
const runAttributes = [];  // per row: the attribute byte of each run element
for (const row of rowElements) {
  const run = document.createElement('span');
  run.className = 'f7 b0';
  run.textContent = ' '.repeat(columns);
  row.replaceChildren(run);
  runElements.push([run]);
  runAttributes.push([blank]);
}

// What each cell shows now, as the program hands the cells over: two bytes each, its character
// and its attribute byte, row by row; and each row's text.
const shown = new Uint8Array(rows * columns * 2);
for (let i = 0; i < rows * columns; i++) {
  shown[2 * i] = 32;
  shown[2 * i + 1] = blank;
}
const shownTexts = Array(rows).fill(' '.repeat(columns));
const classNames = [];
for (let attribute = 0; attribute < 256; attribute++) {
  classNames.push('f' + (attribute & foregroundMask) + ' b' +
                  ((attribute >> backgroundShift) & backgroundMask) +
                  (attribute & blinkBit ? ' blink' : ''));
}
const characters = [];
for (let code = 0; code < 256; code++) {
  characters.push(code >= 32 && code <= 126 ? String.fromCharCode(code) : ' ');
}

// Gives a run's text node its new text. While text is selected in the page, only the stretch
// between what the old and the new text have in common at their start and at their end is
// replaced, so that text selected elsewhere in the run stays selected; else the text is set
// whole, which the browser does in about half the time.
let keepSelection = false;
function replaceText(node, text) {
  const old = node.data;
  if (old === text) return;
  if (!keepSelection) {
    node.data = text;
    return;
  }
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
  const first = 2 * row * columns;
  let text = '';
  for (let i = first; i < first + 2 * columns; i += 2) text += characters[shown[i]];
  shownTexts[row] = text;
  let count = 0;
  for (let start = 0; start < columns;) {
    const attribute = shown[first + 2 * start + 1];
    let end = start + 1;
    while (end < columns && shown[first + 2 * end + 1] === attribute) end++;
    const runText = text.slice(start, end);
    if (count < elements.length) {
      const element = elements[count];
      if (attributes[count] !== attribute) {
        attributes[count] = attribute;
        element.className = classNames[attribute];
      }
      replaceText(element.firstChild, runText);
    } else {
      const element = document.createElement('span');
      element.className = classNames[attribute];
      element.textContent = runText;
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
  return shownTexts[row];
}

// The colour of the character in the cell at `row`, `column` (1-based).
function foregroundAt(row, column) {
  return shown[2 * ((row - 1) * columns + column - 1) + 1] & foregroundMask;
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

// A screen's cells from the program, two bytes per cell, row by row, and which rows changed
// since the last (bit r for the 0-based row r): only those are drawn again.
function drawCells(grid, changedRows) {
  const touched = watcher.takeRecords().length > 0;
  const selection = window.getSelection();
  keepSelection = selection !== null && !selection.isCollapsed;
  for (let row = 0; row < rows; row++) {
    if ((changedRows & (1 << row)) === 0) continue;
    const first = 2 * row * columns;
    shown.set(grid.subarray(first, first + 2 * columns), first);
    drawRow(row);
  }
  if (touched) restoreGrid();
  watcher.takeRecords();
}

export {drawCells, drawCursorInRow, foregroundAt, rowElements, rowText};
