// What a screen reader is told: the grid is hidden from screen readers, and the polite live
// region #spoken tells, each time the program waits for a key, the lines that are new on the
// screen since it last did, each line once.
import {cursorAt} from './cursor.js';
import {rowText} from './grid.js';
import {backspaceKey, columns, leftScanCode, rows, scanKeyBase} from './wire.js';

const spoken = document.getElementById('spoken');
const blankRow = ' '.repeat(columns);
const scrolledRows = rows - 1;  // the last row never scrolls

// The live region tells, with the rows that changed, the row of the prompt the program waits at.
// A row that only moved, as the screen scrolled, is not told again: a second pass of the value
// entry, below the first, never tells the first pass's values again. The row being typed into is
// left out while only characters and Backspace (or Left, which acts as it does) were typed, since
// the screen reader speaks what is typed, and told again once it is left, or Enter, Esc or another
// key acted on it. A key that changed nothing on the screen (End, Insert, Left on an empty entry)
// tells nothing.
const toldRows = [];  // each row's text as last told, moved with the screen's scrolls
const shownRows = [];  // each row's text at the last wait
const shownCursor = {row: 0, column: 0};
let onlyTyped = true;  // only characters and Backspace taken since the last wait told
function forgetTold() {
  toldRows.length = 0;
  shownRows.length = 0;
  for (let row = 0; row < rows; row++) {
    toldRows.push(blankRow);
    shownRows.push(blankRow);
  }
  shownCursor.row = 0;
  shownCursor.column = 0;
  onlyTyped = true;
}
forgetTold();
function tookKey(key) {
  const edits = key === backspaceKey || key === scanKeyBase + leftScanCode;
  if (!edits && (key < 32 || key > 126)) onlyTyped = false;
}

// By how many rows the screen scrolled since the last wait: the move that brings the most rows
// with text of the last wait's screen to where they are now, when it brings more than staying
// would (0: none). Blank rows say nothing of a move.
function scrolledBy(now) {
  let best = 0;
  let bestMatches = -1;
  for (let by = 0; by < scrolledRows; by++) {
    let matches = 0;
    for (let row = 0; row + by < scrolledRows; row++) {
      if (now[row] !== blankRow && now[row] === shownRows[row + by]) matches++;
    }
    if (matches > bestMatches) {
      best = by;
      bestMatches = matches;
    }
  }
  return bestMatches > 0 ? best : 0;
}

// The lines to tell now, each without its blanks at either end.
function changedRows() {
  const now = [];
  for (let row = 0; row < rows; row++) now.push(rowText(row));
  const unchanged = now.every((text, row) => text === shownRows[row]) &&
                    cursorAt.row === shownCursor.row && cursorAt.column === shownCursor.column;
  const by = unchanged ? 0 : scrolledBy(now);
  if (by > 0) {
    toldRows.splice(0, by);
    toldRows.splice(scrolledRows - by, 0, ...Array(by).fill(blankRow));
  }
  const typingRow = cursorAt.row === shownCursor.row && onlyTyped ? cursorAt.row - 1 : -1;
  const lines = [];
  if (!unchanged) {
    for (let row = 0; row < rows; row++) {
      if (row === typingRow) continue;
      const text = now[row];
      if (text === toldRows[row] && row !== cursorAt.row - 1) continue;
      toldRows[row] = text;
      if (text.trim() !== '') lines.push(text.trim());
    }
  }
  shownRows.splice(0, rows, ...now);
  shownCursor.row = cursorAt.row;
  shownCursor.column = cursorAt.column;
  onlyTyped = true;
  return lines;
}
function tell(lines) {
  if (lines.length === 0) return;
  spoken.replaceChildren(...lines.map((line) => {
    const element = document.createElement('p');
    element.textContent = line;
    return element;
  }));
}

export {changedRows, forgetTold, tell, tookKey};
