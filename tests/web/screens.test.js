// The page screen for screen against the native program: each session types its keys into the
// page with real key events, one stage at a time, and after each stage the page's grid (text,
// colours, cursor, end) must equal the native screen player's screen for all the keys so far.
const { test } = require('@playwright/test');
const { keysToScript, pressKeys } = require('./key_steps');
const { expectNativeScreen, openPage } = require('./page_screen');
const { sessions } = require('./screen_sessions');

for (const session of sessions) {
  test(session.name, async ({ page }) => {
    await openPage(page);
    let script = '';
    for (const [i, keys] of session.stages.entries()) {
      await pressKeys(page, keys);
      script += keysToScript(keys);
      await expectNativeScreen(page, script, `${session.name}, after stage ${i + 1}: ${keys}`);
    }
  });
}
