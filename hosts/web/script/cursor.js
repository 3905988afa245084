// The cursor: a bar at the foot of its cell in the colour of the cell's character, a picture that
// blinks after each key and stands still ten seconds after the last; where it stands, which the
// grid's fitting to the window and the on-screen keyboard's field follow.
import {drawCursorInRow, foregroundAt} from './grid.js';

const screen = document.getElementById('screen');
const cursor = document.getElementById('cursor');
const cursorPicture = cursor.firstElementChild;
const cursorPictures = [];  // per colour, the blinking and the still cursor, as data: addresses

// The cursor blinks after each key and, as desktops have it (GTK stops a cursor's blinking ten
// seconds after the last key), stands still and shown ten seconds after the last key, until the
// next: a blinking picture wakes the browser at each change of its frame, a still one never.
// One timer, set at each key and at the start of a run, and gone once it has fired. The
// cursor's classes are its colour and, once it stands still, still; its picture, blinking or
// still, follows them.
const blinkingFor = 10000;
let cursorColour = 7;
let cursorStill = false;
let stopBlinking = null;
function giveCursorItsPicture() {
  const name = 'f' + cursorColour + (cursorStill ? ' still' : '');
  if (cursor.className === name) return;
  cursor.className = name;
  const pictures = cursorPictures[cursorColour];
  if (pictures) cursorPicture.src = cursorStill ? pictures.still : pictures.blinking;
}
function keepBlinking() {
  if (stopBlinking !== null) clearTimeout(stopBlinking);
  stopBlinking = setTimeout(() => {
    stopBlinking = null;
    cursorStill = true;
    giveCursorItsPicture();
  }, blinkingFor);
  if (cursorStill) {
    cursorStill = false;
    giveCursorItsPicture();
  }
}
function setCursorPictures(pictures) {
  cursorPictures.splice(0, cursorPictures.length, ...pictures);
}

const cursorAt = {row: 1, column: 1, visible: false};
// The cursor is drawn inside its row (which contains its own layout and paint), placed by a
// transform from the row's corner: a move changes no layout (where a change of its left would
// have the browser lay out the whole page), and the browser paints that row again and nothing
// else. It moves by whole device pixels, its edges where the grid's
// cell would round them, so that they stay sharp; its width is the cell's, rounded, and its
// height (set only when it changes) the bar's from 1.02em to 1.18em of the cell. The grid's
// fitting measures the cell (left and top: where the grid lies in the window, which the rounding
// needs) and puts each row's top edge at a 64th of a pixel, as the browser lays out. A hidden
// cursor is not moved: it is placed when it is shown.
const cell = {left: 0, top: 0, width: 0, height: 0, size: 0, ratio: 1, bar: 0};
// A length where the browser lays it out (in 64ths of a CSS pixel), and at a whole device pixel
// (`ratio` of them a CSS pixel).
const layoutUnit = (length) => Math.round(length * 64) / 64;
const devicePixel = (length, ratio) => Math.round(length * ratio) / ratio;
const placed = {row: 0, column: 0, transform: ''};
function placeCursor(row, column) {
  placed.row = row;
  placed.column = column;
  const r = cell.ratio;
  const pixel = (length) => devicePixel(length, r);
  const x = pixel(cell.left + (column - 1) * cell.width) - cell.left;
  const rowTop = layoutUnit((row - 1) * cell.height);
  const top = cell.top + rowTop;
  const y = pixel(top + 1.02 * cell.size) - top;
  const bar = Math.max(1 / r, pixel(top + 1.18 * cell.size) - y - top);
  if (bar !== cell.bar) {
    cell.bar = bar;
    cursor.style.height = bar + 'px';
  }
  const transform = 'translate(' + x + 'px,' + y + 'px)';
  if (transform !== placed.transform) cursor.style.transform = placed.transform = transform;
  drawCursorInRow(cursor, row - 1);
}

// What follows the cursor's cell (the view's scrolling, the on-screen keyboard's caret), told in
// the order asked, at each move of the cursor and each new measure of the cell.
const followers = [];
function followCursor(follow) {
  followers.push(follow);
}
function cursorFollowed() {
  for (const follow of followers) follow();
}

// The cell measured anew: the cursor placed by the new measure.
function cellMeasured() {
  cursor.style.width = Math.max(1, Math.round(cell.width * cell.ratio)) / cell.ratio + 'px';
  if (cursorAt.visible) {
    placeCursor(cursorAt.row, cursorAt.column);
  } else {
    placed.row = 0;
  }
  cursorFollowed();
}

function showCursor(row, column, visible) {
  if (screen.dataset.cursorRow !== String(row)) screen.dataset.cursorRow = row;
  if (screen.dataset.cursorColumn !== String(column)) screen.dataset.cursorColumn = column;
  const shown = visible ? 'true' : 'false';
  if (screen.dataset.cursorVisible !== shown) screen.dataset.cursorVisible = shown;
  if (visible) {
    if (row !== placed.row || column !== placed.column) placeCursor(row, column);
    cursorColour = foregroundAt(row, column);
    giveCursorItsPicture();
  }
  if (cursor.hidden === visible) cursor.hidden = !visible;
  const moved = row !== cursorAt.row || column !== cursorAt.column;
  cursorAt.row = row;
  cursorAt.column = column;
  cursorAt.visible = visible;
  if (moved) cursorFollowed();
}

export {cell, cellMeasured, cursorAt, devicePixel, followCursor, keepBlinking, layoutUnit,
        setCursorPictures, showCursor};
