// The keys of a test, written once as text with named keys in braces ("A{Enter}40{Backspace}"),
// turned into the two forms that are compared: real key presses in the browser, and the key
// script that the native screen player reads (tests/key_script.h).

// Named keys: the Playwright key to press and the key script bytes for the same key. The break
// keys are pressed only once the program waits, so they are the script's "break while waiting".
const namedKeys = {
  Enter: { press: 'Enter', script: '\r' },
  Backspace: { press: 'Backspace', script: '\x08' },
  Escape: { press: 'Escape', script: '\x1b' },
  Tab: { press: 'Tab', script: '\x09' },
  ArrowLeft: { press: 'ArrowLeft', script: '\x02' },
  F1: { press: 'F1', script: '\x01' },
  'Control+c': { press: 'Control+c', script: '\x04' },
  'Control+Pause': { press: 'Control+Pause', script: '\x04' },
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

module.exports = { keysToScript, pressKeys };
