// The scripted sessions whose screens every browser engine must show as the native program does:
// each session's stages of keys, typed one stage at a time, with the screen compared after each.
// The Chromium tests (screens.test.js) and the WebDriver runner for Firefox and WebKit
// (webdriver/screens.js) type the same list.
const values = (pco2, ph, na, cl, hco3) => `${[pco2, ph, na, cl, hco3].join('{Enter}')}{Enter}`;
const toEntry = '{Enter}A{Enter}';

const sessions = [
  { name: 'the title screen', stages: [''] },
  { name: 'the menu and its re-prompt', stages: ['{Enter}', 'X{Enter}', 'DA{Enter}', '{Enter}'] },
  { name: 'a function key ends the title wait and is consumed', stages: ['{F1}', 'q'] },
  { name: 'A at the title does not answer the menu', stages: ['A', 'Quit{Enter}'] },
  {
    name: 'value entry corrected with Backspace, Left and Esc',
    stages: [
      toEntry,
      '4X{Backspace}0{Enter}',
      '7.44{ArrowLeft}{ArrowLeft}3{Enter}',
      '999{Escape}140{Escape}{Escape}141{Backspace}0{Enter}',
      '104{Enter}24{Enter}',
    ],
  },
  {
    name: 'an N pass goes on below the confirmation prompt',
    stages: [toEntry + values(40, 7.4, 145, 100, 28) + 'N{Enter}', values(40, 7.4, 145, 100, 28)],
  },
  { name: 'Q at the menu', stages: ['{Enter}', 'q{Enter}'] },
  { name: 'Q at the confirmation', stages: [toEntry + values(40, 7.4, 140, 104, 24), 'Q{Enter}'] },
  { name: 'Ctrl+C at the title', stages: ['', '{Control+c}'] },
  { name: 'Ctrl+C at the menu prompt', stages: ['{Enter}X', '{Control+c}'] },
  { name: 'Ctrl+C in a partly typed value', stages: [toEntry + '7.3', '{Control+c}'] },
  {
    name: 'Ctrl+Pause at the differential key wait',
    stages: ['{Enter}D{Enter}RA{Enter}', '{Control+Pause}'],
  },
  { name: 'fatal error 6: a value too large for a 32-bit float', stages: [toEntry, '1E39{Enter}'] },
];

// Every kind of report, with the menu printed below it.
const reports = [
  ['respiratory acidosis', values(50, '7.30', 140, 101, 30)],
  ['metabolic acidosis', values(30, '7.30', 140, 100, 15)],
  ['respiratory alkalosis', values(30, '7.50', 140, 100, 24)],
  ['metabolic alkalosis', values(45, '7.50', 140, 100, 40)],
  ['no evidence of a disorder, high anion gap', values(40, '7.40', 145, 100, 28)],
  ['no evidence of a disorder, low anion gap', values(40, '7.40', 140, 110, 28)],
  ['data mismatch', values(40, '7.40', 140, 100, 20)],
  ['acidemia that matches no pattern', values(40, '7.30', 140, 100, 30)],
  ['pH 7.39, stored below the acidemia limit', values(50, '7.39', 140, 101, 30)],
  ['pH 7.41, stored below the alkalemia limit', values(30, '7.41', 140, 100, 24)],
  [
    'values whose digits test the number format',
    values('46.123456789', '7.3', '1.4E2', '99.95', '-1E-3'),
  ],
];
for (const [name, typed] of reports) {
  sessions.push({ name: `report: ${name}`, stages: [toEntry + typed, 'Y{Enter}'] });
}
sessions.push(
  {
    name: 'report: mixed acidosis, its differential and the menu below it',
    stages: [
      toEntry + values(60, '7.20', 140, 100, 20),
      'y{Enter}',
      'D{Enter}',
      'MAI{Enter}',
      '{Enter}',
    ],
  },
  {
    name: 'report: mixed alkalosis, the differential declined',
    stages: [toEntry + values(30, '7.55', 140, 100, 40), '{Enter}', '{Enter}'],
  },
);

// The differential diagnosis list of each code, in its colours.
for (const code of ['MA', 'MAI', 'MAK', 'RA', 'RAK']) {
  sessions.push({
    name: `differential list ${code}`,
    stages: ['{Enter}D{Enter}', `${code}{Enter}`, '{Enter}'],
  });
}
sessions.push({ name: 'differential: an unknown code', stages: ['{Enter}D{Enter}XY{Enter}'] });

module.exports = { sessions };
