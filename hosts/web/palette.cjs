// Reads the 16 PC colours of console/palette.txt, in order, as '#rrggbb' texts. CommonJS, so that
// the page's build (an ES module) and the browser tests (CommonJS) read the list alike.
'use strict';
const {readFileSync} = require('node:fs');
const path = require('node:path');

const paletteFile = path.resolve(__dirname, '..', '..', 'console', 'palette.txt');

function readPalette(file = paletteFile) {
  const colours = [];
  for (const line of readFileSync(file, 'utf8').split('\n')) {
    const fields = line.trim().split(/\s+/);
    if (fields[0] === '' || fields[0].startsWith('#')) continue;
    if (Number(fields[0]) !== colours.length || !/^#[0-9a-f]{6}$/.test(fields[1])) {
      throw new Error(`${file}: "${line}" is not colour ${colours.length} as "n #rrggbb name"`);
    }
    colours.push(fields[1]);
  }
  if (colours.length !== 16) throw new Error(`${file}: ${colours.length} colours, not 16`);
  return colours;
}

// A colour's red, green and blue, 0 to 255, from its '#rrggbb'.
const channelsOf = (colour) => [1, 3, 5].map((i) => parseInt(colour.slice(i, i + 2), 16));

module.exports = {channelsOf, paletteFile, readPalette};
