// The page screen for screen against the native program in a browser engine other than Chromium,
// driven over the W3C WebDriver protocol: every scripted session of screen_sessions.js, typed with
// real key events one stage at a time, and after each stage the page's grid (text, colours,
// cursor, end), read as the Chromium tests read it, must equal the native screen player's screen
// for all the keys so far. Prints each session, the differences of a screen that differs, and a
// last line that says plainly how the engine did.
//
// Usage: node tests/web/webdriver/screens.js firefox|webkit
// The page and the screen player are those that ZANDIRO_WEB_PAGE and ZANDIRO_SCREEN_PLAYER name
// (tests/web/run-webdriver-tests sets them).
const { isDeepStrictEqual } = require('node:util');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { keyActions, keysToScript } = require('../key_steps');
const { nativeScreen } = require('../native_screens');
const { palette, readScreenInPage, screenOfReading } = require('../screen_reading');
const { sessions } = require('../screen_sessions');
const { startFirefox } = require('./firefox');
const { startWebKit } = require('./webkit');
const { stoppedBy, whenSignalled } = require('./processes');

const repository = path.resolve(__dirname, '../../..');
const engines = {
  firefox: { name: 'Firefox', packages: 'firefox-esr', start: startFirefox },
  webkit: { name: 'WebKit', packages: 'webkit2gtk-driver and xvfb', start: startWebKit },
};
// The Chromium tests' window, and their wait for a screen.
const viewport = { width: 1024, height: 640 };
const screenTimeout = 10_000;

// The differences of two screens, a line each: the rows that differ, the cursor, the end.
function differences(shown, expected) {
  const lines = [];
  for (const key of new Set([...Object.keys(expected), ...Object.keys(shown)])) {
    if (key === 'rows' && Array.isArray(shown.rows)) continue;
    if (!isDeepStrictEqual(shown[key], expected[key])) {
      const [page, native] = [shown[key], expected[key]].map((value) => JSON.stringify(value));
      lines.push(`${key}: page ${page}, native ${native}`);
    }
  }
  if (Array.isArray(shown.rows)) {
    for (let i = 0; i < Math.max(shown.rows.length, expected.rows.length); ++i) {
      if (shown.rows[i] !== expected.rows[i]) {
        lines.push(`row ${i + 1}:`, `  page   ${shown.rows[i]}`, `  native ${expected.rows[i]}`);
      }
    }
  }
  return lines;
}

// Waits until the page shows the native program's screen after the keys of `script`.
async function expectNativeScreen(engine, script, what) {
  const expected = nativeScreen(script);
  const until = Date.now() + screenTimeout;
  for (;;) {
    const shown = screenOfReading(await engine.evaluate(readScreenInPage, palette));
    if (isDeepStrictEqual(shown, expected)) return;
    if (Date.now() > until) {
      const error = new Error(`${what}: the page's screen is not the native one`);
      error.lines = differences(shown, expected);
      throw error;
    }
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
}

async function runSession(engine, pageUrl, session) {
  await engine.open(pageUrl);
  await expectNativeScreen(engine, '', 'the title screen once the page has loaded');
  let script = '';
  for (const [i, keys] of session.stages.entries()) {
    await engine.press(keyActions(keys));
    script += keysToScript(keys);
    await expectNativeScreen(engine, script, `after stage ${i + 1}: ${keys}`);
  }
}

async function main() {
  const name = process.argv[2];
  if (!Object.hasOwn(engines, name)) throw new Error('usage: screens.js firefox|webkit');
  const { name: engineName, packages, start } = engines[name];
  const pageFile =
    process.env.ZANDIRO_WEB_PAGE || path.join(repository, 'build/web/zandiro.html');
  const pageUrl = pathToFileURL(pageFile).href;
  const folder = path.join(repository, 'build/web-tests', name);
  const begun = Date.now();
  const seconds = () => `${((Date.now() - begun) / 1000).toFixed(1)} s`;

  let engine;
  try {
    engine = await start({ folder, viewport });
  } catch (error) {
    console.log(
      `browser tests in ${engineName}: the browser did not start (Debian's ${packages}): ` +
        error.message,
    );
    return 1;
  }
  whenSignalled(async (signal) => {
    await engine.close();
    console.log(`browser tests in ${engineName}: stopped by ${signal}`);
  });
  let differ = 0;
  let broke = 0;
  try {
    console.log(`${engine.version}, ${sessions.length} sessions`);
    for (const session of sessions) {
      const sessionBegun = Date.now();
      try {
        await runSession(engine, pageUrl, session);
        console.log(`  ok   ${session.name} (${Date.now() - sessionBegun} ms)`);
      } catch (error) {
        if (stoppedBy()) break;
        if (error.lines) ++differ;
        else ++broke;
        console.log(`  FAIL ${session.name}: ${error.message}`);
        for (const line of error.lines || []) console.log(`       ${line}`);
      }
    }
  } finally {
    await engine.close();
  }
  // The signal's handler ends the process.
  if (stoppedBy()) return new Promise(() => {});
  const failed = differ + broke;
  console.log(`${engineName}: ${sessions.length - failed} passed, ${failed} failed`);
  const verdict =
    failed === 0
      ? `all ${sessions.length} sessions show the native screens`
      : broke === 0
        ? `${differ} of ${sessions.length} sessions differ from the native screens`
        : `${failed} of ${sessions.length} sessions failed: ${differ} differ from the native ` +
          `screens, ${broke} stopped on an error`;
  console.log(`browser tests in ${engineName}: ${verdict} (${seconds()})`);
  return failed === 0 ? 0 : 1;
}

main().then(
  (status) => process.exit(status),
  (error) => {
    console.log(`browser tests in ${process.argv[2]}: ${error.stack}`);
    process.exit(1);
  },
);
