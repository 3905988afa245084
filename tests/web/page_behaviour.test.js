// What the page does besides showing the program's screens: copying selected text with Ctrl+C
// without breaking the program, pasting values as typed keys, starting again after each kind of
// end, making no network request and letting no script make one, doing no work while the program
// waits for a key, and the grid scaled to the window.
const { test, expect, chromium } = require('@playwright/test');
const { keysToScript, pressKeys } = require('./key_steps');
const { expectNativeScreen, openPage, pageUrl } = require('./page_screen');
const { readPng } = require('./png');
const { nativeScreen } = require('./native_screens');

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

// Drags the mouse from one cell to another, [row, column] each, as a user selects text.
async function dragOverCells(page, from, to) {
  const start = await page.evaluate(cellBoxInPage, from);
  const end = await page.evaluate(cellBoxInPage, to);
  const middle = (box) => (box.top + box.bottom) / 2;
  await page.mouse.move(start.left + 0.2 * (start.right - start.left), middle(start));
  await page.mouse.down();
  await page.mouse.move(end.right - 0.2 * (end.right - end.left), middle(end), { steps: 5 });
  await page.mouse.up();
}

// Drags the mouse over columns first to last of one row.
const selectCells = (page, row, first, last) => dragOverCells(page, [row, first], [row, last]);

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

// What is pasted, and the keys it is typed as.
// Text selected over several rows: from a cell to a cell, [row, column] each.
const copies = [
  ['whole rows', [1, 1], [6, 80]],
  ['from inside a row to inside another', [1, 30], [6, 4]],
];
for (const [name, from, to] of copies) {
  test(`rows copied from the grid lose the blanks at their ends: ${name}`, async ({ page }) => {
    await openPage(page);
    await pressKeys(page, toEntry);
    await expectNativeScreen(page, keysToScript(toEntry), 'the value entry');
    await dragOverCells(page, from, to);
    await page.keyboard.press('Control+c');
    const rows = nativeScreen(keysToScript(toEntry)).rows.map((row) => row.split('|')[0]);
    const selected = rows.slice(from[0] - 1, to[0]);
    selected[selected.length - 1] = selected[selected.length - 1].slice(0, to[1]);
    selected[0] = selected[0].slice(from[1] - 1);
    const expected = selected.map((row) => row.trimEnd()).join('\n');
    await expect.poll(() => page.evaluate(() => navigator.clipboard.readText())).toBe(expected);
  });
}

// What is pasted, and the keys it is typed as.
const pastes = [
  ['line feeds', '40\n7.4\n140\n104\n24\n', '40{Enter}7.4{Enter}140{Enter}104{Enter}24{Enter}'],
  [
    'carriage return and line feed, as copied on Windows',
    '40\r\n7.4\r\n140\r\n104\r\n24\r\n',
    '40{Enter}7.4{Enter}140{Enter}104{Enter}24{Enter}',
  ],
  [
    'without the last line break',
    '38\n7.41\n139\n105\n24',
    '38{Enter}7.41{Enter}139{Enter}105{Enter}24',
  ],
  [
    'a row of a spreadsheet, the values separated by Tabs',
    '30\t7.30\t140\t100\t15',
    '30{Enter}7.30{Enter}140{Enter}100{Enter}15',
  ],
  [
    'runs of Tabs and line breaks between the values, before the first and after the last',
    '\t\r\n30\t\t7.30\r\n\r\n140\n\t100\r15\t\n',
    '30{Enter}7.30{Enter}140{Enter}100{Enter}15{Enter}',
  ],
  [
    'control characters in the pasted text, Esc among them, are no keys',
    '4\x1b0\x08\t\x017.40\x7f\t140\t100\t24',
    '40{Enter}7.40{Enter}140{Enter}100{Enter}24',
  ],
];
for (const [name, text, typed] of pastes) {
  test(`pasted values are typed into the value entry: ${name}`, async ({ page }) => {
    await openPage(page);
    await pressKeys(page, toEntry);
    const before = keysToScript(toEntry);
    await expectNativeScreen(page, before, 'the value entry');
    await page.evaluate((t) => navigator.clipboard.writeText(t), text);
    await page.keyboard.press('Control+v');
    await expectNativeScreen(page, before + keysToScript(typed), 'after the paste');
    await pressKeys(page, '{Enter}Y{Enter}');
    await expectNativeScreen(
      page,
      before + keysToScript(`${typed}{Enter}Y{Enter}`),
      'the report on the pasted values',
    );
  });
}

// A key as a keyboard of another layout sends it, through Chromium's own input: the key's name,
// its place and the character it types.
async function pressLayoutKey(page, key, code, keyCode) {
  const devtools = await page.context().newCDPSession(page);
  const event = { key, code, text: key, unmodifiedText: key, windowsVirtualKeyCode: keyCode };
  await devtools.send('Input.dispatchKeyEvent', { type: 'keyDown', ...event });
  await devtools.send('Input.dispatchKeyEvent', { type: 'keyUp', ...event });
  await devtools.detach();
}

test("the keypad's decimal key types the point where the layout gives it a comma", async ({
  page,
}) => {
  await openPage(page);
  await pressKeys(page, `${toEntry}40{Enter}7`);
  await pressLayoutKey(page, ',', 'NumpadDecimal', 110);
  await pressKeys(page, '4{Enter}1');
  const typed = keysToScript(`${toEntry}40{Enter}7.4{Enter}1`);
  await expectNativeScreen(page, typed, 'pH typed with the keypad: 7.4');
  // The comma of the main keyboard stays a comma.
  await pressLayoutKey(page, ',', 'Comma', 188);
  await expectNativeScreen(page, `${typed},`, 'a comma typed with the main keyboard');
});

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
    // The cursor blinks as an animated picture, which wakes the renderer only when its frame
    // changes and never the main thread; a CSS animation that restyled the page would run the
    // main thread at every frame.
    expect(spent.RecalcStyleCount, 'style recalculations while waiting').toBe(0);
    expect(spent.LayoutCount, 'layouts while waiting').toBe(0);
    expect(spent.TaskDuration, 'seconds of main-thread tasks while waiting').toBeLessThan(0.02);
    await devtools.detach();
  });
}

// The grid is scaled to the window, down to its smallest legible size, and stays 80 by 25.
const windows = [
  [480, 640],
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

// In a window narrower than the grid at its smallest legible size (rows of 12 CSS pixels), the grid
// keeps that size and pans sideways, so that each of its 80 columns can be brought into view.
test('in a 360x640 window the grid keeps a legible size and pans sideways', async ({ page }) => {
  await page.setViewportSize({ width: 360, height: 640 });
  await openPage(page);
  const rowHeight = await page.evaluate(
    () => document.querySelector('#screen > .row').getBoundingClientRect().height,
  );
  expect(rowHeight).toBeGreaterThanOrEqual(12);
  const box = await page.locator('#screen').boundingBox();
  expect(box.width, 'the grid wider than the window').toBeGreaterThan(360);
  expect(box.y + box.height, 'all 25 rows in the window').toBeLessThanOrEqual(640);
  for (const [column, scrolled] of [
    [1, 0],
    [80, 1e6],
  ]) {
    await page.locator('#view').evaluate((view, left) => view.scrollTo(left, 0), scrolled);
    const cell = await page.evaluate(cellBoxInPage, [1, column]);
    expect(cell.left, `column ${column} in view`).toBeGreaterThanOrEqual(-0.5);
    expect(cell.right, `column ${column} in view`).toBeLessThanOrEqual(360.5);
  }
});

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

// The cursor blinks as a picture that an <img> shows (some browsers animate a picture only
// there): a GIF of the colour of the character under the cursor, seen on and off in turn.
test('the cursor is a blinking picture in the colour of its cell', async ({ page }) => {
  await openPage(page);
  await pressKeys(page, toEntry);
  await expect(page.locator('#screen')).toHaveAttribute('data-cursor-visible', 'true');
  const shown = await page.evaluate(() => {
    const screen = document.getElementById('screen');
    const row = document.querySelectorAll('#screen > .row')[screen.dataset.cursorRow - 1];
    const walker = document.createTreeWalker(row, NodeFilter.SHOW_TEXT);
    let offset = screen.dataset.cursorColumn - 1;
    let node = walker.nextNode();
    while (offset >= node.data.length) {
      offset -= node.data.length;
      node = walker.nextNode();
    }
    const picture = document.querySelector('#cursor img');
    const { left, top, width, height } = document.getElementById('cursor').getBoundingClientRect();
    return {
      cellColour: getComputedStyle(node.parentElement).color,
      src: picture && picture.src,
      bar: { x: left + width / 2, y: top + height / 2 },
    };
  });
  expect(shown.src).toMatch(/^data:image\/gif;base64,/);
  const gif = Buffer.from(shown.src.split(',')[1], 'base64');
  expect(gif.toString('latin1', 0, 6)).toBe('GIF89a');
  expect(gif.includes('NETSCAPE2.0'), 'an animation that loops').toBe(true);
  const [r, g, b] = gif.subarray(13, 16);
  expect(`rgb(${r}, ${g}, ${b})`, "the picture's colour").toBe(shown.cellColour);
  const seen = new Set();
  for (let i = 0; i < 40 && seen.size < 2; i++) {
    const png = readPng(await page.screenshot());
    const pixel = png.at(Math.round(shown.bar.x), Math.round(shown.bar.y));
    seen.add(pixel.join(',') === `${r},${g},${b}`);
    await page.waitForTimeout(90);
  }
  expect([...seen].sort(), 'the bar seen on and off').toEqual([false, true]);
});

// The relative luminance of a computed colour, "rgb(r, g, b)", and the contrast of two.
function luminance(colour) {
  const [r, g, b] = colour.match(/[\d.]+/g).slice(0, 3).map((v) => {
    const c = Number(v) / 255;
    return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}
const contrast = (a, b) => {
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
};

for (const colorScheme of ['light', 'dark']) {
  test(`"Start again" is in the page's dark colours in a ${colorScheme} colour scheme`, async ({
    page,
  }) => {
    await page.emulateMedia({ colorScheme });
    await openPage(page);
    await pressKeys(page, '{Enter}Q{Enter}');
    const again = page.getByRole('button', { name: /start again/i });
    await expect(again).toBeVisible();
    const { color, background, pageColour } = await again.evaluate((button) => ({
      color: getComputedStyle(button).color,
      background: getComputedStyle(button).backgroundColor,
      pageColour: getComputedStyle(document.body).backgroundColor,
    }));
    expect(luminance(background), `its background, ${background}`).toBeLessThan(0.05);
    expect(contrast(color, background), `its text, ${color}`).toBeGreaterThanOrEqual(7);
    expect(contrast(background, pageColour), 'against the page').toBeLessThan(1.5);
  });
}

// Text selected over several rows is highlighted edge to edge: no line of the page's background
// between two rows, in windows and pixel densities (set as the system sets them, for the browser
// to lay out in device pixels) where a row's height in CSS pixels is not whole.
const densities = [
  [1, 1280, 800],
  [1, 1280, 887],
  [1.1, 1280, 800],
  [1.25, 1024, 700],
  [1.25, 1366, 768],
  [1.5, 1024, 640],
  [1.5, 1280, 800],
  [1.75, 1200, 760],
];
for (const [density, width, height] of densities) {
  const name = `${density} device pixels a pixel, ${width}x${height}`;
  test(`a selection over rows has no seam at ${name}`, async () => {
    const browser = await chromium.launch({
      executablePath: process.env.ZANDIRO_CHROMIUM || '/usr/bin/chromium',
      args: [`--force-device-scale-factor=${density}`, `--window-size=${width},${height}`],
    });
    const page = await (await browser.newContext({ viewport: null })).newPage();
    await openPage(page);
    const [first, last] = [3, 12];
    const { columns, top, bottom, ratio } = await page.evaluate(
      ([first, last]) => {
        const rows = [...document.querySelectorAll('#screen > .row')];
        const range = document.createRange();
        range.setStart(rows[first - 1], 0);
        range.setEnd(rows[last - 1], rows[last - 1].childNodes.length);
        getSelection().removeAllRanges();
        getSelection().addRange(range);
        const selected = rows.slice(first - 1, last);
        const blank = [];
        for (let column = 1; column <= 80; column++) {
          if (selected.every((row) => row.textContent[column - 1] === ' ')) blank.push(column);
        }
        return {
          columns: blank.filter((_, i) => i % 7 === 0),
          top: selected[0].getBoundingClientRect().top,
          bottom: selected[selected.length - 1].getBoundingClientRect().bottom,
          ratio: devicePixelRatio,
        };
      },
      [first, last],
    );
    expect(ratio).toBeCloseTo(density, 5);
    expect(columns.length).toBeGreaterThan(3);
    const png = readPng(await page.screenshot());
    const highlight = '85,255,255';
    const seams = [];
    for (const column of columns) {
      const cell = await page.evaluate(cellBoxInPage, [first, column]);
      const x = Math.floor(((cell.left + cell.right) / 2) * ratio);
      for (let y = Math.ceil(top * ratio) + 1; y < Math.floor(bottom * ratio) - 1; y++) {
        const pixel = png.at(x, y).join(',');
        if (pixel !== highlight) seams.push(`column ${column}, device pixel row ${y}: ${pixel}`);
      }
    }
    expect(seams).toEqual([]);
    await browser.close();
  });
}

// The cursor's picture in the page: the image its <img> shows, decoded from its data: address,
// and whether it animates (a GIF with the loop extension and more than one frame).
function cursorPictureInPage() {
  const cursor = document.getElementById('cursor');
  const picture = cursor.querySelector('img');
  const image = picture ? picture.src : '';
  const base64 = image.match(/base64,(.*)$/)?.[1];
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
