// The browser tests of the web page: Debian's Chromium, headless, driven by Playwright. The page
// and the native screen player come from the builds that tests/web/run-browser-tests names.
const path = require('node:path');
const { defineConfig } = require('@playwright/test');

const repository = path.resolve(__dirname, '../..');

module.exports = defineConfig({
  testDir: __dirname,
  testMatch: '*.test.js',
  outputDir: path.join(repository, 'build/web-tests/results'),
  timeout: 60_000,
  expect: { timeout: 10_000 },
  fullyParallel: true,
  workers: 4,
  forbidOnly: true,
  reporter: [['list']],
  use: {
    browserName: 'chromium',
    headless: true,
    launchOptions: {
      executablePath: process.env.ZANDIRO_CHROMIUM || '/usr/bin/chromium',
    },
    viewport: { width: 1024, height: 640 },
    trace: 'off',
  },
});
