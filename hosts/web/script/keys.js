// The keys: the keyboard's key events (through the program's own key table) and pastes turned
// into the program's keys, PC character codes and scan codes as the terminal host delivers them,
// waiting here in the order typed until the program takes them; and the program's key wait,
// woken by a key or the break key.
import {selectedText} from './copy.js';
import {keepBlinking} from './cursor.js';
import {changedRows, tell, tookKey} from './reader.js';
import {
  altFlag, altGraphFlag, ctrlFlag, enterKey, keyBreak, keyBrowser, keyNone, secondKey, shiftFlag,
  textSelectedFlag, wokenByBreak, wokenByKey,
} from './wire.js';

// The keys wait here in the order typed: a character code, or the scan key base plus a scan code.
let keys = [];
let nextKey = 0;
let breakPending = false;
let wake = null;  // resolves the program's key wait: woken by a key or by the break key
let running = false;  // whether a run takes the keys

// Keys typed, in order: one key, or all of a paste's at once (the cursor's blink is set going once).
function push(...typed) {
  if (!running || typed.length === 0) return;
  keepBlinking();
  keys.push(...typed);
  if (wake) {
    const resume = wake;
    wake = null;
    resume(wokenByKey);
  }
}

function pressBreak() {
  if (!running) return;
  keepBlinking();
  if (wake) {
    const resume = wake;
    wake = null;
    resume(wokenByBreak);
  } else {
    breakPending = true;
  }
}

function discardKeys() {
  keys = [];
  nextKey = 0;
}

const keyWaiting = () => nextKey < keys.length;
function takeKey() {
  if (nextKey >= keys.length) return keyNone;
  const key = keys[nextKey++];
  if (nextKey === keys.length) discardKeys();
  tookKey(key);
  return key;
}
function waitForKey() {
  if (breakPending) {
    breakPending = false;
    return Promise.resolve(wokenByBreak);
  }
  if (nextKey < keys.length) return Promise.resolve(wokenByKey);
  tell(changedRows());
  return new Promise((resolve) => { wake = resolve; });
}

// What a key event stands for, asked of the program, which maps the browser's key names through
// its one key table: nothing, the break key, a key left to the browser (copy with text selected,
// paste, print, zoom and the like), else one or two keys. The program hands over the function
// when it starts; until then keys wait here as the events said them.
let keyOfProgram = null;
let pasteKeysOfProgram = null;
let unread = [];
function flagsOf(event) {
  const altGraph = event.getModifierState && event.getModifierState('AltGraph');
  return (event.shiftKey ? shiftFlag : 0) | (event.ctrlKey ? ctrlFlag : 0) |
         (event.altKey ? altFlag : 0) | (altGraph ? altGraphFlag : 0) |
         (selectedText() ? textSelectedFlag : 0);
}
function connect(keyOfInProgram, pasteKeysInProgram) {
  keyOfProgram = keyOfInProgram;
  pasteKeysOfProgram = pasteKeysInProgram;
  const waiting = unread;
  unread = [];
  for (const [key, code, flags] of waiting) {
    if (code === undefined) {
      pasteText(key);  // a paste
    } else {
      act(keyOfProgram(key, code, flags));
    }
  }
}

// What the program answers for a key event: the break key, one key or two to type (the first
// plus secondKey times the second), or, below 0, no key (nothing, or a key left to the browser).
function act(answer) {
  if (answer === keyBreak) {
    pressBreak();
  } else if (answer >= secondKey) {
    push(answer % secondKey, Math.floor(answer / secondKey));
  } else if (answer >= 0) {
    push(answer);
  }
}

// A run takes the keys from its start, with none waiting and no break pending, to its end.
function takeKeys(taken) {
  running = taken;
  if (!taken) wake = null;
  discardKeys();
  breakPending = false;
  keyOfProgram = null;
  pasteKeysOfProgram = null;
  unread = [];
}
const takingKeys = () => running;

// Esc pressed twice quickly leaves the screen for the page's heading, before it (a screen reader
// then reads the page as a document); Tab comes back. The program takes both Escs as it takes any
// (its second does nothing in an entry the first emptied), and the keys typed while the heading
// has the focus still reach it, but Tab: only the focus moves.
const frame = document.getElementById('frame');
const heading = document.getElementById('heading');
const escTwiceWithin = 500;  // milliseconds between the two key events
let lastEsc = -Infinity;
function leaveOnSecondEsc(event) {
  const esc = event.key === 'Escape' && !event.ctrlKey && !event.altKey && !event.shiftKey;
  const twice = esc && event.timeStamp - lastEsc <= escTwiceWithin;
  if (twice && frame.contains(document.activeElement)) {
    heading.focus();
    lastEsc = -Infinity;
  } else {
    lastEsc = esc ? event.timeStamp : -Infinity;
  }
}

window.addEventListener('keydown', (event) => {
  // An event that only calls itself keydown (some extensions and scripts send such) says no key.
  if (!(event instanceof KeyboardEvent) || typeof event.key !== 'string' ||
      typeof event.code !== 'string') {
    return;
  }
  // The browser's own F1-F12 and Backspace never act on the page, also once a run has ended.
  const browserKey = /^F[0-9]+$/.test(event.key) || event.key === 'Backspace';
  if (!running || event.isComposing || event.metaKey) {
    if (browserKey && !event.isComposing) event.preventDefault();
    return;
  }
  // Outside the screen, Tab moves the focus as the browser moves it, back to the screen.
  if (event.key === 'Tab' && !event.ctrlKey && !event.altKey && !frame.contains(event.target)) {
    return;
  }
  leaveOnSecondEsc(event);
  if (keyOfProgram === null) {
    unread.push([event.key, event.code, flagsOf(event)]);
    if (browserKey) event.preventDefault();
    return;
  }
  const answer = keyOfProgram(event.key, event.code, flagsOf(event));
  if (answer === keyBrowser) return;
  if (answer >= 0 || answer === keyBreak || browserKey) event.preventDefault();
  act(answer);
}, true);

// Text is typed: each character as its key, a line break (CR, LF or both) as Enter.
function typeText(text) {
  const typed = [];
  for (let i = 0; i < text.length; i++) {
    const code = text.charCodeAt(i);
    if (code === 13 || code === 10) {
      typed.push(enterKey);
      if (code === 13 && text.charCodeAt(i + 1) === 10) i++;
    } else if (code >= 1 && code <= 255) {
      typed.push(code);
    }
  }
  push(...typed);
}
// A paste is typed as values, each ended by Enter, by the program's paste rule, the one that the
// terminal applies too (console/paste.h): a row copied from a spreadsheet or a laboratory system
// separates them by Tabs, a column by line breaks; a run of them is one Enter, one at the end ends
// the last value, one before the first value is dropped, other control characters are no keys.
// Until the program has handed its rule over, a paste waits with the keys.
function pasteText(text) {
  if (keyOfProgram === null) {
    unread.push([text]);
  } else {
    push(...pasteKeysOfProgram(text));
  }
}
window.addEventListener('paste', (event) => {
  if (!running) return;
  event.preventDefault();
  pasteText(event.clipboardData ? event.clipboardData.getData('text/plain') : '');
}, true);

export {connect, discardKeys, keyWaiting, push, takeKey, takeKeys, takingKeys, typeText,
        waitForKey};
