// The page's script: draws the screens the program presents, sized to what the window shows (on a
// phone, above its on-screen keyboard), and tells a screen reader what changed at each wait; turns
// the keyboard (through the program's own key table), pastes and the on-screen keyboard into the
// program's keys (PC character codes and scan codes, as the terminal host delivers them), wakes
// the program's key wait, and starts a fresh run on "Start again".
// It runs nothing of its own while the program waits: no polling, no animation frame, and one
// timer only, set at a key, that stops the cursor's blinking ten seconds later.
//
// This module is the run and its end: what the program is handed as its page, a fresh instance
// of the program for each run, and the line below the grid that says how a run ended. The view
// follows the cursor before the on-screen keyboard's caret does, as the modules are imported here.
import './copy.js';
import {cursorAt, keepBlinking, setCursorPictures, showCursor} from './cursor.js';
import {endingTexts} from './endings.js';
import {fit} from './fit.js';
import {drawCells} from './grid.js';
import {
  connect, discardKeys, keyWaiting, takeKey, takeKeys, takingKeys, waitForKey,
} from './keys.js';
import {forgetRefusal, typeCaseInLink} from './link.js';
import './phone.js';
import {changedRows, forgetTold, tell} from './reader.js';

const frame = document.getElementById('frame');
const screen = document.getElementById('screen');
const keyboard = document.getElementById('keyboard');
const ending = document.getElementById('ending');
const endingText = document.getElementById('ending-text');
const again = document.getElementById('again');

fit();

// The page as the program sees it (hosts/web/web_host.cpp calls it).
const program = {
  // A screen from the program: two bytes per cell, row by row, and the cursor.
  present(grid, cursorRow, cursorColumn, cursorVisible) {
    drawCells(grid);
    showCursor(cursorRow, cursorColumn, cursorVisible);
  },
  keyWaiting,
  takeKey,
  discardKeys,
  waitForKey,
  ended: finish,
  connect,
};

// The last screen stays, without the text cursor (no key goes to the program any more, and the
// first Tab reaches "Start again"), and the line below the grid says how the run ended (for a
// failure, with its message).
function finish(how, cursorRow, cursorColumn, message) {
  if (!takingKeys()) return;
  takeKeys(false);
  showCursor(cursorRow, cursorColumn, false);
  keyboard.blur();
  screen.dataset.ended = how;
  endingText.textContent = endingTexts[how] + (how === 'failed' ? ' ' + message : '');
  ending.classList.add('shown');
  tell([...changedRows(), endingText.textContent]);
}

function fail(message) {
  finish('failed', cursorAt.row, cursorAt.column, String(message));
}
// A run fails for a fault of the program or of the page's script, never for one of a script
// that something else (an extension) put into the page.
const pageAddress = location.href.split('#')[0];
window.addEventListener('error', (event) => {
  if (!event.filename || event.filename.split('#')[0] === pageAddress) fail(event.message);
});
window.addEventListener('unhandledrejection', (event) => fail(event.reason));

let createProgram = null;
let wasmBinary = null;

// A fresh run from the title: a new instance of the program, so nothing of the last run stays.
function run() {
  ending.classList.remove('shown');
  endingText.textContent = '';
  delete screen.dataset.ended;
  takeKeys(true);
  forgetTold();
  frame.focus({preventScroll: true});
  keepBlinking();
  createProgram({page: program, wasmBinary, onAbort: fail})
      .then((instance) => instance._zandiroRun())
      .catch(fail);
}
again.addEventListener('click', () => {
  forgetRefusal();
  run();
});

// Called once the program's script has loaded, with its factory, its WebAssembly (base64) and the
// cursor's pictures.
function start(factory, wasmBase64, pictures) {
  createProgram = factory;
  setCursorPictures(pictures);
  const bytes = atob(wasmBase64);
  wasmBinary = new Uint8Array(bytes.length);
  for (let i = 0; i < bytes.length; i++) wasmBinary[i] = bytes.charCodeAt(i);
  run();
  typeCaseInLink();
}

export {start};
