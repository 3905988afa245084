// The two modules of the page's script that the build makes rather than anyone writes: wire.js,
// the numbers that pass between the web host and the page (every constant of page_wire.h, the
// grid's size from console/screen.h, the number rule's limits from console/number_parse.h and the
// codes of Backspace, Enter and Left from console/key.h), and endings.js, the line below the grid for each way a run ends, by the names of
// the endings table of console/program_end.h, with the texts of ending_texts.txt. Each is written
// in the form of the hand-written modules, for pack_script.cjs. CommonJS, like palette.cjs.
'use strict';
const path = require('node:path');

const consoleFolder = path.resolve(__dirname, '..', '..', 'console');

// The constants of a C++ header, `inline constexpr <type> <name> = <value>;`, each a number when
// its value is one (else the text of its value), by their names qualified with the namespaces
// they are in ("console::code::enter"). The header's namespaces are followed by their opening
// lines and by the comments that end them, as clang-format writes them.
function readConstants(text, file) {
  const constants = new Map();
  const namespaces = [];
  for (const line of text.split('\n')) {
    let match;
    if ((match = /^namespace ([\w:]+) \{$/.exec(line))) {
      namespaces.push(match[1]);
    } else if ((match = /^\}\s*\/\/ namespace ([\w:]+)$/.exec(line))) {
      if (namespaces.pop() !== match[1]) throw new Error(`${file}: "${line}" ends no namespace`);
    } else if ((match = /^\s*inline constexpr [\w:]+ (\w+) = (.*);$/.exec(line))) {
      const plain = /^-?(0x[0-9a-fA-F]+|\d+)$/.test(match[2]);
      constants.set([...namespaces, match[1]].join('::'), plain ? Number(match[2]) : match[2]);
    }
  }
  return constants;
}

// A module of constants: one `const` a name, all exported.
function constantsModule(comment, values) {
  const lines = Object.entries(values).map(([name, value]) => `const ${name} = ${value};`);
  return `// ${comment}\n${lines.join('\n')}\n\nexport {${Object.keys(values).join(', ')}};\n`;
}

// wire.js, from the headers that `read` reads.
function wireModule(pageFolder, read) {
  const header = (file) => readConstants(read(file), file);
  const number = (value, file, name) => {
    if (typeof value !== 'number') throw new Error(`${file}: ${name} = ${value} is not a number`);
    return value;
  };
  const wireHeader = path.join(pageFolder, 'page_wire.h');
  const values = {};
  for (const [name, value] of header(wireHeader)) {
    const [, local] = /^hosts::web::wire::(\w+)$/.exec(name) || [];
    if (!local) throw new Error(`${wireHeader}: ${name} is outside hosts::web::wire`);
    values[local] = number(value, wireHeader, name);
  }
  const fromConsole = [
    ['screen.h', 'console::rows', 'rows'],
    ['screen.h', 'console::columns', 'columns'],
    ['number_parse.h', 'console::maxMantissaDigits', 'maxMantissaDigits'],
    ['number_parse.h', 'console::maxExponentDigitsValue', 'maxExponentDigitsValue'],
    ['number_parse.h', 'console::maxEffectiveExponent', 'maxEffectiveExponent'],
  ];
  for (const [file, name, local] of fromConsole) {
    const constants = header(path.join(consoleFolder, file));
    if (!constants.has(name)) throw new Error(`console/${file} has no constant ${name}`);
    values[local] = number(constants.get(name), `console/${file}`, name);
  }
  // The plain codes of keys that the page acts on itself, from their rows of the one table of the
  // named keys: {NamedKey::enter, "Enter", Key::character(13), ...}, {NamedKey::left, "Left",
  // Key::scan(75), ...}.
  const keyFile = path.join(consoleFolder, 'key.h');
  const keyTable = read(keyFile);
  const keys = [
    ['backspace', 'backspaceKey'], ['enter', 'enterKey'], ['left', 'leftScanCode'],
  ];
  for (const [key, local] of keys) {
    const row = new RegExp(`\\{NamedKey::${key},\\s*"[^"]*",\\s*Key::(?:character|scan)\\((\\d+)\\)`)
                    .exec(keyTable);
    if (!row) throw new Error(`console/key.h has no row for NamedKey::${key}`);
    values[local] = Number(row[1]);
  }
  return constantsModule(
      "The numbers of the wire between the web host and the page (made by the page's build).",
      values);
}

// The names of the endings table of console/program_end.h, in its order.
function endingNames(read) {
  const file = path.join(consoleFolder, 'program_end.h');
  const table = /endings = \{\{([^;]*)\}\};/.exec(read(file));
  const names = table ? [...table[1].matchAll(/\{EndReason::\w+, "([^"]+)", -?\d+\}/g)] : [];
  if (names.length === 0) throw new Error(`${file}: no endings table`);
  return names.map((match) => match[1]);
}

// endings.js: the text of each ending, from ending_texts.txt, which must give every ending of the
// table one text and name no other.
function endingsModule(pageFolder, read) {
  const file = path.join(pageFolder, 'ending_texts.txt');
  const texts = {};
  for (const line of read(file).split('\n')) {
    if (line.trim() === '' || line.startsWith('#')) continue;
    const [, name, text] = /^(\S+)\s+(\S.*?)\s*$/.exec(line) || [];
    if (!name) throw new Error(`${file}: "${line}" is not "name text"`);
    if (name in texts) throw new Error(`${file}: ${name} has two texts`);
    texts[name] = text;
  }
  const names = endingNames(read);
  const missing = names.filter((name) => !(name in texts));
  const unknown = Object.keys(texts).filter((name) => !names.includes(name));
  if (missing.length > 0) {
    const which = missing.join(', ');
    throw new Error(`${file}: no text for the ending ${which} of console/program_end.h`);
  }
  if (unknown.length > 0) {
    throw new Error(`${file}: ${unknown.join(', ')} is no ending of console/program_end.h`);
  }
  const entries = names.map((name) => `  ${JSON.stringify(name)}: ${JSON.stringify(texts[name])},`);
  return "// The line below the grid for each way a run ends (made by the page's build).\n" +
         `const endingTexts = {\n${entries.join('\n')}\n};\n\nexport {endingTexts};\n`;
}

module.exports = {readConstants, wireModule, endingsModule};
