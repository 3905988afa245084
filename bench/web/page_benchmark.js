// The benchmark of the web page in Debian's headless Chromium: the file's size (and gzipped), the
// time from navigation to the title painted when the page opens from file://, the time from a key
// to its frame over one session through every screen, the CPU the page uses while the program
// waits, and its memory. It prints the figures and asserts nothing; bench/run-web-benchmark runs
// it.
//
// "Painted" is taken as the end of the first frame after the screen changed: a task posted from
// that frame's animation frame callback runs once the frame's style, layout, paint and commit to
// the compositor are done on the main thread (rasterising and showing the frame happen on other
// threads after that and are not in the figure). The time from a key to that end is split in
// three: the key to the screen changed (the key event's delivery, the page's handler and the
// program's work up to its next key wait), the wait from there to the start of the frame (the
// animation frame callback; Chromium begins its frames at 60 Hz, so this wait is the browser's
// clock and not the page's work), and the frame's own work, from its start to its end. The main
// thread's time per key (Chromium's performance metrics over the session) is the page's cost.
//
// Beside the page, the benchmark builds a page of its own whose key handler changes one text node
// and nothing else, and types the same keys into both the same way, each held until its frame is
// painted and the next pressed a fixed time after: the least a page can take from a key to its
// frame in this browser. Two more pages of its own hold nothing but the screen's 25 rows of text
// in the page's font and size, one changing a row a key and one every row: the least a page that
// shows the screen as text takes, for an ordinary key and for a whole screen. The held sessions
// are traced, and each key's EventLatency (Chromium's own account, from the key event's creation
// to its frame presented, raster and display included) is printed beside the page's own figure,
// for the ordinary keys apart from those that draw a whole screen (at least half its rows
// changed). And while the program waits at the menu it measures the page's renderer
// and GPU processes while the cursor blinks (the first seconds after the key) and at rest (15
// seconds after it, when the cursor stands still), beside an empty page, from the processes' own
// CPU accounts in /proc.
//
// The session is typed as the browser tests type, each key pressed and released at once: its
// keyup then often reaches the page while the key's frame is being made, and as input it runs
// before the task that marks the end of the frame, so that the figure holds the keyup's handling
// too. The session is therefore typed a second time, in a fresh page, with each key held down
// until its frame is painted and released after, as a person's keys come up long after the
// frame; both figures are printed, with how many keys' keyups were handled before their frame's
// end.
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { pathToFileURL } = require('node:url');

const repository = path.resolve(__dirname, '../..');
const { chromium } = require(path.join(repository, 'tests/web/node_modules/playwright'));
const { pressKeys } = require(path.join(repository, 'tests/web/key_steps'));

// The page measured, and another build of it (--before PAGE, main's) measured beside it in the
// same run, for the figures of a change.
const argv = process.argv.slice(2);
const beforeAt = argv.indexOf('--before');
const beforeFile = beforeAt >= 0 ? path.resolve(argv.splice(beforeAt, 2)[1]) : null;
const beforeUrl = beforeFile && pathToFileURL(beforeFile).href;
const pageFile = path.resolve(argv[0] || path.join(repository, 'build/web/zandiro.html'));
const pageUrl = pathToFileURL(pageFile).href;
const chromiumPath = process.env.ZANDIRO_CHROMIUM || '/usr/bin/chromium';
const loads = 15;
const idleSeconds = 5;
// The cursor blinks for ten seconds after the last key: measured blinking over the first nine,
// and at rest over ten seconds from the fifteenth.
const blinkingWindow = [0.5, 9.5];
const restingWindow = [15, 25];
const heldRounds = 2;
const keySpacing = 60; // ms from a key's release to the next key's press
const rows = 25;

// Installed before the page's own script: notes when the title is first painted, and for each
// key the time from its keydown event to the first change of the screen and to that frame painted.
function instrumentPage() {
  const bench = { titlePainted: null, titleShown: null, keys: [] };
  Object.defineProperty(window, '__bench', { value: bench });
  let pendingKey = null;
  // How many rows of the grid differ from what they showed at the last key's frame (read once
  // the frame is painted, outside what is timed).
  let rowsBefore = [];
  const rowsChanged = () => {
    const now = [...document.querySelectorAll('#screen > .row')].map((row) => row.textContent);
    const changed = now.filter((text, i) => text !== rowsBefore[i]).length;
    rowsBefore = now;
    return changed;
  };
  const afterFrame = (record) =>
    requestAnimationFrame(() => {
      const frameStart = performance.now();
      const channel = new MessageChannel();
      channel.port1.onmessage = () => record(performance.now(), frameStart);
      channel.port2.postMessage(0);
    });
  // Resolves once the next key's frame is painted, or after 300 ms for a key that changes
  // nothing; asked for before the key is pressed, so that nothing of the wait runs in between.
  bench.nextPainted = () =>
    new Promise((resolve) => {
      const timer = setTimeout(resolve, 300);
      bench.whenPainted = () => {
        clearTimeout(timer);
        resolve();
      };
    });
  addEventListener(
    'keydown',
    (event) => {
      pendingKey = { down: event.timeStamp, changed: null, frameStart: null, painted: null };
      bench.keys.push(pendingKey);
    },
    true,
  );
  addEventListener(
    'keyup',
    () => {
      const key = bench.keys[bench.keys.length - 1];
      if (key && key.up === undefined) key.up = performance.now();
    },
    true,
  );
  new MutationObserver(() => {
    const now = performance.now();
    if (bench.titleShown === null) {
      const first = document.querySelector('#screen > .row');
      if (first && first.textContent.includes('ZANDIRO 1.0')) {
        bench.titleShown = now;
        rowsChanged();
        afterFrame((t) => (bench.titlePainted = t));
      }
    }
    if (pendingKey && pendingKey.changed === null) {
      const key = pendingKey;
      key.changed = now;
      afterFrame((t, frameStart) => {
        key.painted = t;
        key.frameStart = frameStart;
        key.rowsChanged = rowsChanged();
        if (bench.whenPainted) bench.whenPainted();
        bench.whenPainted = null;
      });
    }
  }).observe(document, { subtree: true, childList: true, characterData: true, attributes: true });
}

const session = [
  '{Enter}',
  'X{Enter}',
  'D{Enter}',
  'MAK{Enter}',
  '{Enter}',
  'A{Enter}',
  '4X{Backspace}0{Enter}',
  '7.44{ArrowLeft}{ArrowLeft}3{Enter}',
  '140{Enter}',
  '101{Enter}',
  '30{Escape}15{Enter}',
  'N{Enter}',
  '60{Enter}7.20{Enter}140{Enter}100{Enter}20{Enter}',
  'Y{Enter}',
  'D{Enter}',
  'MAI{Enter}',
  '{Enter}',
  'A{Enter}',
  '40{Enter}7.40{Enter}145{Enter}100{Enter}28{Enter}',
  'Y{Enter}',
];

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const maximum = (values) => Math.max(...values);
const ms = (value) => `${value.toFixed(2)} ms`;
const mib = (bytes) => `${(bytes / 1048576).toFixed(1)} MiB`;

// A field of /proc/PID/status in bytes: VmRSS, all that is resident, or RssAnon, the process's
// own memory without the mapped files and the memory it shares with the browser's other processes.
function statusBytes(pid, field) {
  try {
    const line = fs
      .readFileSync(`/proc/${pid}/status`, 'utf8')
      .match(new RegExp(`^${field}:\\s+(\\d+) kB`, 'm'));
    return line ? Number(line[1]) * 1024 : NaN;
  } catch {
    return NaN;
  }
}

async function processes(browserSession) {
  const { processInfo } = await browserSession.send('SystemInfo.getProcessInfo');
  return processInfo;
}

// The figures of one typed session, from the page's record of its keys.
function printKeyFigures(keys, how) {
  const toChange = keys.map((k) => k.changed - k.down);
  const toPaint = keys.map((k) => k.painted - k.down);
  const toFrame = keys.map((k) => k.frameStart - k.changed);
  const frameWork = keys.map((k) => k.painted - k.frameStart);
  const upFirst = keys.filter((k) => k.up !== undefined && k.up < k.painted).length;
  console.log(`keys ${how}: ${keys.length} keys, ${upFirst} of them with their keyup handled before their frame's end`);
  console.log(
    `key to screen changed        median ${ms(median(toChange))}, max ${ms(maximum(toChange))} over ${keys.length} keys`,
  );
  console.log(
    `key to frame painted         median ${ms(median(toPaint))}, max ${ms(maximum(toPaint))} (with the wait for the next 60 Hz frame)`,
  );
  console.log(
    `  screen changed to frame    median ${ms(median(toFrame))}, max ${ms(maximum(toFrame))} (the wait for the frame to begin)`,
  );
  console.log(
    `  the frame's work           median ${ms(median(frameWork))}, max ${ms(maximum(frameWork))} (its start to its end on the main thread)`,
  );
}

async function main() {
  const bytes = fs.readFileSync(pageFile);
  console.log(`page                         ${pageFile}`);
  console.log(
    `file size                    ${(bytes.length / 1024).toFixed(1)} KiB (${bytes.length} bytes)`,
  );
  console.log(
    `gzipped (level 9)            ${(zlib.gzipSync(bytes, { level: 9 }).length / 1024).toFixed(1)} KiB`,
  );

  const browser = await chromium.launch({
    executablePath: chromiumPath,
    headless: true,
  });
  console.log(`browser                      Chromium ${browser.version()}, headless`);
  const browserSession = await browser.newBrowserCDPSession();

  // Load to title painted, each load in a fresh context, as a user opening the file.
  const titleTimes = [];
  const firstPaints = [];
  for (let i = 0; i < loads; ++i) {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.addInitScript(instrumentPage);
    await page.goto(pageUrl);
    await page.waitForFunction(() => window.__bench.titlePainted !== null);
    titleTimes.push(await page.evaluate(() => window.__bench.titlePainted));
    const paint = await page.waitForFunction(
      () => performance.getEntriesByName('first-contentful-paint')[0]?.startTime,
    );
    firstPaints.push(await paint.jsonValue());
    await context.close();
  }
  console.log(
    `navigation to title painted  median ${ms(median(titleTimes))}, max ${ms(maximum(titleTimes))} over ${loads} loads` +
      ` (first contentful paint median ${ms(median(firstPaints))})`,
  );

  // Key to frame painted, one key at a time through the session.
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.addInitScript(instrumentPage);
  await page.goto(pageUrl);
  await page.waitForFunction(() => window.__bench.titlePainted !== null);
  const devtools = await context.newCDPSession(page);
  await devtools.send('Performance.enable');
  const metrics = async () =>
    Object.fromEntries(
      (await devtools.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]),
    );
  const sessionStart = await metrics();
  await typeSession(page);
  const sessionEnd = await metrics();
  const keys = await page.evaluate(() => window.__bench.keys);
  printKeyFigures(keys, 'pressed and released at once');

  // The same session with each key held until its frame is painted, in fresh pages: the page, the
  // build before it when named, the one-text-node page and the two screen-text pages in turn, the
  // same keys the same way.
  const nodePageFolder = fs.mkdtempSync(path.join(os.tmpdir(), 'zandiro-'));
  const builtPage = (name, text) => {
    const file = path.join(nodePageFolder, name);
    fs.writeFileSync(file, text);
    return pathToFileURL(file).href;
  };
  const nodePageUrl = builtPage('one-text-node.html', oneTextNodePage);
  const rowPageUrl = builtPage('screen-text-one-row.html', screenTextPage(1));
  const screenPageUrl = builtPage('screen-text-every-row.html', screenTextPage(rows));
  // Each session is traced, for Chromium's own account of each key: its EventLatency, from the
  // key event's creation to the frame it brought presented.
  const heldKeys = [];
  const beforeKeys = [];
  const nodeKeys = [];
  const rowKeys = [];
  const screenKeys = [];
  const titlePainted = () => window.__bench.titlePainted !== null;
  // Run in the page, so each names its element itself.
  const nodeBuilt = () => document.getElementById('text') !== null;
  const rowsBuilt = () => document.getElementById('rows') !== null;
  const pages = [
    [pageUrl, heldKeys, titlePainted],
    ...(beforeUrl ? [[beforeUrl, beforeKeys, titlePainted]] : []),
    [nodePageUrl, nodeKeys, nodeBuilt],
    [rowPageUrl, rowKeys, rowsBuilt],
    [screenPageUrl, screenKeys, rowsBuilt],
  ];
  for (let round = 0; round < heldRounds; ++round) {
    for (const [url, into, ready] of pages) {
      const heldContext = await browser.newContext();
      const held = await heldContext.newPage();
      await held.addInitScript(instrumentPage);
      await held.goto(url);
      await held.waitForFunction(ready);
      await browser.startTracing(held, { categories: ['benchmark'] });
      await typeSessionHeld(held);
      const latencies = keyLatencies(await browser.stopTracing());
      const keys = await held.evaluate(() => window.__bench.keys);
      keys.forEach((key, i) => (key.latency = latencies.length === keys.length ? latencies[i] : null));
      into.push(...keys);
      await heldContext.close();
    }
  }
  fs.rmSync(nodePageFolder, { recursive: true });
  printKeyFigures(heldKeys, `held until painted (${heldRounds} sessions)`);
  printKeyFigures(
    nodeKeys,
    `held until painted into the one-text-node page (${heldRounds} sessions)`,
  );
  if (beforeUrl) printKeyFigures(beforeKeys, `held until painted into the page before (${heldRounds} sessions)`);
  // The keys compared: those that painted a frame in every page, as ordinary keys or as keys
  // that draw a whole screen (at least half its rows changed in the page), by the page's account.
  const wholeScreen = heldKeys.map((k) => k.rowsChanged >= Math.ceil(rows / 2));
  const compared = [heldKeys, nodeKeys, rowKeys, screenKeys, ...(beforeUrl ? [beforeKeys] : [])];
  const painted = (i) => compared.every((keys) => keys[i] && keys[i].painted !== null);
  for (const [kind, whole] of [['ordinary', false], ['whole screen', true]]) {
    const chosen = heldKeys.map((_, i) => i).filter((i) => painted(i) && wholeScreen[i] === whole);
    for (const [figure, of] of [
      ['painted', (k) => k.painted - k.down],
      ['EventLatency', (k) => k.latency],
    ]) {
      const at = (keys) => {
        const values = chosen.map((i) => keys[i]).map(of);
        return values.every((v) => typeof v === 'number') ? median(values) : NaN;
      };
      const node = at(nodeKeys);
      const versus = (keys) => `${ms(at(keys))}, ${(at(keys) / node).toFixed(2)} times`;
      // The screen-text page that changes what keys of this kind change: one row, or all of them.
      const [screenText, screenTextKeys] = whole
        ? ['every row', screenKeys]
        : ['one row', rowKeys];
      const least = at(screenTextKeys);
      console.log(
        `held, ${kind}, ${figure}`.padEnd(29) +
          `${chosen.length} keys: the page ${versus(heldKeys)}` +
          (beforeUrl ? `; the page before ${versus(beforeKeys)}` : '') +
          `; the one-text-node page ${ms(node)}; the screen-text page changing ${screenText} ` +
          `${versus(screenTextKeys)}, the page ${(at(heldKeys) / least).toFixed(2)} times it (medians)`,
      );
    }
  }
  const toPaint = (keys) => median(keys.map((k) => k.painted - k.down));
  const before = beforeUrl
    ? `; the page before ${ms(toPaint(beforeKeys))}, ${(toPaint(beforeKeys) / toPaint(nodeKeys)).toFixed(2)} times`
    : '';
  console.log(
    `key to frame painted, held   the page ${ms(toPaint(heldKeys))} against the one-text-node page ` +
      `${ms(toPaint(nodeKeys))}: ${(toPaint(heldKeys) / toPaint(nodeKeys)).toFixed(2)} times${before} (medians, each ` +
      `key pressed ${keySpacing} ms after the one before was released)`,
  );

  // The same keys typed into an empty page: what Chromium spends on a key event of its own.
  const blank = await browser.newPage();
  await blank.goto('about:blank');
  const blankTools = await blank.context().newCDPSession(blank);
  await blankTools.send('Performance.enable');
  const blankMetrics = async () =>
    Object.fromEntries(
      (await blankTools.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]),
    );
  const blankStart = await blankMetrics();
  await typeSession(blank);
  const blankEnd = await blankMetrics();
  const perKey = (end, start, name) => ((end[name] - start[name]) * 1000) / keys.length;
  const onPage = (name) => perKey(sessionEnd, sessionStart, name);
  const rest =
    onPage('ThreadTime') -
    onPage('ScriptDuration') -
    onPage('RecalcStyleDuration') -
    onPage('LayoutDuration');
  console.log(
    `main thread CPU per key      ${ms(onPage('ThreadTime'))}: script ${ms(onPage('ScriptDuration'))}, style ` +
      `${ms(onPage('RecalcStyleDuration'))}, layout ${ms(onPage('LayoutDuration'))}, paint and the rest ${ms(rest)} ` +
      `(mean over the session); the same keys into an empty page ${ms(perKey(blankEnd, blankStart, 'ThreadTime'))}`,
  );
  await browser.close();

  // CPU and memory while the program waits at the menu prompt, each in a browser of its own with
  // one page, beside the same browser with an empty page.
  const waiting = await waitingBrowser(pageUrl, '{Enter}');
  const empty = await waitingBrowser('about:blank', '');
  const cpu = (figures) =>
    `renderers ${ms(figures.cpu.renderer)}, GPU ${ms(figures.cpu.gpu)}, all processes ${ms(figures.cpu.all)}`;
  console.log(
    `CPU while waiting            over ${idleSeconds} s from half a second after the key: the page's renderer ` +
      `${ms(waiting.process)}, its main thread ${ms(waiting.thread)} (${ms(waiting.task)} of tasks, script ` +
      `${ms(waiting.script)}, ${waiting.recalcs} style recalculations, ${waiting.layouts} layouts); every process: ` +
      `${cpu(waiting)}; an empty page's renderer ${ms(empty.process)}, every process: ${cpu(empty)}`,
  );
  const perSecond = (f) =>
    `${f.both.toFixed(2)} ms/s (renderer ${f.renderer.toFixed(2)}, GPU ${f.gpu.toFixed(2)})`;
  const windows = `${blinkingWindow.join(' to ')} s after the key, and ${restingWindow.join(' to ')} s`;
  for (const [name, url] of [['the page', pageUrl], ...(beforeUrl ? [['the page before', beforeUrl]] : [])]) {
    const [blinking, resting] = await restingPage(url, '{Enter}', [blinkingWindow, restingWindow]);
    console.log(
      `renderer + GPU at the menu   ${name}: ${perSecond(blinking)} and ${perSecond(resting)} (${windows})`,
    );
  }
  const [emptyPage] = await restingPage('about:blank', '', [restingWindow]);
  console.log(`renderer + GPU, empty page   ${perSecond(emptyPage)} (${restingWindow.join(' to ')} s after loading)`);
  console.log(
    `memory                       JS heap used ${mib(waiting.heap)}; the page's renderer ${mib(waiting.resident)} resident, ` +
      `${mib(waiting.anonymous)} of it its own (an empty page's renderer ${mib(empty.resident)}, ${mib(empty.anonymous)})`,
  );
}

// The EventLatency of each key press in a trace, in milliseconds, in the order pressed: Chromium's
// own measure from the key event's creation to the frame it brought presented on the screen.
function keyLatencies(trace) {
  const begun = new Map();
  const latencies = [];
  for (const event of JSON.parse(trace.toString()).traceEvents) {
    if (event.name !== 'EventLatency') continue;
    const id = `${event.pid} ${event.id2 ? event.id2.local || event.id2.global : event.id}`;
    if (event.ph === 'b') {
      const type = event.args && event.args.event_latency && event.args.event_latency.event_type;
      if (type === 'KEY_PRESSED') begun.set(id, event.ts);
    } else if (event.ph === 'e' && begun.has(id)) {
      latencies.push([begun.get(id), (event.ts - begun.get(id)) / 1000]);
      begun.delete(id);
    }
  }
  return latencies.sort((a, b) => a[0] - b[0]).map(([, latency]) => latency);
}

// Types the session one key at a time, each after the one before has long been painted; nothing
// else runs in the page meanwhile.
async function typeSession(page) {
  for (const keys of session) {
    for (const key of keys.match(/\{[^}]*\}|./g)) {
      await pressKeys(page, key);
      await new Promise((resolve) => setTimeout(resolve, keySpacing));
    }
  }
}

// The page that does the least a page can do for a key: its handler changes one text node.
const oneTextNodePage = `<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>One text node</title></head>
<body><div id="text">-</div><script>
  const node = document.getElementById('text').firstChild;
  addEventListener('keydown', (event) => { event.preventDefault(); node.data = event.key; }, true);
</script></body></html>
`;

// A page with nothing but the program's screen as text: 25 rows of 80 characters, each one text
// node, in the page's font at the size that fills the window's width as the page's does, whose
// key handler sets the text of the given number of rows. What any page showing the screen as text
// takes from a key to its frame: one row for an ordinary key, every row for a whole screen.
function screenTextPage(rowsPerKey) {
  return `<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Screen text</title><style>
html, body { margin: 0; background: #000; color: #aaa; }
#rows { font: calc(100vw / 48.2)/1.25 "DejaVu Sans Mono", monospace; white-space: pre;
  font-variant-ligatures: none; font-kerning: none; }
#rows > div { height: 1.25em; contain: layout; }
</style></head>
<body><div id="rows"></div><script>
  const nodes = [];
  for (let r = 0; r < ${rows}; ++r) {
    const row = document.getElementById('rows').appendChild(document.createElement('div'));
    nodes.push(row.appendChild(document.createTextNode(' '.repeat(80))));
  }
  // Texts made before the first key, so that a key's handler only sets them: each row a key
  // differs from what it showed before.
  const lines = Array.from({ length: 90 }, (_, k) =>
    Array.from({ length: 80 }, (_, i) => String.fromCharCode(33 + ((i * 7 + k) % 90))).join(''));
  const first = ${rowsPerKey} === 1 ? 19 : 0;  // one row: the prompt's
  let count = 0;
  addEventListener('keydown', (event) => {
    event.preventDefault();
    ++count;
    for (let r = 0; r < ${rowsPerKey}; ++r) nodes[first + r].data = lines[(count + r) % 90];
  }, true);
</script></body></html>
`;
}

// Types the session holding each key down until the frame it brought is painted (or, for a key
// that changes nothing, a moment has passed), then releasing it.
async function typeSessionHeld(page) {
  for (const keys of session) {
    for (const key of keys.match(/\{[^}]*\}|./g)) {
      const name = key.length > 1 ? key.slice(1, -1) : key;
      const painted = page.evaluate(() => window.__bench.nextPainted());
      await page.keyboard.down(name);
      await painted;
      await page.keyboard.up(name);
      await new Promise((resolve) => setTimeout(resolve, keySpacing));
    }
  }
}

// The CPU time in milliseconds of a process's threads, every one of them (a renderer's main
// thread, its compositor and raster threads, a GPU process's threads), from the scheduler's
// account of each (/proc/PID/task/TID/schedstat, in nanoseconds; /proc/PID/schedstat is the main
// thread's alone); DevTools' own counts come in steps of 10 ms, too coarse for a page at rest.
function threadsCpu(pid) {
  let total = 0;
  for (const tid of fs.readdirSync(`/proc/${pid}/task`)) {
    try {
      total += Number(fs.readFileSync(`/proc/${pid}/task/${tid}/schedstat`, 'utf8').split(' ')[0]);
    } catch {
      // The thread ended between the listing and the reading.
    }
  }
  return total / 1e6;
}

// The CPU time in milliseconds of the browser's processes of a kind (renderer, GPU), all threads.
async function processCpu(browserSession, types) {
  let total = 0;
  for (const p of await processes(browserSession)) {
    if (!types.includes(p.type)) continue;
    try {
      total += threadsCpu(p.id);
    } catch {
      total += p.cpuTime * 1000;
    }
  }
  return total;
}

// A page in a browser of its own: the keys typed, then the CPU of its renderer and GPU processes
// per second over each window, counted in seconds from the last key.
async function restingPage(url, keys, windows) {
  const browser = await chromium.launch({ executablePath: chromiumPath, headless: true });
  const browserSession = await browser.newBrowserCDPSession();
  const page = await browser.newPage();
  await page.goto(url);
  await page.waitForTimeout(300);
  await pressKeys(page, keys);
  const typed = Date.now();
  const figures = [];
  for (const [from, to] of windows) {
    const until = typed + from * 1000;
    await new Promise((resolve) => setTimeout(resolve, Math.max(0, until - Date.now())));
    const renderer0 = await processCpu(browserSession, ['renderer']);
    const gpu0 = await processCpu(browserSession, ['GPU']);
    await new Promise((resolve) => setTimeout(resolve, (to - from) * 1000));
    const renderer = (await processCpu(browserSession, ['renderer'])) - renderer0;
    const gpu = (await processCpu(browserSession, ['GPU'])) - gpu0;
    const seconds = to - from;
    figures.push({
      renderer: renderer / seconds,
      gpu: gpu / seconds,
      both: (renderer + gpu) / seconds,
    });
  }
  await browser.close();
  return figures;
}

// Opens one page in a browser of its own, types the keys, lets it rest, and measures what the
// browser does over idleSeconds.
async function waitingBrowser(url, keys, pageOptions = {}) {
  const browser = await chromium.launch({ executablePath: chromiumPath, headless: true });
  const browserSession = await browser.newBrowserCDPSession();
  const page = await browser.newPage(pageOptions);
  await page.goto(url);
  await page.waitForTimeout(300);
  await pressKeys(page, keys);
  await page.waitForTimeout(500);
  const devtools = await page.context().newCDPSession(page);
  await devtools.send('Performance.enable');
  const metrics = async () =>
    Object.fromEntries(
      (await devtools.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]),
    );
  const processesBefore = await processes(browserSession);
  const before = await metrics();
  await new Promise((resolve) => setTimeout(resolve, idleSeconds * 1000));
  const after = await metrics();
  const processesAfter = await processes(browserSession);
  const cpuOf = (type) => {
    const sum = (list) =>
      list.filter((p) => !type || p.type === type).reduce((s, p) => s + p.cpuTime, 0);
    return (sum(processesAfter) - sum(processesBefore)) * 1000;
  };
  const figures = {
    task: (after.TaskDuration - before.TaskDuration) * 1000,
    thread: (after.ThreadTime - before.ThreadTime) * 1000,
    process: (after.ProcessTime - before.ProcessTime) * 1000,
    script: (after.ScriptDuration - before.ScriptDuration) * 1000,
    recalcs: after.RecalcStyleCount - before.RecalcStyleCount,
    layouts: after.LayoutCount - before.LayoutCount,
    cpu: { renderer: cpuOf('renderer'), gpu: cpuOf('GPU'), all: cpuOf(null) },
    heap: after.JSHeapUsedSize,
    // The page's renderer: the one whose CPU time is the page's own process time (the browser
    // keeps other renderers beside it).
    ...((pid) => ({ resident: statusBytes(pid, 'VmRSS'), anonymous: statusBytes(pid, 'RssAnon') }))(
      processesAfter
        .filter((p) => p.type === 'renderer')
        .sort(
          (a, b) =>
            Math.abs(a.cpuTime - after.ProcessTime) - Math.abs(b.cpuTime - after.ProcessTime),
        )[0].id,
    ),
  };
  await browser.close();
  return figures;
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
