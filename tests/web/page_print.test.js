// The page printed: Chromium's print to PDF, read back as text (poppler's pdftotext), holds the
// screen whole on one portrait page of A4 or Letter, every row as the screen shows it and nothing
// else of the page; each colour of the text is printed in a shade that reads on white paper; and
// Ctrl+P is left to the browser, which prints.
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { test, expect } = require('@playwright/test');
const { keysToScript, pressKeys } = require('./key_steps');
const { nativeScreen } = require('./native_screens');
const { expectNativeScreen, openPage } = require('./page_screen');

// The lines of a text with the blank lines left out and the indent they share taken off.
function unindented(lines) {
  const written = lines.map((line) => line.trimEnd()).filter((line) => line !== '');
  const indent = Math.min(...written.map((line) => line.length - line.trimStart().length));
  return written.map((line) => line.slice(indent));
}

// The page printed to PDF on paper of this format, as pdftotext lays its text out in columns of
// the printed characters' width, and the number of pages.
async function printed(page, format) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zandiro-print-'));
  try {
    await page.emulateMedia({ media: 'print' });
    const cellWidth = await page.evaluate(() => {
      const range = document.createRange();
      range.selectNodeContents(document.querySelector('#screen > .row'));
      return range.getBoundingClientRect().width / 80;
    });
    await page.emulateMedia({ media: null });
    const pdf = path.join(folder, 'page.pdf');
    await page.pdf({ path: pdf, format });
    const info = execFileSync('pdfinfo', [pdf]).toString();
    const size = info.match(/Page size:\s+([\d.]+) x ([\d.]+)/);
    return {
      pages: Number(info.match(/Pages:\s+(\d+)/)[1]),
      upright: Number(size[2]) > Number(size[1]),
      // 72 points to an inch of 96 CSS pixels.
      text: execFileSync('pdftotext', ['-fixed', String(cellWidth * 0.75), pdf, '-']).toString(),
    };
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

const toEntry = '{Enter}A{Enter}';
const screens = [
  ['a report', `${toEntry}30{Enter}7.30{Enter}140{Enter}100{Enter}15{Enter}Y{Enter}`],
  ['a list of causes', '{Enter}D{Enter}MAI{Enter}'],
  ['the last screen once the program has ended', '{Enter}Q{Enter}'],
];
for (const [name, keys] of screens) {
  for (const format of ['A4', 'Letter']) {
    test(`${name} prints whole on one upright ${format} page`, async ({ page }) => {
      await openPage(page);
      await pressKeys(page, keys);
      await expectNativeScreen(page, keysToScript(keys), name);
      const paper = await printed(page, format);
      expect(paper.pages, 'pages').toBe(1);
      expect(paper.upright, 'portrait').toBe(true);
      const rows = nativeScreen(keysToScript(keys)).rows.map((row) => row.split('|')[0]);
      expect(unindented(paper.text.split(/\r?\n|\f/))).toEqual(unindented(rows));
    });
  }
}

// Each colour of the text as printed, against white paper, and each colour of a cell against the
// black text printed on it.
function printedColours() {
  const probe = document.createElement('span');
  document.body.append(probe);
  const colour = (name, property) => {
    probe.className = name;
    return getComputedStyle(probe)[property];
  };
  const result = {
    text: [...Array(16).keys()].map((n) => colour(`f${n}`, 'color')),
    cells: [...Array(8).keys()].map((n) => colour(`b${n}`, 'backgroundColor')),
  };
  probe.remove();
  return result;
}
function luminance(colour) {
  const [r, g, b] = colour.match(/[\d.]+/g).slice(0, 3).map((v) => {
    const c = Number(v) / 255;
    return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}
const onWhite = (colour) => 1.05 / (luminance(colour) + 0.05);

test('every colour of the text prints in a shade that reads on white paper', async ({ page }) => {
  await openPage(page);
  await page.emulateMedia({ media: 'print' });
  const { text, cells } = await page.evaluate(printedColours);
  for (const [n, colour] of text.entries()) {
    expect(onWhite(colour), `text colour ${n}: ${colour}`).toBeGreaterThanOrEqual(7);
  }
  // The hues stay: no two colours of the text but light grey, white and black print alike.
  const hued = text.filter((_, n) => ![0, 7, 15].includes(n));
  expect(new Set(hued).size).toBe(hued.length);
  expect(cells[0], 'the black of the cells is the paper').toBe('rgba(0, 0, 0, 0)');
  const underBlack = (colour) => (luminance(colour) + 0.05) / 0.05;
  for (const [n, colour] of cells.slice(1).entries()) {
    expect(underBlack(colour), `cell colour ${n + 1}: ${colour}`).toBeGreaterThanOrEqual(7);
  }
});

test('Ctrl+P is left to the browser, to print', async ({ page }) => {
  await openPage(page);
  await page.evaluate(() => {
    window.printKey = null;
    document.addEventListener('keydown', (event) => {
      window.printKey = event.defaultPrevented ? 'taken by the page' : 'left to the browser';
    });
  });
  await page.keyboard.press('Control+p');
  expect(await page.evaluate(() => window.printKey)).toBe('left to the browser');
  await expectNativeScreen(page, '', 'the title, no key typed');
});
