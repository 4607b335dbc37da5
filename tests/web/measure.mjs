// Measures the web page by hand (not a test): the site's size, the time from loading the page
// to the title screen, and the processor time Chromium spends while the game plays.
//   node tests/web/measure.mjs [SITE_FOLDER] [SECONDS]
import {readFileSync, readdirSync, statSync} from 'node:fs';
import {join, resolve} from 'node:path';
import {gzipSync} from 'node:zlib';
import {chromium} from 'playwright-core';

import {serve} from '../../scripts/serve-web.mjs';

const site = resolve(process.argv[2] || 'build-web/web');
const seconds = Number(process.argv[3] || 10);

const kib = (bytes) => (bytes / 1024).toFixed(1).padStart(7);
let total = 0;
let packedTotal = 0;
for (const name of readdirSync(site).sort()) {
  const size = statSync(join(site, name)).size;
  total += size;
  const packed = gzipSync(readFileSync(join(site, name))).length;
  packedTotal += packed;
  console.log(`${name.padEnd(14)} ${kib(size)} KiB, ${kib(packed)} KiB compressed (gzip)`);
}
console.log(`${'site'.padEnd(14)} ${kib(total)} KiB, ${kib(packedTotal)} KiB compressed (gzip)`);

const server = await serve(site);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});

// A checksum of the game's pixels, taken in the page.
const checksum = () => {
  const canvas = document.getElementById('screen');
  const bytes = canvas.getContext('2d').getImageData(0, 0, 320, 200).data;
  let sum = 0;
  for (let i = 0; i < bytes.length; ++i) {
    sum = (sum * 31 + bytes[i]) >>> 0;
  }
  return sum;
};

async function load(context) {
  const page = await context.newPage();
  const start = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => window.rombix && window.rombix.module, null, {polling: 10});
  const running = Date.now() - start;
  let last = null;
  let since = 0;
  for (;;) {
    const sum = await page.evaluate(checksum);
    if (sum !== last) {
      last = sum;
      since = Date.now();
    } else if (Date.now() - since > 1500) {
      return {page, sum, running, millis: since - start};
    }
    await page.waitForTimeout(10);
  }
}

async function cpuSeconds(session) {
  const info = await session.send('SystemInfo.getProcessInfo');
  const byType = {};
  for (const process of info.processInfo) {
    byType[process.type] = (byType[process.type] || 0) + process.cpuTime;
  }
  return byType;
}

async function share(session, what, action, span) {
  const before = await cpuSeconds(session);
  await action();
  const after = await cpuSeconds(session);
  const parts = Object.keys(after).map((type) => {
    const used = (after[type] - (before[type] || 0)) / span;
    return `${type} ${(100 * used).toFixed(1)}%`;
  });
  const all = Object.keys(after).reduce((s, t) => s + after[t] - (before[t] || 0), 0) / span;
  console.log(`CPU ${what}: ${(100 * all).toFixed(1)}% of one core over ${span} s (` +
              parts.join(', ') + ')');
}

for (let i = 0; i < 3; ++i) {
  const context = await browser.newContext();
  const {running, millis} = await load(context);
  console.log(`load ${i + 1}: the program runs ${running} ms and the title is in place ` +
              `${millis} ms after the page was asked for`);
  await context.close();
}

const context = await browser.newContext();
const {page} = await load(context);
const session = await browser.newBrowserCDPSession();
await page.keyboard.press('Enter');
await page.waitForTimeout(2000);
await page.keyboard.press('Enter');
await page.waitForTimeout(2000);
await share(session, 'while playing, no key held', () => page.waitForTimeout(seconds * 1000),
            seconds);
await share(session, 'while holding an arrow key', async () => {
  await page.keyboard.down('ArrowRight');
  await page.waitForTimeout(2000);
  await page.keyboard.up('ArrowRight');
}, 2);
await page.keyboard.press('Escape');
await page.waitForTimeout(1000);
await share(session, 'at the quit question (waiting for a key)',
            () => page.waitForTimeout(seconds * 1000), seconds);
await browser.close();
server.close();
