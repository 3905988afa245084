// Makes the folder that any static web server can serve: the page as index.html, the web app
// manifest that lets a browser install it as an app, its icons (drawn here in the screen's own
// colours) and the service worker that keeps all of them for use offline, with the hash of those
// files written into it.
//
// Usage: node make_site.mjs <page .html> <output folder>
import {createHash} from 'node:crypto';
import {mkdirSync, readFileSync, writeFileSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {deflateSync} from 'node:zlib';
import {channelsOf, readPalette} from './palette.cjs';

const [pageFile, folder] = process.argv.slice(2);
const sources = dirname(fileURLToPath(import.meta.url));
const palette = readPalette();
const black = 0;  // the screen's background
const yellow = 14;  // the title's text

// ---- The icons ----

// A PNG of 8-bit RGB pixels: pixel(x, y) gives each one's palette number.
const crcTable = Array.from({length: 256}, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, body) {
  const typed = Buffer.concat([Buffer.from(type, 'latin1'), body]);
  const length = Buffer.alloc(4);
  length.writeUInt32BE(body.length);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(typed));
  return Buffer.concat([length, typed, crc]);
}
function png(size, pixel) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 2, 0, 0, 0], 8);  // 8 bits a channel, RGB, no interlace
  const raw = Buffer.alloc(size * (1 + 3 * size));
  for (let y = 0; y < size; y++) {
    const line = y * (1 + 3 * size);  // each line starts with filter 0, none
    for (let x = 0; x < size; x++) {
      raw.set(channelsOf(palette[pixel(x, y)]), line + 1 + 3 * x);
    }
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(raw, {level: 9})),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

// The picture: a Z in the title's yellow and, in the next cell, the underline cursor, on the
// screen's black, drawn in square units as a text cell's dots are.
const picture = [
  '#######.........',
  '.....##.........',
  '....##..........',
  '...##...........',
  '..##............',
  '.##.............',
  '##..............',
  '#######.........',
  '................',
  '.........#######',
];
const pictureWidth = picture[0].length;
const pictureHeight = picture.length;

// An icon of `size` pixels with the picture centred at `unit` pixels a dot.
function icon(size, unit) {
  const left = Math.floor((size - unit * pictureWidth) / 2);
  const top = Math.floor((size - unit * pictureHeight) / 2);
  return png(size, (x, y) => {
    const [column, row] = [Math.floor((x - left) / unit), Math.floor((y - top) / unit)];
    return picture[row]?.[column] === '#' ? yellow : black;
  });
}
// For any use the picture spans three quarters of the icon. A maskable icon may be cut to any
// shape down to the circle of 40% of its size about its centre (its safe zone), so the corners of
// the picture stay inside that circle.
const wideUnit = (size) => Math.floor((0.75 * size) / pictureWidth);
const safeUnit = (size) =>
  Math.floor((0.4 * size) / Math.hypot(pictureWidth / 2, pictureHeight / 2));

const icons = [
  {src: 'icon-192.png', size: 192, purpose: 'any', picture: icon(192, wideUnit(192))},
  {src: 'icon-512.png', size: 512, purpose: 'maskable', picture: icon(512, safeUnit(512))},
];

// ---- The manifest ----

const manifest = {
  id: './',
  name: 'ZANDIRO',
  short_name: 'ZANDIRO',
  description: 'An aid to interpreting an arterial blood gas with the serum electrolytes',
  lang: 'en',
  start_url: './',
  scope: './',
  display: 'standalone',
  background_color: palette[black],
  theme_color: palette[black],
  icons: icons.map(({src, size, purpose}) => ({
    src,
    sizes: `${size}x${size}`,
    type: 'image/png',
    purpose,
  })),
};

// ---- The folder ----

const contents = new Map([
  ['index.html', readFileSync(pageFile)],
  ['manifest.webmanifest', Buffer.from(`${JSON.stringify(manifest, null, 2)}\n`)],
  ...icons.map(({src, picture}) => [src, picture]),
]);
// The hash of the site's files, as the worker checks it: SHA-256 over, for each file in order, its
// name, a line end and the SHA-256 of its bytes.
const sha256 = (bytes) => createHash('sha256').update(bytes).digest();
const hashed = [...contents].flatMap(([name, bytes]) => [Buffer.from(`${name}\n`), sha256(bytes)]);
const contentHash = createHash('sha256').update(Buffer.concat(hashed)).digest('hex');

const filled = {hash: contentHash, files: JSON.stringify([...contents.keys()])};
const worker = readFileSync(join(sources, 'service_worker.js'), 'utf8')
  .replace(/\r\n?/g, '\n')
  .replace(/\{\{(\w+)\}\}/g, (_, name) => {
    if (!(name in filled)) throw new Error(`service_worker.js names an unknown part {{${name}}}`);
    return filled[name];
  });

mkdirSync(folder, {recursive: true});
for (const [name, bytes] of contents) writeFileSync(join(folder, name), bytes);
writeFileSync(join(folder, 'service_worker.js'), worker);
