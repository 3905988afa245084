// The screens of the native program for the same keys: the C++ build's screen player plays a key
// script on the scripted host and prints the last screen as JSON (tests/screen_player.cpp).
const { execFileSync } = require('node:child_process');
const path = require('node:path');

const player =
  process.env.ZANDIRO_SCREEN_PLAYER ||
  path.resolve(__dirname, '../../build/default/tests/zandiro_screen_player');

// The page's data-ended names an ending as the program names it (console/program_end.h); a
// scripted run that is still waiting for a key has not ended.
const pageEndings = ['quit', 'break', 'fatal'];

function nativeScreen(script) {
  const output = execFileSync(player, ['--json', '--stdin'], {
    input: Buffer.from(script, 'latin1'),
  });
  const played = JSON.parse(output.toString('latin1'));
  if (played.end !== 'waiting' && !pageEndings.includes(played.end)) {
    throw new Error(`the native program ended as "${played.end}"`);
  }
  const ended = played.end === 'waiting' ? null : played.end;
  return {
    ended,
    // Once the program has ended the page hides the cursor where the Console left it: no key
    // goes to the program any more.
    cursor: { ...played.cursor, visible: ended ? false : played.cursor.visible },
    rows: played.rows.map((text, i) => `${text}|${colourRuns(played.colours[i])}`),
  };
}

// One row's colours as runs, "14/0*21 0/7*11 ...", so that a difference reads at a glance.
function colourRuns(codes) {
  const runs = [];
  for (const code of codes) {
    const name =
      typeof code === 'number'
        ? `${code & 15}/${(code >> 4) & 7}${code & 128 ? ' blink' : ''}`
        : String(code);
    const last = runs[runs.length - 1];
    if (last && last.name === name) {
      ++last.count;
    } else {
      runs.push({ name, count: 1 });
    }
  }
  return runs.map((run) => `${run.name}*${run.count}`).join(' ');
}

module.exports = { nativeScreen, colourRuns };
