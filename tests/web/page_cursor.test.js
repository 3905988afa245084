// The cursor's colour on the page: at each wait for a key, key by key through an entry of the five
// values, N at the confirmation and a second pass, whose prompts scroll the screen so that the
// entries end on row 24, the bar and its picture are in the colour of the character in the
// cursor's cell, which is the native program's.
const { test, expect } = require('@playwright/test');
const { keysToScript, pressKeys } = require('./key_steps');
const { expectNativeScreen, openPage } = require('./page_screen');
const { palette } = require('./screen_reading');

// In the page: the computed colour of the cursor, of its picture (the first colour of the GIF's
// palette) and of the character in the cursor's cell.
function cursorColoursInPage() {
  const screen = document.getElementById('screen');
  const row = document.querySelectorAll('#screen > .row')[screen.dataset.cursorRow - 1];
  const walker = document.createTreeWalker(row, NodeFilter.SHOW_TEXT);
  let offset = screen.dataset.cursorColumn - 1;
  let node = walker.nextNode();
  while (offset >= node.data.length) {
    offset -= node.data.length;
    node = walker.nextNode();
  }
  const cursor = document.getElementById('cursor');
  const gif = atob(cursor.querySelector('img').src.split(',')[1]);
  const [r, g, b] = [13, 14, 15].map((i) => gif.charCodeAt(i));
  return {
    hidden: cursor.hidden,
    bar: getComputedStyle(cursor).color,
    picture: `rgb(${r}, ${g}, ${b})`,
    cell: getComputedStyle(node.parentElement).color,
  };
}

// The colour of the character at the native screen's cursor, as computed styles give it.
function nativeCursorColour(screen) {
  const { row, column } = screen.cursor;
  const runs = screen.rows[row - 1].split('|')[1].split(' ');
  let left = column;
  for (const run of runs) {
    const [colours, count] = run.split('*');
    left -= Number(count);
    if (left <= 0) return palette[Number(colours.split('/')[0])];
  }
  throw new Error(`no cell at row ${row}, column ${column}`);
}

const values = '40{Enter}7.4{Enter}145{Enter}100{Enter}28{Enter}';
const keys = `{Enter}A{Enter}${values}N{Enter}${values.slice(0, -'28{Enter}'.length)}2`;

test("at every wait for a key the cursor is in its cell's colour, on row 24 too", async ({
  page,
}) => {
  await openPage(page);
  let typed = '';
  const rowsSeen = new Set();
  for (const key of keys.match(/\{[^}]+\}|./g)) {
    await pressKeys(page, key);
    typed += key;
    const native = await expectNativeScreen(page, keysToScript(typed), `the screen after ${typed}`);
    if (!native.cursor.visible) continue;
    rowsSeen.add(native.cursor.row);
    const colour = nativeCursorColour(native);
    const shown = await page.evaluate(cursorColoursInPage);
    expect(shown, `the cursor at row ${native.cursor.row} after ${typed}`).toEqual({
      hidden: false,
      bar: colour,
      picture: colour,
      cell: colour,
    });
  }
  expect([...rowsSeen], 'the entries of the second pass end on row 24').toContain(24);
});
