// Debian's WebKitGTK, driven over the classic WebDriver protocol (HTTP) by its WebKitWebDriver,
// which starts the engine's MiniBrowser on a display of its own (Xvfb): a home folder under
// build/, the window at the size the Chromium tests use, keys as the actions of one key input
// source, and scripts run in the page with their argument and answer as JSON text.
const net = require('node:net');
const { start, end, waitForOutput, privateEnvironment } = require('./processes');

const commandTimeout = 30_000;

// A port that nothing listens on now.
function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

function client(base) {
  return async function call(method, path, body) {
    const response = await fetch(base + path, {
      method,
      headers: { 'content-type': 'application/json; charset=utf-8' },
      body: body === undefined ? undefined : JSON.stringify(body),
      signal: AbortSignal.timeout(commandTimeout),
    });
    const answer = await response.json();
    if (!response.ok) {
      const { error, message } = answer.value || {};
      throw new Error(`${method} ${path}: ${error}: ${message}`);
    }
    return answer.value;
  };
}

// Waits until the driver answers its status; it listens a moment after it has started.
async function waitForDriver(call, driver) {
  const until = Date.now() + 20_000;
  for (;;) {
    try {
      const status = await call('GET', '/status');
      if (status.ready) return;
    } catch (error) {
      if (driver.exitCode !== null) throw new Error('WebKitWebDriver ended as it started');
      if (Date.now() > until) throw new Error(`WebKitWebDriver does not answer: ${error.message}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

async function startWebKit({ folder, viewport }) {
  const driverBinary = process.env.ZANDIRO_WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
  const env = privateEnvironment(folder, { NO_AT_BRIDGE: '1' });
  const started = [];
  try {
    // Xvfb picks a free display number itself and writes it to the descriptor -displayfd names.
    const display = await start(
      'Xvfb',
      ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
      { env, stdio: ['ignore', 'pipe', 'pipe', 'pipe'] },
    );
    started.push(display);
    const [, number] = await waitForOutput(display.stdio[3], /(\d+)\n/, 20_000, 'display of Xvfb');
    const port = await freePort();
    const driver = await start(driverBinary, [`--port=${port}`], {
      env: { ...env, DISPLAY: `:${number}`, GDK_BACKEND: 'x11', WAYLAND_DISPLAY: '' },
    });
    started.push(driver);
    const call = client(`http://127.0.0.1:${port}`);
    await waitForDriver(call, driver);
    const { sessionId, capabilities } = await call('POST', '/session', {
      capabilities: { alwaysMatch: { browserName: 'MiniBrowser' } },
    });
    const session = `/session/${sessionId}`;
    await call('POST', `${session}/window/rect`, viewport);
    return {
      version: `WebKitGTK ${capabilities.browserVersion} (${capabilities.browserName})`,
      output: driver.output,
      async open(url) {
        await call('POST', `${session}/url`, { url });
      },
      async press(actions) {
        await call('POST', `${session}/actions`, {
          actions: [{ type: 'key', id: 'keyboard', actions }],
        });
      },
      async evaluate(fn, argument) {
        const answer = await call('POST', `${session}/execute/sync`, {
          script: `return JSON.stringify((${fn})(JSON.parse(arguments[0])));`,
          args: [JSON.stringify(argument)],
        });
        return JSON.parse(answer);
      },
      async close() {
        try {
          await call('DELETE', session);
        } catch {
          // Ended below all the same.
        }
        for (const child of started.reverse()) await end(child);
      },
    };
  } catch (error) {
    for (const child of started.reverse()) await end(child);
    throw error;
  }
}

module.exports = { startWebKit };
