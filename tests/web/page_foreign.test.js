// The page among other scripts: a page translator or an extension that rewrites the grid's text,
// and events that only call themselves key events, must neither end the run nor leave the grid
// showing anything but the program's screen.
const { test, expect } = require('@playwright/test');
const { keysToScript, pressKeys } = require('./key_steps');
const { expectNativeScreen, openPage } = require('./page_screen');

const before = '{Enter}A{Enter}40{Enter}';
const after = '7.4{Enter}1';

test('the page asks translators to leave it as it is', async ({ page }) => {
  await openPage(page);
  const asked = await page.evaluate(() => ({
    page: document.documentElement.translate,
    grid: document.getElementById('screen').translate,
    chromium: document.querySelector('meta[name="google"]')?.content,
  }));
  expect(asked).toEqual({ page: false, grid: false, chromium: 'notranslate' });
});

// Each rewrites every row of the grid in the page, as a translator does.
const rewrites = [
  [
    'each text node wrapped in font elements holding its translation, as Chromium translates',
    () => {
      const walker = document.createTreeWalker(document.getElementById('screen'), 4);
      const nodes = [];
      for (let node = walker.nextNode(); node; node = walker.nextNode()) nodes.push(node);
      for (const node of nodes) {
        const outer = document.createElement('font');
        const inner = document.createElement('font');
        outer.style.verticalAlign = 'inherit';
        inner.style.verticalAlign = 'inherit';
        inner.textContent = node.data.replace(/[A-Za-z]+/g, (word) => `[${word.toLowerCase()}]`);
        outer.append(inner);
        node.replaceWith(outer);
      }
    },
  ],
  [
    'each text node given its translation in place',
    () => {
      const walker = document.createTreeWalker(document.getElementById('screen'), 4);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        node.data = node.data.replace(/information/g, 'Informationen');
      }
    },
  ],
  [
    "each row's runs replaced by one text node",
    () => {
      for (const row of document.querySelectorAll('#screen > .row')) {
        row.textContent = row.textContent.toLowerCase();
      }
    },
  ],
  [
    'each row replaced by a translated copy',
    () => {
      for (const row of document.querySelectorAll('#screen > .row')) {
        const copy = row.cloneNode(true);
        copy.textContent = row.textContent.replace(/Enter/g, 'Geben Sie');
        row.replaceWith(copy);
      }
    },
  ],
];
for (const [name, rewrite] of rewrites) {
  test(`a translator's rewrite of the grid is undone: ${name}`, async ({ page }) => {
    await openPage(page);
    await pressKeys(page, before);
    await expectNativeScreen(page, keysToScript(before), 'before the rewrite');
    await page.evaluate(rewrite);
    await expectNativeScreen(page, keysToScript(before), 'the screen again after the rewrite');
    await pressKeys(page, after);
    await expectNativeScreen(page, keysToScript(before + after), 'the keys typed after it');
  });
}

// Each dispatches an event that the page cannot read as a key, or a fault of a script that is
// not the page's.
const events = [
  ['an Event named keydown', () => window.dispatchEvent(new Event('keydown'))],
  [
    'an Event named keydown at the focused text field',
    () =>
      document
        .getElementById('keyboard')
        .dispatchEvent(new Event('keydown', { bubbles: true })),
  ],
  [
    'an Event named keydown that claims a key and a code',
    () => {
      const event = new Event('keydown');
      event.key = 'q';
      event.code = 'KeyQ';
      document.dispatchEvent(event);
    },
  ],
  [
    'a CustomEvent named keydown',
    () => window.dispatchEvent(new CustomEvent('keydown', { detail: { key: 'q' } })),
  ],
  ['a KeyboardEvent that names no key', () => window.dispatchEvent(new KeyboardEvent('keydown'))],
  ['an Event named paste, with no clipboard', () => window.dispatchEvent(new Event('paste'))],
  [
    "an error in an extension's script",
    () =>
      window.dispatchEvent(
        new ErrorEvent('error', {
          message: 'TypeError: x is undefined',
          filename: 'chrome-extension://abcdefghijklmnop/content.js',
        }),
      ),
  ],
];
for (const [name, send] of events) {
  test(`the run goes on after ${name}`, async ({ page }) => {
    await openPage(page);
    await pressKeys(page, before);
    await expectNativeScreen(page, keysToScript(before), 'before the event');
    await page.evaluate(send);
    await pressKeys(page, after);
    await expectNativeScreen(page, keysToScript(before + after), 'the keys typed after it');
    await expect(page.locator('#ending')).not.toBeVisible();
  });
}
