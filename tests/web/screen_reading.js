// How a test reads the page's screen, the same in every browser engine: a function that runs in
// the page and reads the 25 rows of #screen, each character's colours from its element's computed
// style, the cursor and the end from #screen's data attributes; and what puts its answer in the
// native screen player's form, so that the two compare cell for cell.
const { colourRuns } = require('./native_screens');
const { readPalette } = require('../../hosts/web/palette.cjs');

// The 16 PC colours of the one palette, as computed styles give them.
const palette = readPalette().map((hex) => {
  const [r, g, b] = [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));
  return `rgb(${r}, ${g}, ${b})`;
});

// In the browser, given that palette.
function readScreenInPage(palette) {
  const screen = document.getElementById('screen');
  if (!screen) return null;
  const children = [...screen.children];
  const result = {
    children: children.length,
    rowElements: children.filter((e) => e.classList.contains('row')).length,
    ended: screen.dataset.ended ?? null,
    cursor: {
      row: Number(screen.dataset.cursorRow),
      column: Number(screen.dataset.cursorColumn),
      visible:
        { true: true, false: false }[screen.dataset.cursorVisible] ?? screen.dataset.cursorVisible,
    },
    rows: [],
  };
  const styles = new Map();
  for (const row of children) {
    const codes = [];
    const walker = document.createTreeWalker(row, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const element = node.parentElement;
      if (!styles.has(element)) {
        const style = getComputedStyle(element);
        const foreground = palette.indexOf(style.color);
        const background = palette.indexOf(style.backgroundColor);
        const blinking = element.closest('.blink');
        styles.set(
          element,
          foreground < 0 || background < 0 || background > 7
            ? `${style.color} on ${style.backgroundColor}`
            : foreground + 16 * background + (blinking && row.contains(blinking) ? 128 : 0),
        );
      }
      const code = styles.get(element);
      for (let i = 0; i < node.data.length; ++i) codes.push(code);
    }
    result.rows.push({ text: row.textContent, codes });
  }
  return result;
}

// The screen in the native screen player's form, from what readScreenInPage answered.
function screenOfReading(read) {
  if (!read) return { missing: '#screen' };
  return {
    ...(read.children === 25 && read.rowElements === 25
      ? {}
      : { children: read.children, rowElements: read.rowElements }),
    ended: read.ended,
    cursor: read.cursor,
    rows: read.rows.map(({ text, codes }) => `${text}|${colourRuns(codes)}`),
  };
}

module.exports = { palette, readScreenInPage, screenOfReading };
