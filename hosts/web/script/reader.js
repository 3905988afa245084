// What a screen reader is told: the grid is hidden from screen readers, and the polite live
// region #spoken tells, each time the program waits for a key, the rows that changed since it
// last did.
import {cursorAt} from './cursor.js';
import {rowText} from './grid.js';
import {backspaceKey, columns, rows} from './wire.js';

const spoken = document.getElementById('spoken');

// The live region tells, with the rows that changed, the row of the prompt the program waits at.
// The row being typed into is left out while only characters and Backspace were typed (the
// screen reader speaks what is typed), and told again once it is left, or Enter, Esc or another
// key acted on it.
const toldRows = [];  // each row's text as last told
let toldCursorRow = 0;
let onlyTyped = true;  // only characters and Backspace taken since the last wait told
function forgetTold() {
  toldRows.length = 0;
  for (let row = 0; row < rows; row++) toldRows.push(' '.repeat(columns));
  toldCursorRow = 0;
  onlyTyped = true;
}
forgetTold();
function tookKey(key) {
  if (key !== backspaceKey && (key < 32 || key > 126)) onlyTyped = false;
}
// The rows to tell now, each without its blanks at either end.
function changedRows() {
  const lines = [];
  const typingRow = cursorAt.row === toldCursorRow && onlyTyped ? cursorAt.row - 1 : -1;
  for (let row = 0; row < rows; row++) {
    if (row === typingRow) continue;
    const text = rowText(row);
    if (text === toldRows[row] && row !== cursorAt.row - 1) continue;
    toldRows[row] = text;
    if (text.trim() !== '') lines.push(text.trim());
  }
  toldCursorRow = cursorAt.row;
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
