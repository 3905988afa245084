// The page's screen in Playwright: read as screen_reading.js reads it, and awaited until it equals
// the native program's screen for the same keys.
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { expect } = require('@playwright/test');
const { nativeScreen } = require('./native_screens');
const { palette, readScreenInPage, screenOfReading } = require('./screen_reading');

const pageFile =
  process.env.ZANDIRO_WEB_PAGE || path.resolve(__dirname, '../../build/web/zandiro.html');
const pageUrl = pathToFileURL(pageFile).href;

async function pageScreen(page) {
  return screenOfReading(await page.evaluate(readScreenInPage, palette));
}

// Waits until the page shows the screen that the native program shows after the same keys; on
// a timeout the failure prints the two screens' differences row by row. Returns that screen.
async function expectNativeScreen(page, script, message) {
  const expected = nativeScreen(script);
  await expect.poll(() => pageScreen(page), { message }).toEqual(expected);
  return expected;
}

// Opens the page from its file:// address and waits for the title, as a user does before typing.
async function openPage(page) {
  await page.goto(pageUrl);
  await expectNativeScreen(page, '', 'the title screen once the page has loaded');
}

module.exports = { pageFile, pageUrl, pageScreen, expectNativeScreen, openPage };
