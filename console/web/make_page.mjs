// Makes the one-file web page: the markup of page.html with page.css as its style, after the
// colour rules made from the one palette, and, as its one script, page.js, the program's loader and the program's WebAssembly in base64. The page's
// Content-Security-Policy names the hashes of exactly that style and that script, so that nothing
// else can run or be styled, and allows pictures only from data: addresses (the cursor's, inside
// the style), so that nothing can be fetched.
//
// Usage: node make_page.mjs <folder of page.html> <program .js> <program .wasm> <output .html>
import {createHash} from 'node:crypto';
import {readFileSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {readPalette} from './palette.cjs';

const [pageFolder, programScript, programWasm, output] = process.argv.slice(2);
const read = (path) => readFileSync(path, 'utf8');

// The 16 PC colours (console/palette.txt): the style names them --pc0 to --pc15, and the
// classes f0 to f15 (the character) and b0 to b7 (the cell) give them.
const palette = readPalette();
const colourRules = [
  `:root { ${palette.map((colour, n) => `--pc${n}: ${colour};`).join(' ')} }\n`,
  ...palette.map((_, n) => `.f${n} { color: var(--pc${n}); }\n`),
  ...palette.slice(0, 8).map((_, n) => `.b${n} { background-color: var(--pc${n}); }\n`),
].join('');

// 1x1 GIFs of a two-entry palette (the colour, and a transparent entry): the blinking one shows
// the colour and then nothing, each for `delay` hundredths of a second, for ever; the still one
// shows the colour, one frame and no more.
function pixelPictures(colour, delay) {
  const [r, g, b] = [1, 3, 5].map((i) => parseInt(colour.slice(i, i + 2), 16));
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
// The pictures as custom properties of the page, --blinking-cursor-N and --still-cursor-N, one
// pair for each PC colour; the style's rules show them on the cursor, by its colour class and its
// class `still`, which the script sets once the cursor has stopped blinking.
const pictureUrl = (gif) => `url(data:image/gif;base64,${gif.toString('base64')})`;
const cursorPictures = [
  `:root { ${palette.map((colour, n) => {
    const {blinking, still} = pixelPictures(colour, 53);
    return `--blinking-cursor-${n}: ${pictureUrl(blinking)}; --still-cursor-${n}: ${pictureUrl(still)};`;
  }).join(' ')} }\n`,
  ...palette.map((_, n) => `#cursor.f${n} { background-image: var(--blinking-cursor-${n}); }\n`),
  ...palette.map((_, n) => `#cursor.still.f${n} { background-image: var(--still-cursor-${n}); }\n`),
].join('');

const style = colourRules + read(join(pageFolder, 'page.css')) + cursorPictures;
const script = [
  read(join(pageFolder, 'page.js')),
  read(programScript),
  `zandiroStart(createZandiro, "${readFileSync(programWasm).toString('base64')}");\n`,
].join('\n');
if (/<\/(script|style)/i.test(script + style)) {
  throw new Error('the script or the style would end its element early');
}

const hash = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
const policy = [
  "default-src 'none'",
  `script-src ${hash(script)} 'wasm-unsafe-eval'`,
  `style-src ${hash(style)}`,
  'img-src data:',  // the cursor's pictures, which are part of the style
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');

const filled = {csp: policy, style, script};
const page = read(join(pageFolder, 'page.html')).replace(/\{\{(\w+)\}\}/g, (_, name) => {
  if (!(name in filled)) throw new Error(`page.html names an unknown part {{${name}}}`);
  return filled[name];
});
writeFileSync(output, page);
