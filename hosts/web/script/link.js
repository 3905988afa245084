// A case in the page's link: zandiro.html#pco2=40&ph=7.40&na=140&cl=100&hco3=24 types, once the
// page has loaded, what a user would type to enter those five values (a key at the title, A and
// Enter at the menu, each value and Enter), so that the run waits at the confirmation question
// with the five on the screen for the user to check. A link that is not such a case types nothing,
// and the line above the ending says why. The fragment is only read: it goes into no request and
// no history entry, and the page changes neither.
import {fit} from './fit.js';
import {typeText} from './keys.js';
import {maxEffectiveExponent, maxExponentDigitsValue, maxMantissaDigits} from './wire.js';

const refused = document.getElementById('refused');

// The five values in the order the value entry asks for them, by the names a link gives them
// (in any case), and the names the page says them by.
const values = [
  {name: 'pco2', said: 'pCO2'},
  {name: 'ph', said: 'pH'},
  {name: 'na', said: 'Na'},
  {name: 'cl', said: 'Cl'},
  {name: 'hco3', said: 'HCO3'},
];

// Whether the value entry reads `text` as the number written: a plain decimal (an optional sign,
// digits with at most one point, an optional exponent of E or D) within the number rule's limits
// (its digits, its exponent, and the exponent less the digits after the point: those of
// console/number_parse.h), which the rule reads as 0 beyond them; a radix number or a comma is no plain decimal.
// 'too large' for one that a 32-bit float cannot hold, on which the program would stop.
const plainDecimal = /^([+-]?)(?:(\d+)(?:\.(\d*))?|\.(\d+))(?:[EeDd]([+-]?)(\d+))?$/;
function readsAsWritten(text) {
  const match = plainDecimal.exec(text);
  if (!match) return false;
  const whole = match[2] || '';
  const fraction = match[3] || match[4] || '';
  const exponentSign = match[5];
  const exponentDigits = match[6] || '0';
  if (whole.length + fraction.length > maxMantissaDigits) return false;
  const exponent = Number(exponentDigits);
  if (exponent > maxExponentDigitsValue) return false;
  const effective = (exponentSign === '-' ? -exponent : exponent) - fraction.length;
  if (effective < -maxEffectiveExponent || effective > maxEffectiveExponent) return false;
  return Number.isFinite(Math.fround(Number(`${whole}${fraction}e${effective}`))) || 'too large';
}

// The keys that the link's fragment (location.hash, with its #) types, or why it types none;
// null for a page opened without a fragment.
function caseOf(fragment) {
  const text = fragment.replace(/^#/, '');
  if (text === '') return null;
  const given = new Map();
  for (const part of text.split('&')) {
    const equals = part.indexOf('=');
    const name = (equals < 0 ? part : part.slice(0, equals)).toLowerCase();
    const value = values.find((each) => each.name === name);
    if (equals < 0 || !value) {
      return {refused: `"${part}" is none of pco2, ph, na, cl and hco3 given a value.`};
    }
    if (given.has(name)) return {refused: `it gives ${value.said} more than once.`};
    let written;
    try {
      written = decodeURIComponent(part.slice(equals + 1));
    } catch {
      return {refused: `the value of ${value.said} is not readable.`};
    }
    const reads = readsAsWritten(written);
    if (reads === 'too large') {
      return {refused: `${value.said} "${written}" is too large for the program to keep.`};
    }
    if (!reads) {
      return {refused: `${value.said} "${written}" is not a plain decimal number the program ` +
                       'reads as written.'};
    }
    given.set(name, written);
  }
  const missing = values.find((each) => !given.has(each.name));
  if (missing) return {refused: `it gives no ${missing.said}.`};
  return {keys: `\rA\r${values.map((each) => given.get(each.name) + '\r').join('')}`};
}

// Types the case in the page's link into the run just started, or says why it types nothing.
function typeCaseInLink() {
  const linked = caseOf(location.hash);
  if (linked === null) return;
  if (linked.keys) {
    typeText(linked.keys);
    return;
  }
  refused.textContent = `The link's case was not typed: ${linked.refused}`;
  refused.hidden = false;
  fit();
}

// The reason is no longer shown once the user starts again.
function forgetRefusal() {
  if (refused.hidden) return;
  refused.hidden = true;
  refused.textContent = '';
  fit();
}

export {forgetRefusal, typeCaseInLink};
