// The page's script: draws the screens the program presents, turns the keyboard (through the
// program's own key table), pastes and the on-screen keyboard into the program's keys (PC
// character codes and scan codes, as the terminal host delivers them), wakes the program's key
// wait, and starts a fresh run on "Start again".
// It runs nothing of its own while the program waits: no polling, no animation frame, and one
// timer only, set at a key, that stops the cursor's blinking ten seconds later.
'use strict';

// Called once the program's script has loaded, with its factory and its WebAssembly (base64).
var zandiroStart = (function () {
  const rows = 25;
  const columns = 80;

  const frame = document.getElementById('frame');
  const screen = document.getElementById('screen');
  const cursor = document.getElementById('cursor');
  const keyboard = document.getElementById('keyboard');
  const ending = document.getElementById('ending');
  const endingText = document.getElementById('ending-text');
  const again = document.getElementById('again');

  // ---- The grid ----

  // Each row is drawn as one element per run of cells with the same attribute byte, each with
  // that attribute's colours: a screen has few such runs, and every element the browser has to
  // restyle, lay out and paint costs it time on each frame. A row is touched only where it
  // changed: a run's text when only its characters changed, else the row's run elements, reused
  // in order.
  const rowElements = [...screen.children];
  const runElements = [];  // per row: its run elements in order
  const runAttributes = [];  // per row: the attribute byte of each run element
  for (const row of rowElements) {
    const run = document.createElement('span');
    run.className = 'f7 b0';
    run.textContent = ' '.repeat(columns);
    row.replaceChildren(run);
    runElements.push([run]);
    runAttributes.push([7]);
  }

  // What each cell shows now: its character and its attribute byte (foreground | background << 4
  // | blink << 7), as the program hands them over.
  const shownCharacters = new Uint8Array(rows * columns).fill(32);
  const shownAttributes = new Uint8Array(rows * columns).fill(7);
  const classNames = [];
  for (let attribute = 0; attribute < 256; attribute++) {
    classNames.push('f' + (attribute & 15) + ' b' + ((attribute >> 4) & 7) +
                    (attribute & 128 ? ' blink' : ''));
  }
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

  // Draws row `row` (0-based) from the shown cells: its runs, left to right.
  function drawRow(row) {
    const elements = runElements[row];
    const attributes = runAttributes[row];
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
        rowElements[row].appendChild(element);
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

  // The cursor blinks after each key and, as desktops have it (GTK stops a cursor's blinking ten
  // seconds after the last key), stands still and shown ten seconds after the last key, until the
  // next: a blinking picture wakes the browser at each change of its frame, a still one never.
  // One timer, set at each key and at the start of a run, and gone once it has fired. The
  // cursor's classes are its colour and, once it stands still, still; the style picks its
  // picture from them.
  const blinkingFor = 10000;
  let cursorColour = 'f7';
  let cursorStill = false;
  let stopBlinking = null;
  function giveCursorItsPicture() {
    const name = cursorStill ? cursorColour + ' still' : cursorColour;
    if (cursor.className !== name) cursor.className = name;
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

  const cursorAt = {row: 1, column: 1, visible: false};
  // The cursor is moved by a transform on a layer of its own, which the compositor moves without
  // the page being laid out or painted again. It stands at the window's corner and moves by whole
  // device pixels, its edges where the grid's cell would round them, so that they stay sharp; its
  // width is the cell's, rounded, and its height (set only when it changes) the bar's from 1.02em
  // to 1.18em of the cell. fit() measures the grid. A hidden cursor is not moved: it is placed
  // when it is shown.
  const cell = {left: 0, top: 0, width: 0, height: 0, size: 0, ratio: 1, bar: 0};
  const placed = {row: 0, column: 0};
  function placeCursor(row, column) {
    placed.row = row;
    placed.column = column;
    const r = cell.ratio;
    const pixel = (length) => Math.round(length * r) / r;
    const x = pixel(cell.left + (column - 1) * cell.width);
    const top = cell.top + (row - 1) * cell.height;
    const y = pixel(top + 1.02 * cell.size);
    const bar = Math.max(1 / r, pixel(top + 1.18 * cell.size) - y);
    if (bar !== cell.bar) {
      cell.bar = bar;
      cursor.style.height = bar + 'px';
    }
    cursor.style.transform = 'translate(' + x + 'px,' + y + 'px)';
  }

  function showCursor(row, column, visible) {
    if (screen.dataset.cursorRow !== String(row)) screen.dataset.cursorRow = row;
    if (screen.dataset.cursorColumn !== String(column)) screen.dataset.cursorColumn = column;
    const shown = visible ? 'true' : 'false';
    if (screen.dataset.cursorVisible !== shown) screen.dataset.cursorVisible = shown;
    if (visible) {
      if (row !== placed.row || column !== placed.column) placeCursor(row, column);
      cursorColour = 'f' + (shownAttributes[(row - 1) * columns + column - 1] & 15);
      giveCursorItsPicture();
    }
    if (cursor.hidden === visible) cursor.hidden = !visible;
    cursorAt.row = row;
    cursorAt.column = column;
    cursorAt.visible = visible;
  }

  // A screen from the program: two bytes per cell, row by row, and the cursor. Only the rows
  // that changed are drawn again.
  function present(grid, cursorRow, cursorColumn, cursorVisible) {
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
    showCursor(cursorRow, cursorColumn, cursorVisible);
  }

  // The grid at the largest size that fits the window with the ending line below it. Measured
  // at load and whenever the window changes size, never in between. The characters' advance is
  // measured rather than taken from the font size, since the browser may round it to a pixel;
  // the cursor is placed by the same measure.
  const endingHeight = () => ending.getBoundingClientRect().height;
  const firstRow = document.createRange();
  function gridSize() {
    firstRow.selectNodeContents(rowElements[0]);
    const text = firstRow.getBoundingClientRect();
    return {width: text.width, height: screen.getBoundingClientRect().height};
  }
  function fit() {
    const width = document.documentElement.clientWidth;
    const height = document.documentElement.clientHeight - endingHeight();
    let size = 100;
    frame.style.fontSize = size + 'px';
    let grid = gridSize();
    for (let tries = 0; tries < 4; tries++) {
      const scale = Math.min(width / grid.width, height / grid.height);
      if (tries > 0 && scale >= 1) break;
      size = Math.max(1, Math.floor(size * scale * 100) / 100 - (tries > 0 ? 0.01 : 0));
      frame.style.fontSize = size + 'px';
      grid = gridSize();
    }
    frame.style.setProperty('--cell-width', grid.width / columns + 'px');
    frame.style.setProperty('--grid-width', Math.ceil(grid.width * 64) / 64 + 'px');
    const origin = screen.getBoundingClientRect();
    const r = window.devicePixelRatio || 1;
    Object.assign(cell, {left: origin.left, top: origin.top, width: grid.width / columns,
                         height: size * 1.25, size, ratio: r});
    cursor.style.width = Math.max(1, Math.round(cell.width * r)) / r + 'px';
    if (cursorAt.visible) {
      placeCursor(cursorAt.row, cursorAt.column);
    } else {
      placed.row = 0;
    }
  }
  fit();
  window.addEventListener('resize', fit);

  // ---- Keys ----

  // The keys wait here in the order typed: a character code, or 256 plus a scan code.
  const scanKey = 256;
  let keys = [];
  let nextKey = 0;
  let breakPending = false;
  let wake = null;  // resolves the program's key wait: 1 for the break key, 0 for a key
  let running = false;

  function push(key) {
    if (!running) return;
    keepBlinking();
    keys.push(key);
    if (wake) {
      const resume = wake;
      wake = null;
      resume(0);
    }
  }

  function pressBreak() {
    if (!running) return;
    keepBlinking();
    if (wake) {
      const resume = wake;
      wake = null;
      resume(1);
    } else {
      breakPending = true;
    }
  }

  function discardKeys() {
    keys = [];
    nextKey = 0;
  }

  const program = {
    present,
    keyWaiting: () => nextKey < keys.length,
    takeKey() {
      if (nextKey >= keys.length) return -1;
      const key = keys[nextKey++];
      if (nextKey === keys.length) discardKeys();
      return key;
    },
    discardKeys,
    waitForKey() {
      if (breakPending) {
        breakPending = false;
        return Promise.resolve(1);
      }
      if (nextKey < keys.length) return Promise.resolve(0);
      return new Promise((resolve) => { wake = resolve; });
    },
    ended(how, cursorRow, cursorColumn, message) { finish(how, cursorRow, cursorColumn, message); },
    connect,
  };

  function selectedText() {
    const selection = window.getSelection();
    return selection !== null && selection.toString() !== '';
  }

  // What a key event stands for, asked of the program, which maps the browser's key names through
  // its one key table: -1 nothing, -2 the break key, -3 a key left to the browser (copy with text
  // selected, paste, zoom and the like), else one or two keys (the second times 512). The program
  // hands over the function when it starts; until then keys wait here as the events said them.
  let keyOfProgram = null;
  let unread = [];
  function flagsOf(event) {
    const altGraph = event.getModifierState && event.getModifierState('AltGraph');
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
           (altGraph ? 8 : 0) | (selectedText() ? 16 : 0);
  }
  function keyOf(key, code, flags) {
    const answer = keyOfProgram(key, code, flags);
    if (answer === -2) return 'break';
    if (answer === -3) return 'browser';
    if (answer < 0) return null;
    return answer >= 512 ? [answer & 511, answer >> 9] : answer;
  }
  function connect(keyOfInProgram) {
    keyOfProgram = keyOfInProgram;
    const waiting = unread;
    unread = [];
    for (const [key, code, flags] of waiting) act(keyOf(key, code, flags));
  }

  function act(key) {
    if (key === 'break') {
      pressBreak();
    } else if (Array.isArray(key)) {
      key.forEach(push);
    } else if (key !== null && key !== 'browser') {
      push(key);
    }
  }

  window.addEventListener('keydown', (event) => {
    // The browser's own F1-F12 and Backspace never act on the page, also once a run has ended.
    const browserKey = /^F[0-9]+$/.test(event.key) || event.key === 'Backspace';
    if (!running || event.isComposing || event.metaKey) {
      if (browserKey && !event.isComposing) event.preventDefault();
      return;
    }
    if (keyOfProgram === null) {
      unread.push([event.key, event.code, flagsOf(event)]);
      if (browserKey) event.preventDefault();
      return;
    }
    const key = keyOf(event.key, event.code, flagsOf(event));
    if (key === 'browser') return;
    if (key !== null || browserKey) event.preventDefault();
    act(key);
  }, true);

  // A paste is typed: each character as its key, a line break (CR, LF or both) as Enter.
  function typeText(text) {
    for (let i = 0; i < text.length; i++) {
      const code = text.charCodeAt(i);
      if (code === 13 || code === 10) {
        push(13);
        if (code === 13 && text.charCodeAt(i + 1) === 10) i++;
      } else if (code >= 1 && code <= 255) {
        push(code);
      }
    }
  }
  window.addEventListener('paste', (event) => {
    if (!running) return;
    event.preventDefault();
    typeText(event.clipboardData ? event.clipboardData.getData('text/plain') : '');
  }, true);

  // The on-screen keyboard of a phone or tablet: a tap on the grid focuses the hidden text
  // field. Such keyboards often name no key in their key events; what they type arrives as the
  // field's input instead. The field keeps one blank, so that Backspace has something to delete.
  const keep = ' ';
  keyboard.value = keep;
  // The focus moves on the click, which comes after the mouse events that a touch also fires
  // (whose press would take the focus away again).
  let tapped = false;
  frame.addEventListener('pointerdown', (event) => { tapped = event.pointerType !== 'mouse'; });
  frame.addEventListener('click', () => {
    if (tapped && running && !selectedText()) {
      keyboard.focus({preventScroll: true});
      keyboard.setSelectionRange(keep.length, keep.length);
    }
  });
  function takeTyped() {
    const value = keyboard.value;
    if (value.length < keep.length) {
      push(8);
    } else {
      typeText(value.slice(keep.length));
    }
    keyboard.value = keep;
    keyboard.setSelectionRange(keep.length, keep.length);
  }
  keyboard.addEventListener('input', (event) => {
    if (!event.isComposing) takeTyped();
  });
  keyboard.addEventListener('compositionend', takeTyped);

  // ---- Runs ----

  // The line below the grid for each ending, by the name the program gives it.
  const endings = {
    quit: 'ZANDIRO has ended.',
    break: 'ZANDIRO was stopped by the break key.',
    fatal: 'ZANDIRO ended with the error report above.',
    failed: 'ZANDIRO failed: ',
  };

  // The last screen stays, the cursor shows where the program left it, and the line below the
  // grid says how the run ended.
  function finish(how, cursorRow, cursorColumn, message) {
    if (!running) return;
    running = false;
    wake = null;
    discardKeys();
    breakPending = false;
    keyOfProgram = null;
    unread = [];
    showCursor(cursorRow, cursorColumn, true);
    screen.dataset.ended = how;
    endingText.textContent = endings[how] + (how === 'failed' ? message : '');
    ending.classList.add('shown');
  }

  function fail(message) {
    finish('failed', cursorAt.row, cursorAt.column, String(message));
  }
  window.addEventListener('error', (event) => fail(event.message));
  window.addEventListener('unhandledrejection', (event) => fail(event.reason));

  let createProgram = null;
  let wasmBinary = null;

  // A fresh run from the title: a new instance of the program, so nothing of the last run stays.
  function run() {
    ending.classList.remove('shown');
    endingText.textContent = '';
    delete screen.dataset.ended;
    discardKeys();
    breakPending = false;
    keyOfProgram = null;
    unread = [];
    running = true;
    keepBlinking();
    createProgram({page: program, wasmBinary, onAbort: fail})
        .then((instance) => instance._zandiroRun())
        .catch(fail);
  }
  again.addEventListener('click', run);

  return function start(factory, wasmBase64) {
    createProgram = factory;
    const bytes = atob(wasmBase64);
    wasmBinary = new Uint8Array(bytes.length);
    for (let i = 0; i < bytes.length; i++) wasmBinary[i] = bytes.charCodeAt(i);
    run();
  };
})();
