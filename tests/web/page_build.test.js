// The page's build from a checkout whose text files have CR LF line ends, as Git may give them on
// Windows: the page built from such copies of the sources, with the same program, must run.
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { test, expect } = require('@playwright/test');
const { expectNativeScreen, pageFile } = require('./page_screen');

const repository = path.resolve(__dirname, '../..');
const programScript =
  process.env.ZANDIRO_WEB_PROGRAM || path.join(path.dirname(pageFile), 'app', 'zandiro.js');

test('a page built from sources with CR LF line ends runs', async ({ page }) => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zandiro-crlf-'));
  try {
    // Every file the page is made from, as the page's build lists them, where they lie in the
    // checkout.
    const sources = execFileSync('node', [
      path.join(repository, 'hosts/web/make_page.mjs'),
      '--inputs',
      path.join(repository, 'hosts/web'),
    ])
      .toString()
      .trim()
      .split('\n')
      .map((input) => path.relative(repository, input));
    expect(sources).toEqual(
      expect.arrayContaining([
        'hosts/web/page.html',
        'hosts/web/script/run.js',
        'console/palette.txt',
        'console/program_end.h',
      ]),
    );
    for (const source of sources) {
      const text = fs.readFileSync(path.join(repository, source), 'utf8');
      const copy = path.join(folder, source);
      fs.mkdirSync(path.dirname(copy), { recursive: true });
      fs.writeFileSync(copy, text.replace(/\r?\n/g, '\r\n'));
    }
    expect(fs.readFileSync(path.join(folder, 'hosts/web/script/run.js'), 'utf8')).toContain('\r\n');
    const built = path.join(folder, 'zandiro.html');
    execFileSync('node', [
      path.join(folder, 'hosts/web/make_page.mjs'),
      path.join(folder, 'hosts/web'),
      programScript,
      programScript.replace(/\.js$/, '.wasm'),
      built,
    ]);
    await page.goto(pathToFileURL(built).href);
    await expectNativeScreen(page, '', 'the title of the page built from CR LF sources');
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
});
