// The page as a site on a web server (build/web/site/, made by hosts/web/make_site.mjs), served
// here on 127.0.0.1 by a small static server of the test's own: the browser can install it, after
// a first visit it opens with the server stopped, and a new build is taken at a following load
// while the old build's cache goes. The page alone, from file:// or under its own name, still asks
// for nothing.
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { test, expect, chromium } = require('@playwright/test');
const { readPalette } = require('../../hosts/web/palette.cjs');
const { expectNativeScreen, pageFile, pageUrl } = require('./page_screen');
const { readPng } = require('./png');

const repository = path.resolve(__dirname, '../..');
const palette = readPalette();
const siteFolder = process.env.ZANDIRO_WEB_SITE || path.join(path.dirname(pageFile), 'site');
const siteFiles = [
  'index.html',
  'manifest.webmanifest',
  'icon-192.png',
  'icon-512.png',
  'service_worker.js',
];

const types = {
  '.html': 'text/html; charset=utf-8',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.js': 'text/javascript; charset=utf-8',
};

// Serves the files of server.root (which a test may change between loads), a folder's address as
// its index.html, on a free port of 127.0.0.1.
async function startServer(root) {
  const server = http.createServer((request, response) => {
    let name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(server.root, path.normalize(name));
    if (!file.startsWith(server.root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    const type = types[path.extname(file)] || 'application/octet-stream';
    response.writeHead(200, { 'Content-Type': type });
    response.end(fs.readFileSync(file));
  });
  server.root = root;
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  server.url = `http://127.0.0.1:${server.address().port}/`;
  server.stop = () =>
    new Promise((resolve) => {
      server.close(resolve);
      server.closeAllConnections();
    });
  return server;
}

const hashOf = (folder) =>
  fs.readFileSync(path.join(folder, 'service_worker.js'), 'utf8').match(/contentHash = '(\w+)'/)[1];

// Opens the site and waits until its worker is active and controls the page, its files cached.
async function firstVisit(page, url) {
  await page.goto(url);
  await expectNativeScreen(page, '', 'the title screen of the site');
  await page.evaluate(() => navigator.serviceWorker.ready);
  await expect
    .poll(() => page.evaluate(() => Boolean(navigator.serviceWorker.controller)))
    .toBe(true);
}

const cacheNames = (page) => page.evaluate(() => caches.keys());

test('the folder holds the page, a manifest with the screen black and icons of its colours', () => {
  expect(fs.readdirSync(siteFolder).sort()).toEqual([...siteFiles].sort());
  expect(fs.readFileSync(path.join(siteFolder, 'index.html'))).toEqual(fs.readFileSync(pageFile));
  const manifestFile = path.join(siteFolder, 'manifest.webmanifest');
  const manifest = JSON.parse(fs.readFileSync(manifestFile, 'utf8'));
  expect(manifest).toMatchObject({
    name: 'ZANDIRO',
    short_name: 'ZANDIRO',
    start_url: './',
    display: 'standalone',
    background_color: palette[0],
    theme_color: palette[0],
  });
  expect(palette[0]).toBe('#000000');
  expect(manifest.icons.map((icon) => [icon.sizes, icon.purpose])).toEqual([
    ['192x192', 'any'],
    ['512x512', 'maskable'],
  ]);
  const rgb = (colour) => [1, 3, 5].map((i) => parseInt(colour.slice(i, i + 2), 16));
  const colours = new Set(palette.map((colour) => rgb(colour).join()));
  for (const icon of manifest.icons) {
    const picture = readPng(fs.readFileSync(path.join(siteFolder, icon.src)));
    const size = Number(icon.sizes.split('x')[0]);
    expect([picture.width, picture.height]).toEqual([size, size]);
    // Every pixel in one of the screen's colours, the picture not all background; in a maskable
    // icon, the screen black everywhere outside its safe zone, the circle of 40% of its size.
    let drawn = 0;
    const foreign = new Set();
    const outside = [];
    const black = rgb(palette[0]).join();
    for (let y = 0; y < size; y++) {
      for (let x = 0; x < size; x++) {
        const pixel = picture.at(x, y).join();
        if (!colours.has(pixel)) foreign.add(pixel);
        if (pixel === black) continue;
        drawn++;
        if (Math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) > 0.4 * size) outside.push([x, y]);
      }
    }
    expect([...foreign]).toEqual([]);
    expect(drawn).toBeGreaterThan(size * size * 0.02);
    if (icon.purpose === 'maskable') expect(outside).toEqual([]);
  }
});

// Chromium installs no app from a private window, which each test's own context is: this test
// runs in a browser with a profile of its own.
test('served over http the site can be installed and asks nothing of another origin', async (
  {},
  testInfo,
) => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zandiro-profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    ...testInfo.project.use.launchOptions,
    headless: true,
  });
  const server = await startServer(siteFolder);
  try {
    const requests = [];
    context.on('request', (request) => requests.push(request.url()));
    const page = context.pages()[0] || (await context.newPage());
    await firstVisit(page, server.url);
    const session = await context.newCDPSession(page);
    await expect
      .poll(async () => (await session.send('Page.getInstallabilityErrors')).installabilityErrors)
      .toEqual([]);
    const { errors } = await session.send('Page.getAppManifest');
    expect(errors).toEqual([]);
    const allowed = ['', ...siteFiles].map((name) => server.url + name);
    expect(requests.filter((url) => !allowed.includes(url))).toEqual([]);
  } finally {
    await context.close();
    await server.stop();
    fs.rmSync(profile, { recursive: true, force: true });
  }
});

test('after a first visit the site opens and runs with its server stopped', async ({ page }) => {
  const server = await startServer(siteFolder);
  await firstVisit(page, server.url);
  await server.stop();
  await page.reload();
  await expectNativeScreen(page, '', 'the title screen, offline');
  const another = await page.context().newPage();
  await another.goto(`${server.url}index.html`);
  await expectNativeScreen(another, '', 'the title screen in another tab, offline');
  await another.keyboard.press('Enter');
  await expectNativeScreen(another, '\r', 'the menu, offline');
});

test('a new build is taken at the next load while online, and the old cache deleted', async ({
  page,
}) => {
  // Another build: the same page under another title, made into a site as the build makes one.
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zandiro-site-'));
  const server = await startServer(siteFolder);
  try {
    const otherPage = path.join(folder, 'other.html');
    const html = fs.readFileSync(pageFile, 'utf8');
    const retitled = html.replace('<title>ZANDIRO 1.0</title>', '<title>ZANDIRO (new)</title>');
    expect(retitled).not.toBe(html);
    fs.writeFileSync(otherPage, retitled);
    const otherSite = path.join(folder, 'site');
    execFileSync('node', [path.join(repository, 'hosts/web/make_site.mjs'), otherPage, otherSite]);
    const [oldHash, newHash] = [hashOf(siteFolder), hashOf(otherSite)];
    expect(newHash).not.toBe(oldHash);

    await firstVisit(page, server.url);
    expect(await cacheNames(page)).toEqual([`zandiro-${oldHash} ${server.url}`]);
    server.root = otherSite;
    // The load that finds the new build still shows the old one, from the cache; the new worker
    // installs meanwhile, takes over and deletes the old cache, and the page is left as it is.
    await page.reload();
    expect(await page.title()).toBe('ZANDIRO 1.0');
    await page.evaluate(() => (window.typedInto = true));
    await expect.poll(() => cacheNames(page)).toEqual([`zandiro-${newHash} ${server.url}`]);
    expect(await page.evaluate(() => window.typedInto)).toBe(true);
    await page.reload();
    expect(await page.title()).toBe('ZANDIRO (new)');
    await expectNativeScreen(page, '', 'the title screen of the new build');
  } finally {
    await server.stop();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

// The page alone: from its file:// address, and served over http under its own name rather than
// as a site's index.html.
for (const served of [false, true]) {
  const where = served ? 'on a server' : 'from file://';
  test(`the page alone ${where} asks for no worker and no manifest`, async ({ page }) => {
    const server = served ? await startServer(path.dirname(pageFile)) : null;
    try {
      const url = served ? `${server.url}${path.basename(pageFile)}` : pageUrl;
      const requests = [];
      page.context().on('request', (request) => requests.push(request.url()));
      await page.goto(url);
      await expectNativeScreen(page, '', 'the title screen of the page alone');
      expect(await page.locator('link[rel="manifest"]').count()).toBe(0);
      expect(page.context().serviceWorkers()).toEqual([]);
      if (served) {
        expect(await page.evaluate(() => navigator.serviceWorker.getRegistrations())).toEqual([]);
      }
      expect(requests).toEqual([url]);
    } finally {
      await server?.stop();
    }
  });
}
