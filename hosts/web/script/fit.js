// The grid fitted to what the window shows of the page (on a phone or tablet, what the on-screen
// keyboard leaves of it): the largest size of whole device pixels a row, or a legible one in a
// view that pans, measured at load and whenever what the window shows changes size.
import {cell, cellMeasured, cursorAt, devicePixel, followCursor, layoutUnit} from './cursor.js';
import {rowElements} from './grid.js';
import {columns, rows} from './wire.js';

const page = document.getElementById('page');
const view = document.getElementById('view');
const frame = document.getElementById('frame');
const screen = document.getElementById('screen');
const keyboard = document.getElementById('keyboard');
const ending = document.getElementById('ending');
const refused = document.getElementById('refused');

// The grid at the largest size that fits what the window shows of the page, with the ending line
// below it (and the reason a link's case was refused, when there is one), but never with rows under
// minimumRowHeight CSS pixels: below that the grid keeps that size, and it pans inside the view (by
// a finger, a wheel or the scroll bars). Each row is a whole number of device pixels high, so that
// rows lie edge to edge, and a selection over several rows is drawn with no seam between them. What
// the window shows is the visual viewport: on a phone or tablet the on-screen keyboard covers the
// rest. Measured at load and whenever what the window shows changes size, never in between. The
// characters' advance is measured rather than taken from the font size, since the browser may round
// it to a pixel; the cursor is placed by the same measure.
const minimumRowHeight = 12;
const endingHeight = () =>
  ending.getBoundingClientRect().height + refused.getBoundingClientRect().height;
const cursor = document.getElementById('cursor');
const firstRow = document.createRange();
function gridWidth() {
  // The row's text alone: the cursor, when it is in this row, stands where the last measure put it.
  firstRow.selectNodeContents(rowElements[0]);
  if (cursor.parentNode === rowElements[0]) firstRow.setEndBefore(cursor);
  return firstRow.getBoundingClientRect().width;
}
function setRowHeight(height) {
  frame.style.fontSize = height / 1.25 + 'px';
  frame.style.setProperty('--row-height', height + 'px');
}

// What the window shows of the page: the visual viewport where the browser tells it (and the
// user has not zoomed in, which is theirs to pan), else the whole window.
function shownArea() {
  const root = document.documentElement;
  const area = {left: 0, top: 0, width: root.clientWidth, height: root.clientHeight};
  const viewport = window.visualViewport;
  if (viewport && viewport.scale <= 1.001) {
    area.left = Math.max(0, viewport.offsetLeft);
    area.top = Math.max(0, viewport.offsetTop);
    area.width = Math.min(area.width, viewport.width);
    area.height = Math.min(area.height, viewport.height);
  }
  return area;
}

const shown = {left: 0, top: 0, width: 0, height: 0};
let pans = false;  // whether the grid is larger than the view, which then scrolls
function fit() {
  const area = shownArea();
  // The on-screen keyboard went away (the page grew by more than a browser's own bars): the grid
  // is no longer the field typed into.
  if (area.width === shown.width && area.height > shown.height + 100) keyboard.blur();
  Object.assign(shown, area);
  page.style.width = area.width + 'px';
  page.style.height = area.height + 'px';
  page.style.transform = 'translate(' + area.left + 'px,' + area.top + 'px)';
  const width = area.width;
  const height = area.height - endingHeight();
  const r = window.devicePixelRatio || 1;
  setRowHeight(125);
  const widthPerRow = gridWidth() / 125;
  const smallest = Math.ceil(minimumRowHeight * r) / r;
  const largest = Math.min(height / rows, width / widthPerRow);
  let rowHeight = Math.max(smallest, Math.floor(largest * r) / r);
  setRowHeight(rowHeight);
  let grid = gridWidth();
  for (let tries = 0; tries < 4 && grid > width && rowHeight > smallest; tries++) {
    rowHeight = Math.max(smallest, rowHeight - 1 / r);
    setRowHeight(rowHeight);
    grid = gridWidth();
  }
  frame.style.setProperty('--cell-width', grid / columns + 'px');
  frame.style.setProperty('--grid-width', Math.ceil(grid * 64) / 64 + 'px');
  pans = grid > width + 0.5 || rows * rowHeight > height + 0.5;
  // The browser lays out in 64ths of a CSS pixel, where a whole number of device pixels may not
  // fall: each row's edges are put there one by one, so that no error adds up from row to row,
  // and the grid's corner at a whole device pixel too, in the middle of the view.
  for (let row = 0; row < rows; row++) {
    const edge = layoutUnit(row * rowHeight);
    rowElements[row].style.height = layoutUnit((row + 1) * rowHeight) - edge + 'px';
  }
  const box = view.getBoundingClientRect();
  const middle = (start, free) =>
    Math.max(0, layoutUnit(devicePixel(start + free / 2, r) - start));
  frame.style.marginLeft = middle(box.left, box.width - grid) + 'px';
  frame.style.marginTop = middle(box.top, box.height - rows * rowHeight) + 'px';
  const origin = screen.getBoundingClientRect();
  Object.assign(cell, {left: origin.left + view.scrollLeft, top: origin.top + view.scrollTop,
                       width: grid / columns, height: rowHeight, size: rowHeight / 1.25,
                       ratio: r});
  cellMeasured();
}

// The view scrolls, when the grid is larger, so that the cursor's cell is in it: at each move
// of the cursor and each change of what the window shows.
function keepCursorInView() {
  if (!pans) return;
  const top = (cursorAt.row - 1) * cell.height;
  const left = (cursorAt.column - 1) * cell.width;
  if (top < view.scrollTop) {
    view.scrollTop = top;
  } else if (top + cell.height > view.scrollTop + view.clientHeight) {
    view.scrollTop = top + cell.height - view.clientHeight;
  }
  if (left < view.scrollLeft) {
    view.scrollLeft = left;
  } else if (left + cell.width > view.scrollLeft + view.clientWidth) {
    view.scrollLeft = left + cell.width - view.clientWidth;
  }
}
followCursor(keepCursorInView);

function refit() {
  const area = shownArea();
  if (area.width !== shown.width || area.height !== shown.height) {
    fit();
  } else if (area.left !== shown.left || area.top !== shown.top) {
    Object.assign(shown, area);
    page.style.transform = 'translate(' + area.left + 'px,' + area.top + 'px)';
  }
}
window.addEventListener('resize', refit);
if (window.visualViewport) {
  window.visualViewport.addEventListener('resize', refit);
  window.visualViewport.addEventListener('scroll', refit);
}

export {fit};
