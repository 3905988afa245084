// The processes that a WebDriver run starts (a browser, a driver, a display server): each in a
// process group of its own, so that it and whatever it starts in turn (a browser's content
// processes, MiniBrowser under its driver) end together; and every group still running is ended
// when the run ends, however it ends: finished, failed, thrown, or stopped by a signal. Each
// browser runs with a home folder of its own under build/.
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const started = new Set();

// The last lines a process wrote, kept to be shown when it fails.
function keepTail(stream, lines) {
  let rest = '';
  stream.setEncoding('utf8');
  stream.on('data', (text) => {
    const parts = (rest + text).split('\n');
    rest = parts.pop();
    lines.push(...parts);
    lines.splice(0, Math.max(0, lines.length - 40));
  });
}

// Starts `command`; its standard output and error are kept (their last lines in .output) unless
// `stdio` says otherwise. Fails at once when the command cannot be started.
function start(command, args, { env, stdio = ['ignore', 'pipe', 'pipe'] } = {}) {
  return new Promise((resolve, reject) => {
    const child = spawn(command, args, { env, stdio, detached: true });
    child.output = [];
    for (const stream of [child.stdout, child.stderr]) if (stream) keepTail(stream, child.output);
    child.exited = new Promise((exited) => child.once('exit', exited));
    child.once('error', (error) => reject(new Error(`cannot start ${command}: ${error.message}`)));
    child.once('spawn', () => {
      started.add(child);
      resolve(child);
    });
  });
}

function signalGroup(child, signal) {
  try {
    process.kill(-child.pid, signal);
  } catch {
    // The group has ended already.
  }
}

// Ends the process and its group: asked to stop, then killed if it is still there after `grace`
// milliseconds.
async function end(child, grace = 2000) {
  if (!started.has(child)) return;
  if (child.exitCode === null && child.signalCode === null) {
    signalGroup(child, 'SIGTERM');
    const timer = new Promise((resolve) => setTimeout(resolve, grace).unref());
    await Promise.race([child.exited, timer]);
  }
  signalGroup(child, 'SIGKILL');
  started.delete(child);
}

function endAll() {
  for (const child of started) signalGroup(child, 'SIGKILL');
  started.clear();
}

// A browser closed through its own protocol shuts down in order, its processes ended and reaped by
// the ones that started them; killed, it leaves them all to end at once. So a signal first lets
// the run close what it opened (`closeOnSignal`), for a few seconds at most; the run, seeing
// `stoppedBy`, says no more of its own.
let closeOnSignal = async () => {};
let signalled = null;
function whenSignalled(close) {
  closeOnSignal = close;
}
const stoppedBy = () => signalled;

process.on('exit', endAll);
for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
  process.once(signal, async () => {
    signalled = signal;
    const timer = new Promise((resolve) => setTimeout(resolve, 5000));
    await Promise.race([closeOnSignal(signal).catch(() => {}), timer]);
    endAll();
    process.exit(128 + os.constants.signals[signal]);
  });
}

// Resolves with the first match of `pattern` in what the stream writes; fails after `timeout`
// milliseconds or when the stream ends first.
function waitForOutput(stream, pattern, timeout, what) {
  return new Promise((resolve, reject) => {
    let seen = '';
    const timer = setTimeout(() => finish(new Error(`no ${what} after ${timeout} ms`)), timeout);
    const onData = (text) => {
      seen += text;
      const match = pattern.exec(seen);
      if (match) finish(null, match);
    };
    const onEnd = () => finish(new Error(`no ${what}: the process closed its output`));
    function finish(error, match) {
      clearTimeout(timer);
      stream.off('data', onData);
      stream.off('end', onEnd);
      if (error) reject(error);
      else resolve(match);
    }
    stream.setEncoding('utf8');
    stream.on('data', onData);
    stream.on('end', onEnd);
  });
}

// The environment for a browser whose home, settings, caches and data all stay in `folder`, made
// empty first.
function privateEnvironment(folder, extra = {}) {
  fs.rmSync(folder, { recursive: true, force: true });
  const env = { ...process.env, HOME: folder, ...extra };
  for (const [name, sub] of [
    ['XDG_CONFIG_HOME', 'config'],
    ['XDG_CACHE_HOME', 'cache'],
    ['XDG_DATA_HOME', 'data'],
    ['XDG_STATE_HOME', 'state'],
  ]) {
    env[name] = path.join(folder, sub);
    fs.mkdirSync(env[name], { recursive: true });
  }
  return env;
}

module.exports = { start, end, waitForOutput, privateEnvironment, whenSignalled, stoppedBy };
