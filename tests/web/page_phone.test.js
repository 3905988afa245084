// The page on a phone, in Chromium's phone emulation (a touch screen, the phone's viewport and
// pixel density): the text never smaller than a legible size, and the cursor's row kept in what
// the window shows while the on-screen keyboard covers part of it, whether the keyboard makes
// the window smaller or only covers the page's lower part (the visual viewport shrinks while the
// page keeps its size, as in Safari and Chrome on phones); a long press on the grid, once it is
// typed into, lands on the text field, so that the browser offers to paste there.
const { test, expect } = require('@playwright/test');
const { keysToScript, pressKeys } = require('./key_steps');
const { expectNativeScreen, openPage } = require('./page_screen');

// The smallest row the page draws, in CSS pixels.
const smallestRow = 12;

// Before the page's script runs: the visual viewport as a keyboard that covers the page's lower
// part makes it, shorter by what window.coverByKeyboard(height) says, the rest as the browser's.
function coverableViewport() {
  const real = window.visualViewport;
  const covering = new EventTarget();
  let covered = 0;
  const get = (name) => ({ get: () => real[name] });
  Object.defineProperties(covering, {
    width: get('width'),
    offsetLeft: get('offsetLeft'),
    offsetTop: get('offsetTop'),
    pageLeft: get('pageLeft'),
    pageTop: get('pageTop'),
    scale: get('scale'),
    height: { get: () => real.height - covered },
  });
  real.addEventListener('resize', () => covering.dispatchEvent(new Event('resize')));
  real.addEventListener('scroll', () => covering.dispatchEvent(new Event('scroll')));
  Object.defineProperty(window, 'visualViewport', { value: covering });
  window.coverByKeyboard = (height) => {
    covered = height;
    covering.dispatchEvent(new Event('resize'));
  };
}

// Where the cursor's cell and row lie, and what of the page the window shows: the visual
// viewport, and within it the view that the grid is drawn in.
function cursorInPage() {
  const screen = document.getElementById('screen');
  const row = document.querySelectorAll('#screen > .row')[screen.dataset.cursorRow - 1];
  const rowBox = row.getBoundingClientRect();
  const column = Number(screen.dataset.cursorColumn);
  const cellWidth = rowBox.width / 80;
  const cell = {
    left: rowBox.left + (column - 1) * cellWidth,
    right: rowBox.left + column * cellWidth,
  };
  const viewport = window.visualViewport;
  const view = (document.getElementById('view') ?? document.documentElement)
    .getBoundingClientRect();
  const shown = {
    left: Math.max(view.left, viewport.offsetLeft),
    right: Math.min(view.right, viewport.offsetLeft + viewport.width),
    top: Math.max(view.top, viewport.offsetTop),
    bottom: Math.min(view.bottom, viewport.offsetTop + viewport.height),
  };
  return {
    cursor: [screen.dataset.cursorRow, column],
    row: { top: rowBox.top, bottom: rowBox.bottom, height: rowBox.height },
    cell,
    shown,
    fontSize: parseFloat(getComputedStyle(row).fontSize),
  };
}

const stages = [
  '',
  '{Enter}',
  'A{Enter}',
  '40{Enter}7.4{Enter}',
  '140{Enter}104{Enter}24{Enter}',
  'Y{Enter}',
  'D{Enter}',
];

// A phone's screen, and one held either way with the height of its on-screen keyboard.
const phone = { deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const upright = { width: 390, height: 844 };
const phones = [
  ['upright', upright, 336],
  ['on its side', { width: 844, height: 390 }, 200],
];
const keyboards = [
  ['makes the window smaller', async (page, viewport, height) =>
    page.setViewportSize({ width: viewport.width, height: viewport.height - height })],
  ['covers the lower part of the page', async (page, viewport, height) =>
    page.evaluate((h) => window.coverByKeyboard(h), height)],
];

for (const [held, viewport, keyboardHeight] of phones) {
  for (const [how, showKeyboard] of keyboards) {
    test(`a phone held ${held}, a keyboard that ${how}: the cursor's row in view`, async ({
      browser,
    }) => {
      const context = await browser.newContext({ ...phone, viewport });
      const page = await context.newPage();
      await page.addInitScript(coverableViewport);
      await openPage(page);
      await page.locator('#screen').tap();
      await expect(page.locator('#keyboard')).toBeFocused();
      await showKeyboard(page, viewport, keyboardHeight);
      let script = '';
      for (const keys of stages) {
        await pressKeys(page, keys);
        script += keysToScript(keys);
        await expectNativeScreen(page, script, `after ${keys}`);
        // The page follows a change of the window at its next frame: the cursor's row is looked
        // at until it is in view, or a second has passed, and then held to every rule below.
        let at;
        const inView = (a) => a.row.top >= a.shown.top - 0.5 && a.row.bottom <= a.shown.bottom + 0.5 &&
            a.cell.left >= a.shown.left - 0.5 && a.cell.right <= a.shown.right + 0.5;
        await expect
            .poll(async () => inView((at = await page.evaluate(cursorInPage))), { timeout: 1000 })
            .toBe(true)
            .catch(() => {});
        const where = `cursor at ${at.cursor}, ${JSON.stringify(at)}`;
        const atLeast = (value, least, what) =>
          expect(value, `${what}, ${where}`).toBeGreaterThanOrEqual(least);
        atLeast(at.row.height, smallestRow - 0.01, "the row's height");
        atLeast(at.fontSize, smallestRow / 1.25 - 0.01, "the text's size");
        atLeast(at.row.top, at.shown.top - 0.5, "the row's top in view");
        atLeast(at.shown.bottom + 0.5, at.row.bottom, "the row's foot in view");
        atLeast(at.cell.left, at.shown.left - 0.5, "the cell's left in view");
        atLeast(at.shown.right + 0.5, at.cell.right, "the cell's right in view");
      }
      await context.close();
    });
  }
}


// What lies under a finger at cells of the grid, [row, column] each.
function underFinger(cells) {
  const rows = document.querySelectorAll('#screen > .row');
  return cells.map(([row, column]) => {
    const box = rows[row - 1].getBoundingClientRect();
    const x = box.left + ((column - 0.5) * box.width) / 80;
    const element = document.elementFromPoint(x, (box.top + box.bottom) / 2);
    return element.id || (element.closest('#screen') ? 'the grid' : element.tagName);
  });
}
const cells = [
  [1, 1],
  [6, 10],
  [13, 40],
  [25, 30],
];

test('a long press on the grid lands on the text field once it is typed into', async ({
  browser,
}) => {
  const context = await browser.newContext({
    ...phone,
    viewport: upright,
    permissions: ['clipboard-read', 'clipboard-write'],
  });
  const page = await context.newPage();
  await openPage(page);
  const before = await page.evaluate(underFinger, cells);
  expect(before, "before the first tap: the grid's text, to select").toEqual(
    cells.map(() => 'the grid'),
  );
  await page.locator('#screen').tap();
  await expect(page.locator('#keyboard')).toBeFocused();
  expect(await page.evaluate(underFinger, cells), 'once typed into: the field').toEqual(
    cells.map(() => 'keyboard'),
  );
  const field = await page.locator('#keyboard').boundingBox();
  const grid = await page.locator('#screen').boundingBox();
  expect(field).toEqual(grid);
  // What the browser's Paste then gives the field is typed.
  await pressKeys(page, '{Enter}A{Enter}');
  await page.evaluate(() => navigator.clipboard.writeText('40\t7.4\t'));
  await page.keyboard.press('Control+v');
  await expectNativeScreen(page, keysToScript('{Enter}A{Enter}40{Enter}7.4{Enter}'), 'the paste');
  await context.close();
});

// An on-screen keyboard that names no key: what it types arrives as the field's input, and its
// Backspace deletes the field's blank.
test("what the on-screen keyboard types is typed, on either side of the field's blank", async ({
  browser,
}) => {
  const context = await browser.newContext({ ...phone, viewport: upright });
  const page = await context.newPage();
  await openPage(page);
  await page.locator('#screen').tap();
  await pressKeys(page, '{Enter}A{Enter}');
  await page.keyboard.insertText('4');
  await page.keyboard.insertText('0');
  await page.keyboard.insertText('\n');
  await page.locator('#keyboard').evaluate((field) => field.setSelectionRange(0, 0));
  await page.keyboard.insertText('7');
  await page.keyboard.insertText('.3');
  await page.locator('#keyboard').evaluate(() => document.execCommand('delete'));
  await page.keyboard.insertText('4\n');
  await expectNativeScreen(
    page,
    keysToScript('{Enter}A{Enter}40{Enter}7.3{Backspace}4{Enter}'),
    'the values typed on the on-screen keyboard',
  );
  await context.close();
});
