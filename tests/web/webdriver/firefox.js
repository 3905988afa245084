// Debian's Firefox ESR, headless, driven straight over WebDriver BiDi (the browser's own
// WebSocket, with no geckodriver between): a fresh profile under build/, one tab at the size
// the Chromium tests use, keys as the actions of one key input source, and scripts called in the
// page with their argument and answer as JSON text.
const fs = require('node:fs');
const path = require('node:path');
const WebSocket = require('ws');
const { start, end, waitForOutput, privateEnvironment } = require('./processes');

const commandTimeout = 30_000;

// Settings for a browser that is only tested: no first-run pages, updates, reports or network
// services of its own. The remote agent sets its own recommended settings on top.
const settings = {
  'app.update.disabledForTesting': true,
  'browser.shell.checkDefaultBrowser': false,
  'browser.startup.homepage_override.mstone': 'ignore',
  'browser.aboutwelcome.enabled': false,
  'datareporting.policy.dataSubmissionEnabled': false,
  'toolkit.telemetry.reportingpolicy.firstRun': false,
  'network.captive-portal-service.enabled': false,
  'network.connectivity-service.enabled': false,
  'browser.safebrowsing.update.enabled': false,
  'extensions.update.enabled': false,
};

// One WebSocket, commands numbered and answered in any order; events are not listened to.
function connect(url) {
  return new Promise((resolve, reject) => {
    const socket = new WebSocket(url);
    const waiting = new Map();
    let next = 0;
    socket.on('message', (data) => {
      const message = JSON.parse(data.toString('utf8'));
      const command = waiting.get(message.id);
      if (!command) return;
      waiting.delete(message.id);
      clearTimeout(command.timer);
      if (message.type === 'success') {
        command.resolve(message.result);
      } else {
        command.reject(new Error(`${command.method}: ${message.error}: ${message.message}`));
      }
    });
    socket.on('close', () => {
      for (const command of waiting.values()) {
        clearTimeout(command.timer);
        command.reject(new Error(`${command.method}: the browser closed the connection`));
      }
      waiting.clear();
    });
    socket.once('error', reject);
    socket.once('open', () => {
      const send = (method, params = {}) =>
        new Promise((resolveCommand, rejectCommand) => {
          const id = ++next;
          const timer = setTimeout(() => {
            waiting.delete(id);
            rejectCommand(new Error(`${method}: no answer after ${commandTimeout} ms`));
          }, commandTimeout);
          waiting.set(id, { method, resolve: resolveCommand, reject: rejectCommand, timer });
          socket.send(JSON.stringify({ id, method, params }));
        });
      resolve({ send, close: () => socket.terminate() });
    });
  });
}

async function startFirefox({ folder, viewport }) {
  const binary = process.env.ZANDIRO_FIREFOX || '/usr/bin/firefox-esr';
  const env = privateEnvironment(folder, { MOZ_CRASHREPORTER_DISABLE: '1' });
  const profile = path.join(folder, 'profile');
  fs.mkdirSync(profile);
  fs.writeFileSync(
    path.join(profile, 'user.js'),
    Object.entries(settings)
      .map(([name, value]) => `user_pref(${JSON.stringify(name)}, ${JSON.stringify(value)});\n`)
      .join(''),
  );
  const browser = await start(
    binary,
    ['--headless', '--no-remote', '--profile', profile, '--remote-debugging-port=0', 'about:blank'],
    { env },
  );
  let bidi = null;
  try {
    const [, address] = await waitForOutput(
      browser.stderr,
      /WebDriver BiDi listening on (ws:\/\/\S+)/,
      30_000,
      'WebDriver BiDi address from Firefox',
    );
    bidi = await connect(`${address}/session`);
    const { capabilities } = await bidi.send('session.new', { capabilities: {} });
    const { contexts } = await bidi.send('browsingContext.getTree', {});
    const context = contexts[0].context;
    await bidi.send('browsingContext.setViewport', { context, viewport });
    return {
      version: `${capabilities.browserName} ${capabilities.browserVersion}`,
      output: browser.output,
      async open(url) {
        await bidi.send('browsingContext.navigate', { context, url, wait: 'complete' });
      },
      async press(actions) {
        await bidi.send('input.performActions', {
          context,
          actions: [{ type: 'key', id: 'keyboard', actions }],
        });
      },
      async evaluate(fn, argument) {
        const answer = await bidi.send('script.callFunction', {
          functionDeclaration: `(argument) => JSON.stringify((${fn})(JSON.parse(argument)))`,
          arguments: [{ type: 'string', value: JSON.stringify(argument) }],
          target: { context },
          awaitPromise: false,
        });
        if (answer.type !== 'success') {
          throw new Error(`script in the page: ${answer.exceptionDetails.text}`);
        }
        return JSON.parse(answer.result.value);
      },
      async close() {
        try {
          await bidi.send('browser.close');
        } catch {
          // Ended below all the same.
        }
        bidi.close();
        await end(browser, 5000);
      },
    };
  } catch (error) {
    if (bidi) bidi.close();
    await end(browser);
    throw error;
  }
}

module.exports = { startFirefox };
