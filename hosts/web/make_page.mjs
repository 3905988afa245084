// Makes the one-file web page: the markup of page.html with page.css as its style, after the
// colour rules made from the one palette, and, as its one script, the modules of script/ packed
// into one with the two that the build makes (the numbers of the wire between the web host and
// the page, and the text of each ending), the program's loader, the program's WebAssembly in
// base64 and the cursor's pictures. The page's Content-Security-Policy names the hashes of
// exactly that style and that script, so that nothing else can run or be styled, and allows
// pictures only from data: addresses (the cursor's, inside the script), so that nothing can be
// fetched.
//
// Usage: node make_page.mjs <folder of page.html> <program .js> <program .wasm> <output .html>
//            [<depfile>]
// With a depfile, writes there, as make has it, every file the page is made from (this script
// and its helpers included), so that the build makes the page again when any of them changes.
//        node make_page.mjs --inputs <folder of page.html>
// Prints those files, one a line, and makes nothing.
import {createHash} from 'node:crypto';
import {readFileSync, readdirSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

// The helpers are CommonJS, which the browser tests share; what they load stays listed in the
// require cache, which gives the page's inputs that this script runs.
const require = createRequire(import.meta.url);
const {channelsOf, paletteFile, readPalette} = require('./palette.cjs');
const {packScript} = require('./pack_script.cjs');
const {endingsModule, wireModule} = require('./page_constants.cjs');

const inputsMode = process.argv[2] === '--inputs';
const [pageFolder, programScript, programWasm, output, depfile] =
    inputsMode ? [process.argv[3]] : process.argv.slice(2);
// Every file the page is made from.
const inputs = new Set([fileURLToPath(import.meta.url), ...Object.keys(require.cache)]);
inputs.add(paletteFile);
// Each text is read with its line ends as LF alone: a browser reads CR LF and a lone CR in the page
// as LF before it hashes the script and the style, so the hashes below must be of those texts,
// whatever line ends the checkout gave the sources.
const read = (path) => {
  inputs.add(resolve(path));
  return readFileSync(path, 'utf8').replace(/\r\n?/g, '\n');
};

// The 16 PC colours (console/palette.txt): the style names them --pc0 to --pc15, and the
// classes f0 to f15 (the character) and b0 to b7 (the cell) give them.
const palette = readPalette();
const hex = (channels) =>
  `#${channels.map((c) => Math.round(c).toString(16).padStart(2, '0')).join('')}`;

// On paper, dark on white: the black of the cells is the paper, and each colour of the text a shade
// that reads on white (a contrast of at least 7:1), its hue kept: the colour darkened until it
// does. Light grey and white, the screen's plain and bright text, print black. The other colours
// of the cells print as light tints of themselves, under dark text.
const lightGrey = 7;
const white = 15;
function luminance(channels) {
  const [r, g, b] = channels.map((c) => {
    const v = c / 255;
    return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}
function printedText(colour, n) {
  if (n === lightGrey || n === white) return '#000000';
  let channels = channelsOf(colour);
  while (1.05 / (luminance(channels) + 0.05) < 7) channels = channels.map((c) => c * 0.98);
  return hex(channels);
}
const printedCell = (colour) => hex(channelsOf(colour).map((c) => 255 - 0.2 * (255 - c)));

const colourRules = [
  `:root { ${palette.map((colour, n) => `--pc${n}: ${colour};`).join(' ')} }\n`,
  ...palette.map((_, n) => `.f${n} { color: var(--pc${n}); }\n`),
  ...palette.slice(0, 8).map((_, n) => `.b${n} { background-color: var(--pc${n}); }\n`),
  '@media print {\n',
  ...palette.map((colour, n) => `  .f${n} { color: ${printedText(colour, n)}; }\n`),
  '  .b0 { background-color: transparent; }\n',
  ...palette.slice(1, 8).map((colour, n) =>
    `  .b${n + 1} { background-color: ${printedCell(colour)}; print-color-adjust: exact; }\n`),
  '}\n',
].join('');

// 1x1 GIFs of a two-entry palette (the colour, and a transparent entry): the blinking one shows
// the colour and then nothing, each for `delay` hundredths of a second, for ever; the still one
// shows the colour, one frame and no more.
function pixelPictures(colour, delay) {
  const [r, g, b] = channelsOf(colour);
  const frame = (transparent, lzwData, hundredths) => [
    0x21, 0xf9, 4, transparent ? 0x09 : 0x08, hundredths & 0xff, hundredths >> 8, 1, 0,  // timing, disposal
    0x2c, 0, 0, 0, 0, 1, 0, 1, 0, 0,  // the frame covers the one pixel
    2, 2, ...lzwData, 0,  // LZW codes of 3 bits: clear, the pixel's index, end
  ];
  const header = [...Buffer.from('GIF89a'), 1, 0, 1, 0, 0x80, 0, 0, r, g, b, 0, 0, 0];
  const shown = [0x44, 0x01];  // index 0: the colour
  const blank = [0x4c, 0x01];  // index 1: transparent
  return {
    blinking: Buffer.from([
      ...header,
      0x21, 0xff, 11, ...Buffer.from('NETSCAPE2.0'), 3, 1, 0, 0, 0,  // loop for ever
      ...frame(false, shown, delay), ...frame(true, blank, delay), 0x3b,
    ]),
    still: Buffer.from([...header, ...frame(false, shown, 0), 0x3b]),
  };
}
// The cursor of each colour, as data: addresses: blinking as the PC's does (on for 0.53 s, off for
// 0.53 s), and standing still, which the script shows once ten seconds have passed without a key.
const dataAddress = (gif) => `data:image/gif;base64,${gif.toString('base64')}`;
const cursorPictures = palette.map((colour) => {
  const {blinking, still} = pixelPictures(colour, 53);
  return {blinking: dataAddress(blinking), still: dataAddress(still)};
});

// The page's own script: the modules of script/, and the two the build makes.
const scriptFolder = join(pageFolder, 'script');
const modules = {wire: wireModule(pageFolder, read), endings: endingsModule(pageFolder, read)};
for (const file of readdirSync(scriptFolder).filter((name) => name.endsWith('.js')).sort()) {
  const name = file.slice(0, -'.js'.length);
  if (name in modules) throw new Error(`script/${file}: the build makes ${file}`);
  modules[name] = read(join(scriptFolder, file));
}
const pageScript = [
  "// The page's script, packed from the modules of hosts/web/script/ by make_page.mjs.",
  "'use strict';",
  '',
  '// Called once the program\'s script has loaded, with its factory, its WebAssembly (base64) and',
  "// the cursor's pictures.",
  `var zandiroStart = ${packScript(modules, 'run', 'start')};`,
  '',
].join('\n');
// What the page asks of a web server that serves it as the site folder (make_site.mjs): a plain
// script after the modules.
const siteScript = read(join(pageFolder, 'site.js'));
const style = colourRules + read(join(pageFolder, 'page.css'));
const markup = read(join(pageFolder, 'page.html'));

if (inputsMode) {
  for (const input of [...inputs].sort()) console.log(input);
  process.exit(0);
}

const script = [
  pageScript,
  siteScript,
  read(programScript),
  `zandiroStart(createZandiro, "${readFileSync(programWasm).toString('base64')}", ` +
      `${JSON.stringify(cursorPictures)});\n`,
].join('\n');
if (/<\/(script|style)/i.test(script + style)) {
  throw new Error('the script or the style would end its element early');
}

const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
const policy = [
  "default-src 'none'",
  `script-src ${hash(script)} 'wasm-unsafe-eval'`,
  `style-src ${hash(style)}`,
  // The cursor's pictures, which are part of the script; and, served as the site of
  // make_site.mjs (site.js asks for these only over http or https), the icons that the browser
  // takes from its manifest, the manifest and the service worker, all from the page's own origin.
  "img-src data: 'self'",
  "manifest-src 'self'",
  "worker-src 'self'",
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');

const filled = {csp: policy, style, script};
const page = markup.replace(/\{\{(\w+)\}\}/g, (_, name) => {
  if (!(name in filled)) throw new Error(`page.html names an unknown part {{${name}}}`);
  return filled[name];
});
writeFileSync(output, page);

if (depfile) {
  const pageInputs = [...inputs].filter((input) => input !== resolve(programScript)).sort();
  const escaped = (path) => path.replace(/ /g, '\\ ').replace(/\$/g, '$$$$');
  writeFileSync(depfile, `${escaped(resolve(output))}: ${pageInputs.map(escaped).join(' ')}\n`);
}
