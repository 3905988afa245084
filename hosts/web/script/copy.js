// Copying from the grid: the rows of the selection as lines of text, as they read on the screen.
import {rowElements} from './grid.js';

// Text copied from the grid is each row's selected text without the blanks that fill the row
// to its right edge, one row a line, whatever the browser would add around the rows.
document.addEventListener('copy', (event) => {
  const selection = window.getSelection();
  if (!selection || selection.isCollapsed || !event.clipboardData) return;
  const lines = [];
  for (let i = 0; i < selection.rangeCount; i++) {
    const range = selection.getRangeAt(i);
    for (const row of rowElements) {
      if (!range.intersectsNode(row)) continue;
      const part = document.createRange();
      part.selectNodeContents(row);
      if (range.compareBoundaryPoints(Range.START_TO_START, part) > 0) {
        part.setStart(range.startContainer, range.startOffset);
      }
      if (range.compareBoundaryPoints(Range.END_TO_END, part) < 0) {
        part.setEnd(range.endContainer, range.endOffset);
      }
      lines.push(part.toString());
    }
  }
  // A range that begins at a row's end or ends at a row's start holds nothing of that row.
  if (lines.length > 1 && lines[lines.length - 1] === '') lines.pop();
  if (lines.length > 1 && lines[0] === '') lines.shift();
  if (lines.length === 0) return;
  event.preventDefault();
  event.clipboardData.setData('text/plain', lines.map((line) => line.trimEnd()).join('\n'));
});

// Whether text is selected in the page, which then is the browser's to copy.
function selectedText() {
  const selection = window.getSelection();
  return selection !== null && selection.toString() !== '';
}

export {selectedText};
