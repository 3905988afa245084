// The benchmark of the web page in Debian's headless Chromium: the file's size (and gzipped), the
// time from navigation to the title painted when the page opens from file://, the time from a key
// to its frame over one session through every screen, the CPU the page uses while the program
// waits, and its memory. It prints the figures and asserts nothing. bench/run-web-benchmark runs it.
//
// "Painted" is taken as the end of the first frame after the screen changed: a task posted from
// that frame's animation frame callback runs once the frame's style, layout and paint are done.
// Chromium runs without its frame-rate limit here, so a frame is produced as soon as there is one
// to produce and the figures are the page's own cost rather than a wait for the next 60 Hz tick.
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
      const channel = new MessageChannel();
      channel.port1.onmessage = () => record(performance.now());
      channel.port2.postMessage(0);
    });
  addEventListener(
    'keydown',
    (event) => {
      pendingKey = { down: event.timeStamp, changed: null, painted: null };
      bench.keys.push(pendingKey);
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
      afterFrame((t) => (key.painted = t));
    }
  }).observe(document, { subtree: true, childList: true, characterData: true, attributes: true });
}

const session = [
  '{Enter}', 'X{Enter}', 'D{Enter}', 'MAK{Enter}', '{Enter}', 'A{Enter}',
  '4X{Backspace}0{Enter}', '7.44{ArrowLeft}{ArrowLeft}3{Enter}', '140{Enter}', '101{Enter}',
  '30{Escape}15{Enter}', 'N{Enter}', '60{Enter}7.20{Enter}140{Enter}100{Enter}20{Enter}',
  'Y{Enter}', 'D{Enter}', 'MAI{Enter}', '{Enter}', 'A{Enter}',
  '40{Enter}7.40{Enter}145{Enter}100{Enter}28{Enter}', 'Y{Enter}',
];

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const maximum = (values) => Math.max(...values);
const ms = (value) => `${value.toFixed(2)} ms`;
const mib = (bytes) => `${(bytes / 1048576).toFixed(1)} MiB`;

function residentBytes(pid) {
  try {
    const line = fs.readFileSync(`/proc/${pid}/status`, 'utf8').match(/^VmRSS:\s+(\d+) kB/m);
    return line ? Number(line[1]) * 1024 : NaN;
  } catch {
    return NaN;
  }
}

async function processes(browserSession) {
  const { processInfo } = await browserSession.send('SystemInfo.getProcessInfo');
  return processInfo;
}

async function main() {
  const bytes = fs.readFileSync(pageFile);
  console.log(`page                         ${pageFile}`);
  console.log(`file size                    ${(bytes.length / 1024).toFixed(1)} KiB (${bytes.length} bytes)`);
  console.log(`gzipped (level 9)            ${(zlib.gzipSync(bytes, { level: 9 }).length / 1024).toFixed(1)} KiB`);

  const browser = await chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    args: ['--disable-gpu-vsync', '--disable-frame-rate-limit'],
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
    firstPaints.push(
      await page.evaluate(
        () => performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? NaN,
      ),
    );
    await context.close();
  }
  console.log(
    `navigation to title painted  median ${ms(median(titleTimes))}, max ${ms(maximum(titleTimes))} over ${loads} loads` +
      ` (first contentful paint median ${ms(median(firstPaints))})`,
  );

  // A memory baseline: a renderer with an empty page, measured beside the page's.
  const blankContext = await browser.newContext();
  const blank = await blankContext.newPage();
  await blank.goto('about:blank');

  // Key to frame painted, one key at a time through the session.
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.addInitScript(instrumentPage);
  await page.goto(pageUrl);
  await page.waitForFunction(() => window.__bench.titlePainted !== null);
  for (const keys of session) {
    for (const key of keys.match(/\{[^}]*\}|./g)) {
      const count = await page.evaluate(() => window.__bench.keys.length);
      await pressKeys(page, key);
      await page.waitForFunction((n) => {
        const k = window.__bench.keys[n];
        return k !== undefined && k.painted !== null;
      }, count);
    }
  }
  const keys = await page.evaluate(() => window.__bench.keys);
  const toChange = keys.map((k) => k.changed - k.down);
  const toPaint = keys.map((k) => k.painted - k.down);
  console.log(`key to screen changed        median ${ms(median(toChange))}, max ${ms(maximum(toChange))} over ${keys.length} keys`);
  console.log(`key to frame painted         median ${ms(median(toPaint))}, max ${ms(maximum(toPaint))} over ${keys.length} keys`);

  // CPU while the program waits at the menu prompt: every process of the browser, and the page's
  // own main thread as Chromium's performance metrics count it.
  const devtools = await context.newCDPSession(page);
  await devtools.send('Performance.enable');
  const metrics = async () =>
    Object.fromEntries((await devtools.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  await page.waitForTimeout(500);
  const cpuBefore = await processes(browserSession);
  const metricsBefore = await metrics();
  await new Promise((resolve) => setTimeout(resolve, idleSeconds * 1000));
  const metricsAfter = await metrics();
  const cpuAfter = await processes(browserSession);
  const cpuSpent = (type) => {
    const sum = (list) => list.filter((p) => !type || p.type === type).reduce((s, p) => s + p.cpuTime, 0);
    return sum(cpuAfter) - sum(cpuBefore);
  };
  const spent = (name) => metricsAfter[name] - metricsBefore[name];
  console.log(
    `CPU while waiting            ${idleSeconds} s idle: page main thread tasks ${ms(spent('TaskDuration') * 1000)}, ` +
      `script ${ms(spent('ScriptDuration') * 1000)}, ${spent('RecalcStyleCount')} style recalcs, ${spent('LayoutCount')} layouts; ` +
      `renderer processes ${ms(cpuSpent('renderer') * 1000)}, all browser processes ${ms(cpuSpent(null) * 1000)}`,
  );

  // Memory: the page's JavaScript heap (the WebAssembly memory is outside it) and the resident
  // size of the renderers, the page's beside an empty page's.
  const renderers = cpuAfter.filter((p) => p.type === 'renderer').map((p) => residentBytes(p.id));
  const heap = metricsAfter.JSHeapUsedSize;
  const wasmBytes = await page.evaluate(() => {
    for (const value of Object.values(window)) {
      if (value instanceof WebAssembly.Memory) return value.buffer.byteLength;
    }
    return typeof HEAP8 !== 'undefined' ? HEAP8.length : NaN;
  });
  console.log(
    `memory                       JS heap used ${mib(heap)}, WebAssembly memory ${Number.isNaN(wasmBytes) ? 'not visible' : mib(wasmBytes)}; ` +
      `renderer resident sizes ${renderers.map(mib).join(', ')} (one of them the empty page's)`,
  );
  await browser.close();
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
