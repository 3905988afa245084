// The page for a screen reader, as Chromium's accessibility tree gives it: a heading, the screen
// as an application that takes the keys, the grid's rows hidden, and a polite live region that
// tells, at each wait for a key, the rows that changed (the report once it is shown, the prompt
// waited at, not each character typed) and how the run ended; and axe-core finds no fault.
const fs = require('node:fs');
const { test, expect } = require('@playwright/test');
const { keysToScript, pressKeys } = require('./key_steps');
const { nativeScreen } = require('./native_screens');
const { expectNativeScreen, openPage } = require('./page_screen');

// The text of each element of the live region, as the accessibility tree names it.
async function liveRegion(page) {
  const devtools = await page.context().newCDPSession(page);
  const { nodes } = await devtools.send('Accessibility.getFullAXTree');
  await devtools.detach();
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const live = nodes.filter((node) =>
    (node.properties || []).some((p) => p.name === 'live' && p.value.value === 'polite'),
  );
  expect(live.length, 'one polite live region').toBe(1);
  const lines = [];
  const walk = (node) => {
    if (node.role?.value === 'StaticText' && !node.ignored) lines.push(node.name.value);
    for (const child of node.childIds || []) walk(byId.get(child));
  };
  walk(live[0]);
  return lines;
}

// The non-blank rows of the native screen after these keys, as text is read: the blanks at either
// end left out, and a run of them inside read as one.
const rowsOf = (keys) =>
  nativeScreen(keysToScript(keys))
    .rows.map((row) => row.split('|')[0].trim().replace(/ +/g, ' '))
    .filter((row) => row !== '');

const toEntry = '{Enter}A{Enter}';
const values = '30{Enter}7.30{Enter}140{Enter}100{Enter}15{Enter}';

test('after the five values and Y the live region tells the report', async ({ page }) => {
  await openPage(page);
  await pressKeys(page, toEntry + values);
  await expectNativeScreen(page, keysToScript(toEntry + values), 'the confirmation prompt');
  await pressKeys(page, 'Y{Enter}');
  await expectNativeScreen(page, keysToScript(`${toEntry}${values}Y{Enter}`), 'the report');
  const report = rowsOf(`${toEntry}${values}Y{Enter}`);
  expect(report.join('\n')).toContain('METABOLIC ACIDOSIS');
  await expect.poll(() => liveRegion(page)).toEqual(report);
});

// Keys typed one stage at a time, and what the live region then holds.
const told = [
  ['the title', '', rowsOf('')],
  ['the value entry, its prompt last', toEntry, rowsOf(toEntry)],
  ['a character typed: not told again', '4', rowsOf(toEntry)],
  ['Enter: the value as entered, and the next prompt', '0{Enter}', ['pCO2 = 40', 'pH =']],
  ['Esc, which clears the entry: the prompt again', '7.4{Escape}', ['pH =']],
  ['the end: how the run ended', '{Control+c}', ['ZANDIRO was stopped by the break key.']],
];
test('the live region tells the changed rows at each wait, not what is typed', async ({ page }) => {
  await openPage(page);
  let keys = '';
  for (const [name, stage, expected] of told) {
    await pressKeys(page, stage);
    keys += stage;
    await expectNativeScreen(page, keysToScript(keys), name);
    await expect.poll(() => liveRegion(page), { message: name }).toEqual(expected);
  }
});

test('the keys go to an application that has the focus, and the page has a heading', async ({
  page,
}) => {
  await openPage(page);
  const focused = await page.evaluate(() => ({
    role: document.activeElement.getAttribute('role'),
    label: document.activeElement.getAttribute('aria-label'),
  }));
  expect(focused.role).toBe('application');
  expect(focused.label).toMatch(/ZANDIRO/);
  await expect(page.getByRole('heading', { level: 1 })).toHaveText(/ZANDIRO/);
  // The grid's rows are not read as text of their own: only the live region tells them.
  const snapshot = await page.locator('body').ariaSnapshot();
  expect(snapshot.match(/PRESS <ENTER> TO CONTINUE/g) || []).toHaveLength(1);
});

// axe-core, put into the page (past its Content-Security-Policy, which would block the script).
const axeScript = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const screens = [
  ['the title', ''],
  ['a report', `${toEntry}${values}Y{Enter}`],
  ['the end', '{Enter}Q{Enter}'],
];
test.describe('axe-core', () => {
  test.use({ bypassCSP: true });
  for (const [name, keys] of screens) {
    test(`finds no fault on ${name}`, async ({ page }) => {
      await openPage(page);
      await pressKeys(page, keys);
      await expectNativeScreen(page, keysToScript(keys), name);
      await page.addScriptTag({ content: axeScript });
      const violations = await page.evaluate(async () =>
        (await window.axe.run(document)).violations.map((v) => `${v.id}: ${v.nodes.length}`),
      );
      expect(violations).toEqual([]);
    });
  }
});

// Backspace in an entry, with what is typed before it: the live region is not touched (a screen
// reader would read out again whatever it were given), and still holds what the wait before the
// typing told.
const backspaces = [
  ['a character typed and deleted', toEntry, '4', '{Backspace}'],
  ['the entry emptied by two', toEntry, '45', '{Backspace}{Backspace}'],
  ['an empty entry, nothing to delete', toEntry, '', '{Backspace}'],
  ['the next value, below one told', `${toEntry}40{Enter}`, '7.', '{Backspace}'],
];
// The live region is not touched by `key`, typed after `typed` after `before`.
async function expectNothingTold(page, before, typed, key) {
  {
    await openPage(page);
    await pressKeys(page, before);
    await expectNativeScreen(page, keysToScript(before), 'the entry');
    await expect.poll(() => liveRegion(page), { message: 'the entry told' }).not.toEqual([]);
    const told = await liveRegion(page);
    await pressKeys(page, typed);
    await expectNativeScreen(page, keysToScript(before + typed), 'the characters typed');
    await page.evaluate(() => {
      window.spokenChanges = new MutationObserver(() => {});
      window.spokenChanges.observe(document.getElementById('spoken'), {
        childList: true,
        subtree: true,
        characterData: true,
      });
    });
    await pressKeys(page, key);
    await expectNativeScreen(page, keysToScript(before + typed + key), `after ${key}`);
    const changes = await page.evaluate(() => window.spokenChanges.takeRecords().length);
    expect(changes, 'changes to the live region').toBe(0);
    expect(await liveRegion(page)).toEqual(told);
  }
}
for (const [name, before, typed, backspace] of backspaces) {
  test(`Backspace tells the live region nothing new: ${name}`, async ({ page }) => {
    await expectNothingTold(page, before, typed, backspace);
  });
}

// Keys that change nothing on the screen, and Left, which deletes as Backspace does: nothing told.
const ignored = [
  ['End in a partly typed value', `${toEntry}40{Enter}`, '7.4', '{End}'],
  ['Insert in a partly typed value', `${toEntry}40{Enter}`, '7.4', '{Insert}'],
  ['Left on an empty entry', `${toEntry}40{Enter}`, '', '{ArrowLeft}'],
  ['Left deleting a character', `${toEntry}40{Enter}`, '7.4', '{ArrowLeft}'],
  ['End at the menu prompt', '{Enter}', '', '{End}'],
];
for (const [name, before, typed, key] of ignored) {
  test(`a key that changes nothing tells the live region nothing: ${name}`, async ({ page }) => {
    await expectNothingTold(page, before, typed, key);
  });
}

// A second pass of the value entry goes on below the first, and the screen scrolls: the live
// region tells each new line once, never a row that only moved, so never the first pass's values.
const firstPass = '40{Enter}7.40{Enter}145{Enter}100{Enter}28{Enter}';
const secondPass = [
  ['41{Enter}', ['pCO2 = 41', 'pH =']],
  ['7.41{Enter}', ['pH = 7.41', 'NA+ =']],
  ['141{Enter}', ['NA+ = 141', 'CL- =']],
  ['101{Enter}', ['CL- = 101', 'HCO3- =']],
  // The question is asked at row 20, over the second pass's pH, above the last value.
  ['25{Enter}', ['ARE ALL VALUES CORRECT ? TYPE Y/N/Q:', 'HCO3- = 25']],
];
test('a second pass of the value entry tells only its own lines', async ({ page }) => {
  await openPage(page);
  let keys = `${toEntry}${firstPass}N{Enter}`;
  await pressKeys(page, keys);
  await expectNativeScreen(page, keysToScript(keys), 'the second pass');
  await expect.poll(() => liveRegion(page), { message: 'after N' }).toEqual([
    'ARE ALL VALUES CORRECT ? TYPE Y/N/Q: N',
    'pCO2 =',
  ]);
  for (const [typed, expected] of secondPass) {
    await pressKeys(page, typed);
    keys += typed;
    await expectNativeScreen(page, keysToScript(keys), typed);
    await expect.poll(() => liveRegion(page), { message: typed }).toEqual(expected);
  }
});

// The screen's description says how to leave it by the keyboard, and that way works: the focus
// leaves on a second Esc pressed straight after the first, the program takes both as its keys,
// and Tab brings the focus back.
test('Esc twice quickly leaves the screen and Tab comes back to it', async ({ page }) => {
  await openPage(page);
  const frame = page.locator('#frame');
  await expect(frame).toHaveAccessibleDescription(/Esc pressed twice quickly leaves the screen/);
  await expect(frame).toBeFocused();
  await pressKeys(page, `${toEntry}40{Enter}7.4{Escape}`);
  await expect(frame, 'one Esc: the focus stays').toBeFocused();
  await pressKeys(page, '{Escape}');
  await expect(frame, 'a second Esc straight after: the focus leaves').not.toBeFocused();
  await expectNativeScreen(page, keysToScript(`${toEntry}40{Enter}7.4{Escape}{Escape}`), 'Esc');
  await pressKeys(page, '{Tab}');
  await expect(frame, 'Tab: back on the screen').toBeFocused();
  await pressKeys(page, '7.3{Enter}');
  const keys = `${toEntry}40{Enter}7.4{Escape}{Escape}7.3{Enter}`;
  await expectNativeScreen(page, keysToScript(keys), 'the value typed after coming back');
});

// Once the run has ended no key goes to the program: the text cursor is gone and the first Tab
// reaches "Start again".
const endings = [
  ['Q at the menu', '{Enter}Q{Enter}'],
  ['the break key in a partly typed value', `${toEntry}7.3{Control+c}`],
  ['Q at the confirmation', `${toEntry}${firstPass}Q{Enter}`],
];
for (const [name, keys] of endings) {
  test(`after the end the first Tab reaches Start again: ${name}`, async ({ page }) => {
    await openPage(page);
    await pressKeys(page, keys);
    await expectNativeScreen(page, keysToScript(keys), 'the end');
    await expect(page.locator('#cursor')).toBeHidden();
    await pressKeys(page, '{Tab}');
    await expect(page.getByRole('button', { name: 'Start again' })).toBeFocused();
    await page.keyboard.press('Enter');
    await expectNativeScreen(page, '', 'the title of a fresh run');
  });
}
