// The page's script: draws the screens the program presents, sized to what the window shows (on a
// phone, above its on-screen keyboard), and tells a screen reader what changed at each wait; turns
// the keyboard (through the program's own key table), pastes and the on-screen keyboard into the
// program's keys (PC character codes and scan codes, as the terminal host delivers them), wakes
// the program's key wait, and starts a fresh run on "Start again".
// It runs nothing of its own while the program waits: no polling, no animation frame, and one
// timer only, set at a key, that stops the cursor's blinking ten seconds later.
'use strict';

// Called once the program's script has loaded, with its factory, its WebAssembly (base64) and the
// cursor's pictures.
var zandiroStart = (function () {
  const rows = 25;
  const columns = 80;

  const page = document.getElementById('page');
  const view = document.getElementById('view');
  const frame = document.getElementById('frame');
  const screen = document.getElementById('screen');
  const cursor = document.getElementById('cursor');
  const cursorPicture = cursor.firstElementChild;
  let cursorPictures = [];  // per colour, the blinking and the still cursor, as data: addresses
  const keyboard = document.getElementById('keyboard');
  const ending = document.getElementById('ending');
  const endingText = document.getElementById('ending-text');
  const again = document.getElementById('again');
  const spoken = document.getElementById('spoken');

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

  // Whether row `row` (0-based) is as the page left it: its run elements in order, each holding
  // one text node. A translator or an extension may have rewritten it.
  function rowIntact(row) {
    const elements = runElements[row];
    const nodes = rowElements[row].childNodes;
    if (nodes.length !== elements.length) return false;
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
    if (!rowIntact(row)) {
      rowElements[row].replaceChildren();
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

  const cursorAt = {row: 1, column: 1, visible: false};
  // The cursor is moved by a transform on a layer of its own, which the compositor moves without
  // the page being laid out or painted again. It stands at the grid's corner and moves by whole
  // device pixels, its edges where the grid's cell would round them, so that they stay sharp; its
  // width is the cell's, rounded, and its height (set only when it changes) the bar's from 1.02em
  // to 1.18em of the cell. fit() measures the grid (left and top: where it lies in the window,
  // which the rounding needs). A hidden cursor is not moved: it is placed when it is shown.
  const cell = {left: 0, top: 0, width: 0, height: 0, size: 0, ratio: 1, bar: 0};
  const placed = {row: 0, column: 0};
  function placeCursor(row, column) {
    placed.row = row;
    placed.column = column;
    const r = cell.ratio;
    const pixel = (length) => Math.round(length * r) / r;
    const x = pixel(cell.left + (column - 1) * cell.width) - cell.left;
    const top = cell.top + (row - 1) * cell.height;
    const y = pixel(top + 1.02 * cell.size) - cell.top;
    const bar = Math.max(1 / r, pixel(top + 1.18 * cell.size) - y - cell.top);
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
      cursorColour = shownAttributes[(row - 1) * columns + column - 1] & 15;
      giveCursorItsPicture();
    }
    if (cursor.hidden === visible) cursor.hidden = !visible;
    const moved = row !== cursorAt.row || column !== cursorAt.column;
    cursorAt.row = row;
    cursorAt.column = column;
    cursorAt.visible = visible;
    if (moved) {
      keepCursorInView();
      placeCaret();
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

  // A screen from the program: two bytes per cell, row by row, and the cursor. Only the rows
  // that changed are drawn again.
  function present(grid, cursorRow, cursorColumn, cursorVisible) {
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
    showCursor(cursorRow, cursorColumn, cursorVisible);
  }

  // The grid at the largest size that fits what the window shows of the page, with the ending
  // line below it, but never with rows under minimumRowHeight CSS pixels: below that the grid
  // keeps that size, and it pans inside the view (by a finger, a wheel or the scroll bars). Each
  // row is a whole number of device pixels high, so that rows lie edge to edge, and a selection
  // over several rows is drawn with no seam between them. What the window shows is the visual
  // viewport: on a phone or tablet the on-screen keyboard covers the rest. Measured at load and
  // whenever what the window shows changes size, never in between. The characters' advance is
  // measured rather than taken from the font size, since the browser may round it to a pixel;
  // the cursor is placed by the same measure.
  const minimumRowHeight = 12;
  const endingHeight = () => ending.getBoundingClientRect().height;
  const firstRow = document.createRange();
  function gridWidth() {
    firstRow.selectNodeContents(rowElements[0]);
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
    const layoutUnit = (length) => Math.round(length * 64) / 64;
    for (let row = 0; row < rows; row++) {
      const edge = layoutUnit(row * rowHeight);
      rowElements[row].style.height = layoutUnit((row + 1) * rowHeight) - edge + 'px';
    }
    const box = view.getBoundingClientRect();
    const middle = (start, free) =>
      Math.max(0, layoutUnit(Math.round((start + free / 2) * r) / r - start));
    frame.style.marginLeft = middle(box.left, box.width - grid) + 'px';
    frame.style.marginTop = middle(box.top, box.height - rows * rowHeight) + 'px';
    const origin = screen.getBoundingClientRect();
    Object.assign(cell, {left: origin.left + view.scrollLeft, top: origin.top + view.scrollTop,
                         width: grid / columns, height: rowHeight, size: rowHeight / 1.25,
                         ratio: r});
    cursor.style.width = Math.max(1, Math.round(cell.width * r)) / r + 'px';
    if (cursorAt.visible) {
      placeCursor(cursorAt.row, cursorAt.column);
    } else {
      placed.row = 0;
    }
    keepCursorInView();
    placeCaret();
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

  // ---- What a screen reader is told ----

  // The grid is hidden from screen readers; what they read is the polite live region #spoken,
  // which tells, each time the program waits for a key, the rows that changed since it last did,
  // with the row of the prompt the program waits at. The row being typed into is left out while
  // only characters and Backspace were typed (the screen reader speaks what is typed), and told
  // again once it is left, or Enter, Esc or another key acted on it.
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
    if (key !== 8 && (key < 32 || key > 126)) onlyTyped = false;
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
      tookKey(key);
      return key;
    },
    discardKeys,
    waitForKey() {
      if (breakPending) {
        breakPending = false;
        return Promise.resolve(1);
      }
      if (nextKey < keys.length) return Promise.resolve(0);
      tell(changedRows());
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
  // selected, paste, print, zoom and the like), else one or two keys (the second times 512). The
  // program hands over the function when it starts; until then keys wait here as the events said
  // them.
  let keyOfProgram = null;
  let pasteKeysOfProgram = null;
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
  function connect(keyOfInProgram, pasteKeysInProgram) {
    keyOfProgram = keyOfInProgram;
    pasteKeysOfProgram = pasteKeysInProgram;
    const waiting = unread;
    unread = [];
    for (const [key, code, flags] of waiting) {
      if (code === undefined) {
        pasteText(key);  // a paste
      } else {
        act(keyOf(key, code, flags));
      }
    }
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

  // Text is typed: each character as its key, a line break (CR, LF or both) as Enter.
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
  // A paste is typed as values, each ended by Enter, by the program's paste rule, the one that
  // the terminal applies too (console/paste.h): a row copied from a spreadsheet or a laboratory
  // system separates them by Tabs, a column by line breaks; a run of them is one Enter, one at the
  // end ends the last value, one before the first value is dropped, other control characters are
  // no keys. Until the program has handed its rule over, a paste waits with the keys.
  function pasteText(text) {
    if (keyOfProgram === null) {
      unread.push([text]);
    } else {
      pasteKeysOfProgram(text).forEach(push);
    }
  }
  window.addEventListener('paste', (event) => {
    if (!running) return;
    event.preventDefault();
    pasteText(event.clipboardData ? event.clipboardData.getData('text/plain') : '');
  }, true);

  // The on-screen keyboard of a phone or tablet: a tap on the grid focuses the unseen text field
  // that lies over the grid. Such keyboards often name no key in their key events; what they type
  // arrives as the field's input instead. The field keeps one blank, so that Backspace has
  // something to delete.
  const keep = ' ';
  keyboard.value = keep;
  // While it has the focus the field takes the touches on the grid, so that a long press offers
  // Paste; else it lets them through to the grid, whose text a long press (or the mouse) selects.
  // Its caret stands at the cursor's cell, so that the browser, which keeps the caret of the
  // field typed into in view, scrolls where the page does.
  let typing = false;
  function placeCaret() {
    if (!typing) return;
    const padding = (cursorAt.row - 1) * cell.height + 'px 0 0 ' +
                    (cursorAt.column - 1) * cell.width + 'px';
    if (keyboard.style.padding !== padding) keyboard.style.padding = padding;
  }
  keyboard.addEventListener('focus', () => {
    typing = true;
    frame.classList.add('typing');
    placeCaret();
  });
  keyboard.addEventListener('blur', () => {
    typing = false;
    frame.classList.remove('typing');
  });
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
      // What was typed, on whichever side of the blank the caret was.
      typeText(value.startsWith(keep) ? value.slice(keep.length) :
                                         value.slice(0, value.length - keep.length));
    }
    keyboard.value = keep;
    keyboard.setSelectionRange(keep.length, keep.length);
  }
  keyboard.addEventListener('input', (event) => {
    if (!event.isComposing) takeTyped();
  });
  keyboard.addEventListener('compositionend', takeTyped);

  fit();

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
    keyboard.blur();
    screen.dataset.ended = how;
    endingText.textContent = endings[how] + (how === 'failed' ? message : '');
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
    discardKeys();
    breakPending = false;
    keyOfProgram = null;
    unread = [];
    forgetTold();
    running = true;
    frame.focus({preventScroll: true});
    keepBlinking();
    createProgram({page: program, wasmBinary, onAbort: fail})
        .then((instance) => instance._zandiroRun())
        .catch(fail);
  }
  again.addEventListener('click', run);

  return function start(factory, wasmBase64, pictures) {
    createProgram = factory;
    cursorPictures = pictures;
    const bytes = atob(wasmBase64);
    wasmBinary = new Uint8Array(bytes.length);
    for (let i = 0; i < bytes.length; i++) wasmBinary[i] = bytes.charCodeAt(i);
    run();
  };
})();
