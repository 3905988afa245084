// Packs the modules of the page's script into one classic script, for the one-file page: each
// module becomes a function called once, in an order where every module comes after those it
// imports, that returns what it exports; an import becomes a `const` of what that function
// returned. The modules are written as ES modules, in the one form this understands:
//
//   import {a, b} from './grid.js';     what a module uses of another (or: import './copy.js';)
//   export {c, d};                      what it gives, once, of its functions and consts
//
// Any other import or export, an import of a name the module does not export, a `let` or `var`
// exported (the importer would keep its first value), or modules that import each other in a
// circle fail the build. The lines that hold only a comment are left out of the page. CommonJS,
// like palette.cjs.
'use strict';

const importPattern = /^import\s+(?:\{([^}]*)\}\s+from\s+)?'\.\/([\w-]+)\.js';[ \t]*$/gm;
const exportPattern = /^export\s+\{([^}]*)\};[ \t]*$/gm;
const names = (list) => list.split(',').map((name) => name.trim()).filter((name) => name !== '');
const variable = (module) => `module$${module.replace(/-/g, '_')}`;

// One module's text: what it imports and exports, and its body without either.
function parse(name, text) {
  const imports = [];
  for (const [, list, from] of text.matchAll(importPattern)) {
    imports.push({from, names: list === undefined ? [] : names(list)});
  }
  const exported = [...text.matchAll(exportPattern)].map((match) => names(match[1]));
  if (exported.length !== 1) throw new Error(`${name}.js: ${exported.length} export lists, not 1`);
  // The comments are for the sources' reader; the page is smaller without them.
  const body = text
    .replace(/^[ \t]*\/\/.*\n/gm, '')
    .replace(exportPattern, '')
    .replace(importPattern, (_, list, from) =>
      list === undefined ? '' : `const {${names(list).join(', ')}} = ${variable(from)};`);
  const stray = /^\s*(import|export)\b.*$/m.exec(body);
  if (stray) throw new Error(`${name}.js: "${stray[0].trim()}" is no import or export of the page`);
  for (const each of [...imports.flatMap((i) => i.names), ...exported[0]]) {
    if (!/^[A-Za-z_$][\w$]*$/.test(each)) throw new Error(`${name}.js: "${each}" is not a name`);
  }
  for (const each of exported[0]) {
    if (new RegExp(`\\b(let|var)\\s+${each.replace(/\$/g, '\\$')}\\b`).test(body)) {
      throw new Error(`${name}.js exports ${each}, which is no function or const`);
    }
  }
  return {imports, exports: exported[0], body};
}

// The script of the modules that `entry` needs, which calls `entry`'s export `exportName`:
// `modules` maps each module's name (its file name without .js) to its text.
function packScript(modules, entry, exportName) {
  const parsed = new Map();
  const order = [];
  const visiting = new Set();
  function visit(name, from) {
    if (parsed.has(name) && !visiting.has(name)) return;
    if (visiting.has(name)) {
      throw new Error(`the imports of ${name}.js come round to it, from ${from}.js`);
    }
    if (!(name in modules)) throw new Error(`${from}.js imports ${name}.js, which is no module`);
    visiting.add(name);
    const module = parse(name, modules[name]);
    parsed.set(name, module);
    for (const {from: other, names: wanted} of module.imports) {
      visit(other, name);
      const missing = wanted.filter((each) => !parsed.get(other).exports.includes(each));
      if (missing.length > 0) {
        const which = missing.join(', ');
        throw new Error(`${name}.js imports ${which}, which ${other}.js does not export`);
      }
    }
    visiting.delete(name);
    order.push(name);
  }
  visit(entry, entry);
  if (!parsed.get(entry).exports.includes(exportName)) {
    throw new Error(`${entry}.js does not export ${exportName}`);
  }
  const parts = order.map((name) => {
    const {body, exports} = parsed.get(name);
    return `// ---- ${name}.js ----\nconst ${variable(name)} = (function () {\n${body.trim()}\n\n` +
           `return {${exports.join(', ')}};\n})();\n`;
  });
  return `(function () {\n${parts.join('\n')}\nreturn ${variable(entry)}.${exportName};\n})()`;
}

module.exports = {packScript};
