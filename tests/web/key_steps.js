// The keys of a test, written once as text with named keys in braces ("A{Enter}40{Backspace}"),
// turned into the forms that are compared: real key presses in the browser (Playwright's, or the
// key actions of the W3C WebDriver protocol for the other engines), and the key script that the
// native screen player reads (tests/key_script.h).

// Named keys: the Playwright key to press, the WebDriver keys held down together (in order, then
// released in reverse) and the key script bytes for the same key. The break keys are pressed only
// once the program waits, so they are the script's "break while waiting".
// The WebDriver protocol names the keys without a character by these code points.
const webDriver = {
  Control: '\uE009',
  Enter: '\uE006',
  Backspace: '\uE003',
  Escape: '\uE00C',
  Tab: '\uE004',
  ArrowLeft: '\uE012',
  End: '\uE010',
  Insert: '\uE016',
  F1: '\uE031',
  Pause: '\uE00B',
};
const namedKeys = {
  Enter: { press: 'Enter', webDriver: [webDriver.Enter], script: '\r' },
  Backspace: { press: 'Backspace', webDriver: [webDriver.Backspace], script: '\x08' },
  Escape: { press: 'Escape', webDriver: [webDriver.Escape], script: '\x1b' },
  Tab: { press: 'Tab', webDriver: [webDriver.Tab], script: '\x09' },
  ArrowLeft: { press: 'ArrowLeft', webDriver: [webDriver.ArrowLeft], script: '\x02' },
  End: { press: 'End', webDriver: [webDriver.End], script: '\x06O' },
  Insert: { press: 'Insert', webDriver: [webDriver.Insert], script: '\x06R' },
  F1: { press: 'F1', webDriver: [webDriver.F1], script: '\x01' },
  'Control+c': { press: 'Control+c', webDriver: [webDriver.Control, 'c'], script: '\x04' },
  'Control+Pause': {
    press: 'Control+Pause',
    webDriver: [webDriver.Control, webDriver.Pause],
    script: '\x04',
  },
};

// "A{Enter}" -> [{ character: 'A' }, { named: 'Enter' }]
function parseKeys(text) {
  const keys = [];
  for (let i = 0; i < text.length; ++i) {
    if (text[i] === '{') {
      const close = text.indexOf('}', i);
      const name = text.slice(i + 1, close);
      if (close < 0 || !(name in namedKeys)) throw new Error(`unknown key in ${text}`);
      keys.push({ named: name });
      i = close;
    } else {
      keys.push({ character: text[i] });
    }
  }
  return keys;
}

function keysToScript(text) {
  return parseKeys(text)
    .map((key) => (key.named ? namedKeys[key.named].script : key.character))
    .join('');
}

async function pressKeys(page, text) {
  for (const key of parseKeys(text)) {
    if (key.named) {
      await page.keyboard.press(namedKeys[key.named].press);
    } else {
      await page.keyboard.type(key.character);
    }
  }
}

// The same keys as the actions of one WebDriver key input source: each key pressed and released.
function keyActions(text) {
  const actions = [];
  for (const key of parseKeys(text)) {
    const held = key.named ? namedKeys[key.named].webDriver : [key.character];
    for (const value of held) actions.push({ type: 'keyDown', value });
    for (const value of [...held].reverse()) actions.push({ type: 'keyUp', value });
  }
  return actions;
}

module.exports = { keysToScript, pressKeys, keyActions };
