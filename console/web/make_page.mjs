// Makes the one-file web page: the markup of page.html with page.css as its style and, as its one
// script, page.js, the program's loader and the program's WebAssembly in base64. The page's
// Content-Security-Policy names the hashes of exactly that style and that script, so that nothing
// else can run or be styled, and nothing can be fetched.
//
// Usage: node make_page.mjs <folder of page.html> <program .js> <program .wasm> <output .html>
import {createHash} from 'node:crypto';
import {readFileSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';

const [pageFolder, programScript, programWasm, output] = process.argv.slice(2);
const read = (path) => readFileSync(path, 'utf8');

const style = read(join(pageFolder, 'page.css'));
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
  "base-uri 'none'",
  "form-action 'none'",
].join('; ');

const filled = {csp: policy, style, script};
const page = read(join(pageFolder, 'page.html')).replace(/\{\{(\w+)\}\}/g, (_, name) => {
  if (!(name in filled)) throw new Error(`page.html names an unknown part {{${name}}}`);
  return filled[name];
});
writeFileSync(output, page);
