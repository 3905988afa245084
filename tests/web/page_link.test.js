// A case in the page's link: the five values of a fragment typed as a user types them, leaving the
// run at the confirmation question with the native program's screen for the same keys; and a
// link that is not such a case typing nothing, the page saying beside the screen why.
const { test, expect } = require('@playwright/test');
const { keysToScript, pressKeys } = require('./key_steps');
const { expectNativeScreen, pageUrl } = require('./page_screen');

const toEntry = '{Enter}A{Enter}';

// Fragments, and the values each types in the order the value entry asks for them.
const typed = [
  [
    'in the entry order',
    'pco2=40&ph=7.40&na=140&cl=100&hco3=24',
    ['40', '7.40', '140', '100', '24'],
  ],
  [
    'in another order and case',
    'HCO3=24&Cl=100&pH=7.35&NA=138&PCO2=45',
    ['45', '7.35', '138', '100', '24'],
  ],
  [
    'signs, a lone point, exponents of E and D',
    'pco2=+4.5E1&ph=7.&na=1.4d2&cl=-.5&hco3=2400e-2',
    ['+4.5E1', '7.', '1.4d2', '-.5', '2400e-2'],
  ],
  [
    '18 digits, a percent-escaped sign',
    'pco2=123456789.012345678&ph=%2B7.4&na=140&cl=100&hco3=24',
    ['123456789.012345678', '+7.4', '140', '100', '24'],
  ],
];
for (const [name, fragment, values] of typed) {
  test(`a case in the link is typed to the confirmation question: ${name}`, async ({ page }) => {
    const requests = [];
    page.on('request', (request) => requests.push(request.url()));
    await page.addInitScript(() => {
      window.historyAtLoad = history.length;
    });
    await page.goto(`${pageUrl}#${fragment}`);
    const keys = toEntry + values.map((value) => `${value}{Enter}`).join('');
    await expectNativeScreen(page, keysToScript(keys), 'the confirmation question');
    await expect(page.locator('#refused')).toBeHidden();
    // The user answers: the run goes on from the five values typed.
    await pressKeys(page, 'Y{Enter}');
    await expectNativeScreen(page, keysToScript(`${keys}Y{Enter}`), 'the report');
    // The fragment went into no request, and the page left the address and the history alone.
    expect(requests).toEqual([pageUrl]);
    const kept = await page.evaluate(() => [location.hash, history.length - window.historyAtLoad]);
    expect(kept).toEqual([`#${fragment}`, 0]);
  });
}

// Links that type nothing, and what the page then says.
const not = "The link's case was not typed: ";
const refusedLinks = [
  [
    'a comma for the point',
    'pco2=40&ph=7,40&na=140&cl=100&hco3=24',
    'pH "7,40" is not a plain decimal number the program reads as written.',
  ],
  [
    'a radix number, whose & ends the value',
    'pco2=40&ph=7.4&na=&H8C&cl=100&hco3=24',
    'Na "" is not a plain decimal number the program reads as written.',
  ],
  [
    'a radix number, escaped',
    'pco2=40&ph=7.4&na=%26H8C&cl=100&hco3=24',
    'Na "&H8C" is not a plain decimal number the program reads as written.',
  ],
  [
    'letters',
    'pco2=forty&ph=7.4&na=140&cl=100&hco3=24',
    'pCO2 "forty" is not a plain decimal number the program reads as written.',
  ],
  [
    'an empty value',
    'pco2=40&ph=7.4&na=140&cl=&hco3=24',
    'Cl "" is not a plain decimal number the program reads as written.',
  ],
  [
    'a blank in the value',
    'pco2=40&ph=7.4&na=140&cl=100&hco3=%2024',
    'HCO3 " 24" is not a plain decimal number the program reads as written.',
  ],
  [
    'two points',
    'pco2=40&ph=7.4.1&na=140&cl=100&hco3=24',
    'pH "7.4.1" is not a plain decimal number the program reads as written.',
  ],
  [
    'an exponent without digits',
    'pco2=4E&ph=7.4&na=140&cl=100&hco3=24',
    'pCO2 "4E" is not a plain decimal number the program reads as written.',
  ],
  [
    '19 digits, which read as 0',
    'pco2=1234567890123456789&ph=7.4&na=140&cl=100&hco3=24',
    'pCO2 "1234567890123456789" is not a plain decimal number the program reads as written.',
  ],
  [
    'an exponent past 324',
    'pco2=40&ph=7.4&na=1E325&cl=100&hco3=24',
    'Na "1E325" is not a plain decimal number the program reads as written.',
  ],
  [
    'an exponent past 306 less the fraction',
    'pco2=40&ph=7.4&na=140&cl=1.5E-306&hco3=24',
    'Cl "1.5E-306" is not a plain decimal number the program reads as written.',
  ],
  [
    'too large for a 32-bit float',
    'pco2=40&ph=7.4&na=140&cl=100&hco3=1E39',
    'HCO3 "1E39" is too large for the program to keep.',
  ],
  ['a missing value', 'pco2=40&ph=7.4&na=140&cl=100', 'it gives no HCO3.'],
  [
    'a repeated value',
    'pco2=40&ph=7.4&PH=7.3&na=140&cl=100&hco3=24',
    'it gives pH more than once.',
  ],
  [
    'another name',
    'pco2=40&ph=7.4&na=140&cl=100&hco3=24&k=4',
    '"k=4" is none of pco2, ph, na, cl and hco3 given a value.',
  ],
  [
    'a name without a value',
    'pco2=40&ph&na=140&cl=100&hco3=24',
    '"ph" is none of pco2, ph, na, cl and hco3 given a value.',
  ],
  ['a broken escape', 'pco2=40&ph=7.4&na=14%G0&cl=100&hco3=24', 'the value of Na is not readable.'],
];
for (const [name, fragment, reason] of refusedLinks) {
  test(`a link that is no case types nothing and says why: ${name}`, async ({ page }) => {
    await page.goto(`${pageUrl}#${fragment}`);
    await expectNativeScreen(page, '', 'the title');
    await expect(page.locator('#refused')).toBeVisible();
    await expect(page.getByRole('alert')).toHaveText(not + reason);
    // Nothing waits to be typed: the next key is the user's, and only it acts.
    await pressKeys(page, '{Enter}');
    await expectNativeScreen(page, '\r', 'the menu');
    // Starting again leaves the reason behind.
    await pressKeys(page, 'Q{Enter}');
    await page.getByRole('button', { name: /start again/i }).click();
    await expectNativeScreen(page, '', 'the title of the new run');
    await expect(page.locator('#refused')).toBeHidden();
  });
}

test('a page opened without a fragment, or with an empty one, says nothing', async ({ page }) => {
  for (const address of [pageUrl, `${pageUrl}#`]) {
    await page.goto(address);
    await expectNativeScreen(page, '', 'the title');
    await expect(page.locator('#refused')).toBeHidden();
  }
});
