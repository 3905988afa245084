// What the page does besides showing the program's screens: copying selected text with Ctrl+C
// without breaking the program, pasting values as typed keys, starting again after each kind of
// end, making no network request and letting no script make one, doing no work while the program
// waits for a key, and the grid scaled to the window.
const { test, expect } = require('@playwright/test');
const { keysToScript, pasteToScript, pressKeys } = require('./key_steps');
const { expectNativeScreen, openPage, pageUrl } = require('./page_screen');

test.use({ permissions: ['clipboard-read', 'clipboard-write'] });

const toEntry = '{Enter}A{Enter}';

// Where the character of a cell is drawn in the page, from the text of its row.
function cellBoxInPage([row, column]) {
  const element = document.querySelectorAll('#screen > .row')[row - 1];
  const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
  let offset = column - 1;
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (offset < node.data.length) {
      const range = document.createRange();
      range.setStart(node, offset);
      range.setEnd(node, offset + 1);
      const { left, right, top, bottom } = range.getBoundingClientRect();
      return { left, right, top, bottom };
    }
    offset -= node.data.length;
  }
  return null;
}

// Drags the mouse over columns first to last of one row, as a user selects text.
async function selectCells(page, row, first, last) {
  const start = await page.evaluate(cellBoxInPage, [row, first]);
  const end = await page.evaluate(cellBoxInPage, [row, last]);
  const y = (start.top + start.bottom) / 2;
  await page.mouse.move(start.left + 0.2 * (start.right - start.left), y);
  await page.mouse.down();
  await page.mouse.move(end.right - 0.2 * (end.right - end.left), y, { steps: 5 });
  await page.mouse.up();
}

test('Ctrl+C with text selected copies it and does not break the program', async ({ page }) => {
  await openPage(page);
  await expectNativeScreen(page, '', 'the title');
  await selectCells(page, 1, 30, 40);
  expect(await page.evaluate(() => String(getSelection()))).toBe('ZANDIRO 1.0');
  await page.keyboard.press('Control+c');
  await expect.poll(() => page.evaluate(() => navigator.clipboard.readText())).toBe('ZANDIRO 1.0');
  await expectNativeScreen(page, '', 'the title after the copy');
  await pressKeys(page, '{Enter}');
  await expectNativeScreen(page, '\r', 'the menu: the program went on');
});

test('text selected in a row stays selected while typing changes the rest of that row', async ({
  page,
}) => {
  await openPage(page);
  await pressKeys(page, toEntry);
  await expectNativeScreen(page, keysToScript(toEntry), 'the value entry');
  await selectCells(page, 6, 1, 4);
  expect(await page.evaluate(() => String(getSelection()))).toBe('pCO2');
  await pressKeys(page, '40');
  await expectNativeScreen(page, keysToScript(`${toEntry}40`), 'the value typed beside the label');
  expect(await page.evaluate(() => String(getSelection()))).toBe('pCO2');
  await page.keyboard.press('Control+c');
  await expect.poll(() => page.evaluate(() => navigator.clipboard.readText())).toBe('pCO2');
});

const pastes = [
  ['line feeds', '40\n7.4\n140\n104\n24\n'],
  ['carriage return and line feed, as copied on Windows', '40\r\n7.4\r\n140\r\n104\r\n24\r\n'],
  ['without the last line break', '38\n7.41\n139\n105\n24'],
];
for (const [name, text] of pastes) {
  test(`pasted values are typed into the value entry: ${name}`, async ({ page }) => {
    await openPage(page);
    await pressKeys(page, toEntry);
    const before = keysToScript(toEntry);
    await expectNativeScreen(page, before, 'the value entry');
    await page.evaluate((t) => navigator.clipboard.writeText(t), text);
    await page.keyboard.press('Control+v');
    await expectNativeScreen(page, before + pasteToScript(text), 'after the paste');
    await pressKeys(page, '{Enter}Y{Enter}');
    await expectNativeScreen(
      page,
      before + pasteToScript(text) + keysToScript('{Enter}Y{Enter}'),
      'the report on the pasted values',
    );
  });
}

const ends = [
  ['Q', '{Enter}', 'Q{Enter}'],
  ['the break key', '{Enter}', '{Control+c}'],
  ['fatal error 6', toEntry, '1E39{Enter}'],
];
for (const [name, before, last] of ends) {
  test(`Start again after ${name} gives a fresh run from the title`, async ({ page }) => {
    await openPage(page);
    await pressKeys(page, before);
    await expectNativeScreen(page, keysToScript(before), `before the end by ${name}`);
    await pressKeys(page, last);
    await expectNativeScreen(page, keysToScript(before + last), `the last screen after ${name}`);
    const again = page.getByRole('button', { name: /start again/i });
    await expect(again).toBeVisible();
    await again.click();
    await expectNativeScreen(page, '', 'the title of the new run');
    await pressKeys(page, '{Enter}');
    await expectNativeScreen(page, '\r', 'the menu of the new run');
    await pressKeys(page, 'A{Enter}40{Enter}');
    await expectNativeScreen(
      page,
      keysToScript('{Enter}A{Enter}40{Enter}'),
      'typing in the new run',
    );
  });
}

test('a whole session makes no network request', async ({ page }) => {
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  page.on('websocket', (socket) => requests.push(socket.url()));
  await openPage(page);
  const keys = [
    toEntry,
    '60{Enter}7.20{Enter}140{Enter}100{Enter}20{Enter}Y{Enter}',
    'D{Enter}MAI{Enter}{Enter}',
    'D{Enter}RA{Enter}{Enter}',
    'Q{Enter}',
  ].join('');
  await pressKeys(page, keys);
  await expectNativeScreen(page, keysToScript(keys), 'the end of the session');
  await page.getByRole('button', { name: /start again/i }).click();
  await expectNativeScreen(page, '', 'the title of the new run');
  expect(requests).toEqual([pageUrl]);
  expect(await page.context().cookies()).toEqual([]);
});

// Even a script that tried to reach a server, or to keep something, could not: the page's
// Content-Security-Policy allows no connection and no picture from outside, and nothing is stored.
test('the page lets nothing leave it and stores nothing', async ({ page }) => {
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  // Chromium names a request that its policy stopped before it was sent, and how it failed.
  const failed = [];
  page.on('requestfailed', (request) =>
    failed.push(`${request.url()} ${request.failure().errorText}`),
  );
  await openPage(page);
  const attempt = await page.evaluate(async () => {
    const violations = [];
    document.addEventListener('securitypolicyviolation', (event) =>
      violations.push(event.violatedDirective),
    );
    let fetched = 'sent';
    try {
      await fetch('http://127.0.0.1:9/probe');
    } catch {
      fetched = 'refused';
    }
    const picture = new Image();
    const loaded = new Promise((resolve) => {
      picture.onload = () => resolve('loaded');
      picture.onerror = () => resolve('refused');
    });
    picture.src = 'http://127.0.0.1:9/probe.png';
    const pictured = await loaded;
    await new Promise((resolve) => setTimeout(resolve, 100));
    return { fetched, pictured, violations: violations.length, cookie: document.cookie };
  });
  expect(attempt.fetched).toBe('refused');
  expect(attempt.pictured).toBe('refused');
  expect(attempt.violations).toBeGreaterThanOrEqual(2);
  expect(attempt.cookie).toBe('');
  expect(requests.filter((url) => url !== pageUrl).sort()).toEqual(
    failed.map((f) => f.split(' ')[0]).sort(),
  );
  for (const failure of failed) expect(failure).toMatch(/ csp$|ERR_BLOCKED_BY_CSP/);
  const stored = await page.evaluate(() => {
    const count = (name) => {
      try {
        return window[name].length;
      } catch {
        return 0;
      }
    };
    return count('localStorage') + count('sessionStorage');
  });
  expect(stored).toBe(0);
  expect(await page.context().cookies()).toEqual([]);
});

// Counts, from before the page's own script runs, every timer, animation frame and posted message
// the page asks for and every one of their callbacks that runs.
function countTimersInPage() {
  const counts = {};
  const count = (name) => (counts[name] = (counts[name] || 0) + 1);
  for (const name of [
    'setTimeout',
    'setInterval',
    'requestAnimationFrame',
    'requestIdleCallback',
    'queueMicrotask',
  ]) {
    const original = window[name];
    if (typeof original !== 'function') continue;
    window[name] = function counted(callback, ...rest) {
      count(name);
      const wrapped =
        typeof callback === 'function'
          ? function ran(...args) {
              count(`${name} callback`);
              return callback.apply(this, args);
            }
          : callback;
      return original.call(this, wrapped, ...rest);
    };
  }
  for (const [name, owner] of [
    ['window.postMessage', window],
    ['MessagePort.postMessage', MessagePort.prototype],
  ]) {
    const original = owner.postMessage;
    owner.postMessage = function counted(...args) {
      count(name);
      return original.apply(this, args);
    };
  }
  addEventListener('message', () => count('message event'), true);
  Object.defineProperty(window, '__zandiroTimerCounts', { value: counts });
}

const waits = [
  ['the title screen', ''],
  ['the menu prompt', '{Enter}'],
  ['a partly typed value', `${toEntry}7.4`],
  ['the key wait below a cause list', '{Enter}D{Enter}MAK{Enter}'],
];
for (const [name, keys] of waits) {
  test(`while the program waits at ${name} the page does no work`, async ({ page }, testInfo) => {
    await page.addInitScript(countTimersInPage);
    await openPage(page);
    await pressKeys(page, keys);
    await expectNativeScreen(page, keysToScript(keys), name);
    const devtools = await page.context().newCDPSession(page);
    await devtools.send('Performance.enable');
    const metrics = async () =>
      Object.fromEntries(
        (await devtools.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]),
      );
    const counts = () => page.evaluate(() => ({ ...window.__zandiroTimerCounts }));
    // Let what the last key started come to rest: the frame after it is painted.
    await page.waitForTimeout(250);
    const countsBefore = await counts();
    const before = await metrics();
    await new Promise((resolve) => setTimeout(resolve, 2000));
    const after = await metrics();
    const countsAfter = await counts();
    const spent = {};
    for (const key of [
      'ScriptDuration',
      'TaskDuration',
      'LayoutCount',
      'RecalcStyleCount',
      'LayoutDuration',
      'RecalcStyleDuration',
    ]) {
      spent[key] = after[key] - before[key];
    }
    testInfo.annotations.push({
      type: 'idle work over two seconds',
      description: JSON.stringify(spent),
    });
    if (process.env.ZANDIRO_SHOW_IDLE) console.log(name, JSON.stringify(spent));
    expect(countsAfter, 'timers or animation frames asked for while waiting').toEqual(countsBefore);
    expect(spent.ScriptDuration, 'seconds of script run while waiting').toBeLessThan(0.001);
    // A blinking cursor costs nothing here when the compositor runs it (an opacity animation);
    // one that restyles the page runs the main thread at every frame.
    expect(spent.RecalcStyleCount, 'style recalculations while waiting').toBe(0);
    expect(spent.LayoutCount, 'layouts while waiting').toBe(0);
    expect(spent.TaskDuration, 'seconds of main-thread tasks while waiting').toBeLessThan(0.02);
    await devtools.detach();
  });
}

// The grid is scaled to the window, whatever its size, and stays 80 by 25.
const windows = [
  [360, 640],
  [1024, 640],
  [1920, 1080],
];
for (const [width, height] of windows) {
  test(`the grid fits a ${width}x${height} window`, async ({ page }) => {
    await page.setViewportSize({ width, height });
    await openPage(page);
    const box = await page.locator('#screen').boundingBox();
    expect(box.x).toBeGreaterThanOrEqual(0);
    expect(box.y).toBeGreaterThanOrEqual(0);
    expect(box.x + box.width).toBeLessThanOrEqual(width + 0.5);
    expect(box.y + box.height).toBeLessThanOrEqual(height + 0.5);
    // Most of one side of the window is used: the grid is scaled up, not left at a fixed size.
    expect(Math.max(box.width / width, box.height / height)).toBeGreaterThan(0.8);
    const rowTops = await page.evaluate(() =>
      [...document.querySelectorAll('#screen > .row')].map(
        (row) => row.getBoundingClientRect().top,
      ),
    );
    expect(new Set(rowTops.map(Math.round)).size, 'rows drawn one below another').toBe(25);
  });
}

// The cursor is drawn at the foot of the cell that #screen names, in every window and after the
// window changes size.
test('the cursor bar lies at the foot of its cell, also after the window is resized', async ({
  page,
}) => {
  const cursorAndCell = () => {
    const screen = document.getElementById('screen');
    const cell = [Number(screen.dataset.cursorRow), Number(screen.dataset.cursorColumn)];
    const { left, right, top, bottom } = document.getElementById('cursor').getBoundingClientRect();
    return { cell, bar: { left, right, top, bottom } };
  };
  await page.setViewportSize({ width: 960, height: 600 });
  await openPage(page);
  for (const [keys, width, height] of [
    [toEntry, 960, 600],
    ['4', 701, 455],
    ['0', 1280, 1000],
  ]) {
    await pressKeys(page, keys);
    await page.setViewportSize({ width, height });
    await expect(page.locator('#screen')).toHaveAttribute('data-cursor-visible', 'true');
    await page.waitForFunction(() => new Promise((resolve) => requestAnimationFrame(resolve)));
    const { cell, bar } = await page.evaluate(cursorAndCell);
    const box = await page.evaluate(cellBoxInPage, cell);
    const rowHeight = await page.evaluate(
      () => document.querySelector('#screen > .row').getBoundingClientRect().height,
    );
    const rowTop = await page.evaluate(
      (row) => document.querySelectorAll('#screen > .row')[row - 1].getBoundingClientRect().top,
      cell[0],
    );
    const where = `${width}x${height}, cell ${cell}`;
    expect(Math.abs(bar.left - box.left), `left edge, ${where}`).toBeLessThanOrEqual(1);
    expect(Math.abs(bar.right - box.right), `right edge, ${where}`).toBeLessThanOrEqual(1);
    expect(bar.top - rowTop, `top within the cell's lower part, ${where}`).toBeGreaterThan(
      0.7 * rowHeight,
    );
    expect(bar.bottom - rowTop, `bottom within the cell, ${where}`).toBeLessThanOrEqual(
      rowHeight + 1,
    );
    expect(bar.bottom - bar.top, `height, ${where}`).toBeGreaterThanOrEqual(1);
  }
});

// The cursor's picture in the page: the image of its style, decoded from its data: address, and
// whether it animates (a GIF with the loop extension and more than one frame).
function cursorPictureInPage() {
  const cursor = document.getElementById('cursor');
  const image = getComputedStyle(cursor).backgroundImage;
  const base64 = image.match(/base64,([^")]*)/)?.[1];
  if (!base64) return { image, hidden: cursor.hidden };
  const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  let frames = 0;
  for (let i = 0; i + 1 < bytes.length; ++i) {
    if (bytes[i] === 0x21 && bytes[i + 1] === 0xf9) frames++;
  }
  const text = String.fromCharCode(...bytes);
  return {
    image,
    hidden: cursor.hidden,
    loops: text.includes('NETSCAPE2.0'),
    frames,
    // The first entry of the GIF's palette: the colour it shows.
    colour: [...bytes.slice(13, 16)].map((b) => b.toString(16).padStart(2, '0')).join(''),
  };
}

// As desktops have it, the cursor blinks after each key and stands still, shown, ten seconds
// after the last one; then the browser has nothing to wake for. The page's clock is run forward.
test('the cursor stands still ten seconds after the last key and blinks again at the next', async ({
  page,
}) => {
  await page.clock.install();
  await openPage(page);
  await pressKeys(page, '{Enter}');
  await expectNativeScreen(page, keysToScript('{Enter}'), 'the menu prompt');
  const blinking = await page.evaluate(cursorPictureInPage);
  expect(blinking.hidden).toBe(false);
  expect(blinking.loops).toBe(true);
  expect(blinking.frames).toBe(2);

  await page.clock.runFor(9_800);
  expect(await page.evaluate(cursorPictureInPage), 'still blinking before ten seconds').toEqual(
    blinking,
  );
  await page.clock.runFor(400);
  const still = await page.evaluate(cursorPictureInPage);
  expect(still.hidden, 'the still cursor is shown').toBe(false);
  expect(still.loops).toBe(false);
  expect(still.frames).toBe(1);
  expect(still.colour, 'the still cursor in the colour of the blinking one').toBe(blinking.colour);

  // A key: blinking again, and for ten seconds from this key.
  await pressKeys(page, 'D');
  await expectNativeScreen(page, keysToScript('{Enter}D'), 'the menu prompt with D typed');
  const again = await page.evaluate(cursorPictureInPage);
  expect(again.loops).toBe(true);
  expect(again.frames).toBe(2);
  await page.clock.runFor(9_800);
  expect((await page.evaluate(cursorPictureInPage)).loops).toBe(true);
  await page.clock.runFor(400);
  expect((await page.evaluate(cursorPictureInPage)).frames).toBe(1);
});
