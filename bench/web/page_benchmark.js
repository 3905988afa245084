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
// The session is typed as the browser tests type, each key pressed and released at once: its
// keyup then often reaches the page while the key's frame is being made, and as input it runs
// before the task that marks the end of the frame, so that the figure holds the keyup's handling
// too. The session is therefore typed a second time, in a fresh page, with each key held down
// until its frame is painted and released after, as a person's keys come up long after the
// frame; both figures are printed, with how many keys' keyups were handled before their frame's
// end.
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { pathToFileURL } = require('node:url');

const repository = path.resolve(__dirname, '../..');
const { chromium } = require(path.join(repository, 'tests/web/node_modules/playwright'));
const { pressKeys } = require(path.join(repository, 'tests/web/key_steps'));

const pageFile = path.resolve(process.argv[2] || path.join(repository, 'build/web/zandiro.html'));
const pageUrl = pathToFileURL(pageFile).href;
const chromiumPath = process.env.ZANDIRO_CHROMIUM || '/usr/bin/chromium';
const loads = 15;
const idleSeconds = 5;

// Installed before the page's own script: notes when the title is first painted, and for each
// key the time from its keydown event to the first change of the screen and to that frame painted.
function instrumentPage() {
  const bench = { titlePainted: null, titleShown: null, keys: [] };
  Object.defineProperty(window, '__bench', { value: bench });
  let pendingKey = null;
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
        afterFrame((t) => (bench.titlePainted = t));
      }
    }
    if (pendingKey && pendingKey.changed === null) {
      const key = pendingKey;
      key.changed = now;
      afterFrame((t, frameStart) => {
        key.painted = t;
        key.frameStart = frameStart;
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

  // The same session with each key held until its frame is painted, in a fresh page.
  const heldContext = await browser.newContext();
  const held = await heldContext.newPage();
  await held.addInitScript(instrumentPage);
  await held.goto(pageUrl);
  await held.waitForFunction(() => window.__bench.titlePainted !== null);
  await typeSessionHeld(held);
  printKeyFigures(await held.evaluate(() => window.__bench.keys), 'held until painted');
  await heldContext.close();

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
  const still = await waitingBrowser(pageUrl, '{Enter}', { reducedMotion: 'reduce' });
  const empty = await waitingBrowser('about:blank', '');
  const cpu = (figures) =>
    `renderers ${ms(figures.cpu.renderer)}, GPU ${ms(figures.cpu.gpu)}, all processes ${ms(figures.cpu.all)}`;
  console.log(
    `CPU while waiting            over ${idleSeconds} s: the page's renderer ${ms(waiting.process)}, its main thread ` +
      `${ms(waiting.thread)} (${ms(waiting.task)} of tasks, script ${ms(waiting.script)}, ${waiting.recalcs} style ` +
      `recalculations, ${waiting.layouts} layouts); every process: ${cpu(waiting)}; ` +
      `under prefers-reduced-motion (the cursor does not blink) the renderer ${ms(still.process)}, every process: ` +
      `${cpu(still)}; an empty page's renderer ${ms(empty.process)}, every process: ${cpu(empty)}`,
  );
  console.log(
    `memory                       JS heap used ${mib(waiting.heap)}; the page's renderer ${mib(waiting.resident)} resident, ` +
      `${mib(waiting.anonymous)} of it its own (an empty page's renderer ${mib(empty.resident)}, ${mib(empty.anonymous)})`,
  );
}

// Types the session one key at a time, each after the one before has long been painted; nothing
// else runs in the page meanwhile.
async function typeSession(page) {
  for (const keys of session) {
    for (const key of keys.match(/\{[^}]*\}|./g)) {
      await pressKeys(page, key);
      await new Promise((resolve) => setTimeout(resolve, 60));
    }
  }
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
      await new Promise((resolve) => setTimeout(resolve, 60));
    }
  }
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
