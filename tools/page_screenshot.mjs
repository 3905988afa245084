// Takes the picture of the web page for the README: headless Chromium opens build/web/zandiro.html
// from its file:// address, real key events type a session into it, and once the screen shows
// the text waited for and has stopped changing, the page is captured as a PNG (with reduced
// motion asked for, so that the cursor holds still for the picture). Chromium is driven
// through its DevTools protocol on a pipe, so nothing listens on a port.
//
// Usage: node tools/page_screenshot.mjs PAGE OUTPUT.png WIDTHxHEIGHT WAITFOR KEYS...
// Each KEYS argument is typed as characters followed by Enter; "" is Enter alone.
import {spawn} from 'node:child_process';
import {mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';

const [page, output, size, waitFor, ...lines] = process.argv.slice(2);
const [width, height] = size.split('x').map(Number);
const profile = mkdtempSync(join(tmpdir(), 'zandiro-page-'));

const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--hide-scrollbars', '--remote-debugging-pipe',
  `--user-data-dir=${profile}`, `--window-size=${width},${height}`, 'about:blank'];
if (process.getuid() === 0) args.unshift('--no-sandbox');
const chromium = spawn('chromium', args, {stdio: ['ignore', 'ignore', 'ignore', 'pipe', 'pipe']});

// The protocol: JSON messages ended by a NUL byte, written to fd 3 and read from fd 4.
let nextId = 0;
let received = '';
const waiting = new Map();
chromium.stdio[4].on('data', (chunk) => {
  received += chunk.toString();
  for (let end; (end = received.indexOf('\0')) >= 0; received = received.slice(end + 1)) {
    const message = JSON.parse(received.slice(0, end));
    const reply = waiting.get(message.id);
    if (!reply) continue;
    waiting.delete(message.id);
    if (message.error) reply.reject(new Error(`${reply.method}: ${message.error.message}`));
    else reply.resolve(message.result);
  }
});
function call(method, params = {}, sessionId = undefined) {
  return new Promise((resolve, reject) => {
    const id = ++nextId;
    waiting.set(id, {resolve, reject, method});
    chromium.stdio[3].write(JSON.stringify({id, method, params, sessionId}) + '\0');
  });
}
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

async function main() {
  const {targetInfos} = await call('Target.getTargets');
  const target = targetInfos.find((t) => t.type === 'page');
  const {sessionId} = await call('Target.attachToTarget', {targetId: target.targetId, flatten: true});
  const tab = (method, params) => call(method, params, sessionId);
  const screenText = async () => (await tab('Runtime.evaluate', {
    expression: `[...document.querySelectorAll('#screen > .row')].map((r) => r.textContent)
                 .join('\\n') + document.getElementById('screen').dataset.cursorRow`,
    returnByValue: true,
  })).result.value;
  // Until the text is on the screen and two looks 100 ms apart see the same; five seconds at most.
  async function settle(text) {
    let before = '';
    for (let tries = 0; tries < 50; tries++) {
      const now = await screenText();
      if (now.includes(text) && now === before) return;
      before = now;
      await sleep(100);
    }
    throw new Error(`"${text}" did not appear; the screen was:\n${before}`);
  }
  const press = async (key, text, code, virtualKey) => {
    await tab('Input.dispatchKeyEvent', {type: 'keyDown', key, code, text, unmodifiedText: text,
                                         windowsVirtualKeyCode: virtualKey});
    await tab('Input.dispatchKeyEvent', {type: 'keyUp', key, code, windowsVirtualKeyCode: virtualKey});
  };

  await tab('Page.enable');
  await tab('Emulation.setDeviceMetricsOverride',
            {width, height, deviceScaleFactor: 1, mobile: false});
  // The cursor then stands still, so that the picture shows it.
  await tab('Emulation.setEmulatedMedia',
            {features: [{name: 'prefers-reduced-motion', value: 'reduce'}]});
  await tab('Page.navigate', {url: 'file://' + resolve(page)});
  await settle('PRESS <ENTER> TO CONTINUE');
  for (const line of lines) {
    for (const character of line) {
      await press(character, character, '', character.toUpperCase().charCodeAt(0));
    }
    await press('Enter', '\r', 'Enter', 13);
    await sleep(50);
  }
  await settle(waitFor);
  const {data} = await tab('Page.captureScreenshot', {format: 'png'});
  writeFileSync(output, Buffer.from(data, 'base64'));
}

async function close() {
  const exited = new Promise((done) => chromium.once('exit', done));
  chromium.kill();
  await exited;
  rmSync(profile, {recursive: true, force: true});
}

main().then(close, async (failure) => {
  console.error(`page_screenshot: ${failure.message}`);
  await close();
  process.exit(1);
});
