// The web page's tests: the built site, served on 127.0.0.1, in Debian's Chromium, next to
// headless runs of the native program with the same data files.
//   node tests/web/run_tests.mjs SITE_FOLDER NATIVE_PROGRAM
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {copyFileSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, resolve} from 'node:path';
import {after, before, test} from 'node:test';
import {chromium} from 'playwright-core';

import {serve} from '../../scripts/serve-web.mjs';

const site = resolve(process.argv[2] || 'build-web/web');
const program = resolve(process.argv[3] || 'build-strict/src/rombix3');
const dataFiles = ['rombix3.DAT', 'rombix3.spr', 'rombix3.FNT', 'rombixop.epf'];
const hostData = resolve(site, '../host/data');
const scratch = mkdtempSync(join(tmpdir(), 'rombix3-web-'));

const AtTitle = 'wait 300\n';
const AtIntro = 'wait 100\n';
const Thanks = 'Thank you for playing Rombix 3!';

let server;
let url;

// --- Headless runs of the native program --------------------------------------------------

function gameDirectory(name) {
  const dir = join(scratch, name);
  spawnSync('mkdir', ['-p', dir]);
  for (const file of dataFiles) {
    copyFileSync(join(hostData, file), join(dir, file));
  }
  return dir;
}

function runNative(dir, args) {
  const run = spawnSync(program, ['--headless', ...args], {cwd: dir, encoding: 'utf8'});
  assert.equal(run.error, undefined, String(run.error));
  return run;
}

function runScript(name, script, extra = []) {
  const dir = gameDirectory(name);
  writeFileSync(join(dir, 'script.txt'), script);
  const run = runNative(dir, ['--script', 'script.txt', ...extra]);
  assert.equal(run.status, 0, run.stderr);
  return dir;
}

// The level's written solution as keys, one a tick (as the level tests play it).
function solutionKeys(levelSource) {
  const line = readFileSync(levelSource, 'utf8').split('\n').find((l) => l.startsWith('solution'));
  const names = {U: 'up', D: 'down', L: 'left', R: 'right'};
  const keys = [];
  for (const step of line.split(/\s+/).slice(1)) {
    const [, count, move] = step.match(/^(\d*)([UDLRW])$/);
    for (let i = 0; i < Number(count || 1); ++i) {
      keys.push(move === 'W' ? '' : 'key ' + names[move] + '\n');
    }
  }
  return keys.join('wait 10\n');
}

// --- The browser ----------------------------------------------------------------------------

const launchOptions = {
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync'],
};

// Chromium with a profile of its own, and its first page with the errors it logs collected.
async function openBrowser() {
  const profile = mkdtempSync(join(scratch, 'profile-'));
  const context = await chromium.launchPersistentContext(profile, {...launchOptions,
                                                                   acceptDownloads: true});
  const page = context.pages()[0] || await context.newPage();
  const errors = collectErrors(page);
  return {context, page, errors};
}

function collectErrors(page, errors = []) {
  page.on('pageerror', (error) => errors.push('page error: ' + error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') {
      errors.push('console error: ' + message.text());
    }
  });
  page.on('requestfailed', (request) => errors.push('request failed: ' + request.url()));
  page.on('response', (response) => {
    if (response.status() >= 400) {
      errors.push(`${response.status()} for ${response.url()}`);
    }
  });
  return errors;
}

// The game's own pixels, RGBA, from the page's #screen canvas.
async function screenPixels(page) {
  const text = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const bytes = canvas.getContext('2d').getImageData(0, 0, 320, 200).data;
    let binary = '';
    for (let i = 0; i < bytes.length; ++i) {
      binary += String.fromCharCode(bytes[i]);
    }
    return btoa(binary);
  });
  return Buffer.from(text, 'base64');
}

// A PNG shot of the headless program, decoded by the browser, RGBA.
async function shotPixels(page, file) {
  const text = await page.evaluate(async (png) => {
    const blob = await (await fetch('data:image/png;base64,' + png)).blob();
    const image = await createImageBitmap(blob, {colorSpaceConversion: 'none',
                                                  premultiplyAlpha: 'none'});
    const canvas = new OffscreenCanvas(320, 200);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const bytes = context.getImageData(0, 0, 320, 200).data;
    let binary = '';
    for (let i = 0; i < bytes.length; ++i) {
      binary += String.fromCharCode(bytes[i]);
    }
    return btoa(binary);
  }, readFileSync(file).toString('base64'));
  return Buffer.from(text, 'base64');
}

// Pixels that differ, outside the mask (pixels that move by themselves).
function differingPixels(a, b, mask = null) {
  let count = 0;
  for (let i = 0; i < a.length; i += 4) {
    if (mask && mask[i / 4]) {
      continue;
    }
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) {
      ++count;
    }
  }
  return count;
}

// The rectangle around every pixel that changed between two pictures of each pair: the part
// of the picture that changes by itself (the level's clock).
function changeMask(pairs) {
  let [left, top, right, bottom] = [320, 200, -1, -1];
  for (const [a, b] of pairs) {
    for (let i = 0; i < a.length; i += 4) {
      if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) {
        const x = (i / 4) % 320;
        const y = Math.floor(i / 4 / 320);
        [left, top] = [Math.min(left, x), Math.min(top, y)];
        [right, bottom] = [Math.max(right, x), Math.max(bottom, y)];
      }
    }
  }
  const mask = new Uint8Array(320 * 200);
  for (let y = top; y <= bottom; ++y) {
    mask.fill(1, y * 320 + left, y * 320 + right + 1);
  }
  return mask;
}

// Until the picture holds still for a while (a rest point of the game), after it has changed
// from the one given.
async function atRest(page, from = null, stillFor = 600, timeout = 20000) {
  const end = Date.now() + timeout;
  let last = await screenPixels(page);
  while (from && differingPixels(last, from) === 0 && Date.now() < end) {
    await page.waitForTimeout(50);
    last = await screenPixels(page);
  }
  let since = Date.now();
  while (Date.now() < end) {
    await page.waitForTimeout(100);
    const now = await screenPixels(page);
    if (differingPixels(now, last) !== 0) {
      last = now;
      since = Date.now();
    } else if (Date.now() - since >= stillFor && last.some((v, i) => i % 4 !== 3 && v !== 0)) {
      return last;
    }
  }
  assert.fail('the picture did not come to rest');
}

async function loadTitle(page) {
  await page.goto(url);
  await page.waitForFunction(() => window.rombix && window.rombix.module, null,
                             {timeout: 30000});
  return atRest(page);
}

async function consoleText(page) {
  return page.evaluate(() => document.getElementById('console').textContent);
}

before(async () => {
  server = await serve(site);
  url = `http://127.0.0.1:${server.address().port}/`;
});

after(() => {
  server.close();
  rmSync(scratch, {recursive: true, force: true});
});

// --- The tests ------------------------------------------------------------------------------

test('a session in the page: title, play, farewell and its recording', async (t) => {
  const browser = await openBrowser();
  const {page} = browser;
  const shots = runScript('session', AtTitle + 'shot title.png\nkey enter\n' + AtIntro +
      'shot intro.png\nkey enter\nwait 100\nshot p0.png\nwait 100\nshot p0b.png\n' +
      'key down\nwait 100\nshot p1.png\nwait 100\nshot p1b.png\n' +
      'key right\nwait 30\nkey right\nwait 100\nshot p2.png\nwait 100\nshot p2b.png\n' +
      'key right\nwait 10\n'.repeat(25) + 'wait 100\nshot p3.png\nwait 100\nshot p3b.png\n');
  const shot = (name) => shotPixels(page, join(shots, name));

  let title = null;
  await t.test('the title is the headless program\'s, pixel for pixel', async () => {
    title = await loadTitle(page);
    assert.equal(differingPixels(title, await shot('title.png')), 0);
  });

  await t.test('Enter begins level 1 and its intro waits', async () => {
    await page.keyboard.press('Enter');
    const intro = await atRest(page, title);
    assert.equal(differingPixels(intro, await shot('intro.png')), 0);
  });

  await t.test('the intro\'s key starts play and the arrows move the player', async () => {
    const steps = [
      [null, 'p0.png', 'p0b.png'],
      [['ArrowDown'], 'p1.png', 'p1b.png'],
      [['ArrowRight', 'ArrowRight'], 'p2.png', 'p2b.png'],
      // Held, the key repeats: the player runs on to the wall past the row's diamond.
      [['hold ArrowRight'], 'p3.png', 'p3b.png'],
    ];
    const pairs = [];
    for (const [, first, second] of steps) {
      pairs.push([await shot(first), await shot(second)]);
    }
    // The level's clock counts on by itself; everything else is at rest.
    const mask = changeMask(pairs);
    assert.ok(mask.some((v) => v) && !mask.every((v) => v), 'the clock is found');
    await page.keyboard.press('Enter');
    let before = null;
    for (const [keys, first] of steps) {
      for (const key of keys || []) {
        const held = key.startsWith('hold ');
        await page.keyboard.down(key.replace('hold ', ''));
        await page.waitForTimeout(held ? 3000 : 0);
        await page.keyboard.up(key.replace('hold ', ''));
        await page.waitForTimeout(300);
      }
      await page.waitForTimeout(1000);
      const seen = await screenPixels(page);
      const expected = await shot(first);
      assert.equal(differingPixels(seen, expected, mask), 0, `after ${keys} (${first})`);
      if (before) {
        assert.notEqual(differingPixels(seen, before, mask), 0, `${keys} moved nothing`);
      }
      before = seen;
    }
  });

  await t.test('Esc then Y shows the farewell and offers to play again', async () => {
    await page.keyboard.press('Escape');
    await page.waitForTimeout(500);
    await page.keyboard.press('Y');
    await page.waitForFunction(() => window.rombix.ended, null, {timeout: 10000});
    assert.match(await consoleText(page), new RegExp(Thanks));
    assert.equal(await page.evaluate(() => window.rombix.exitCode), 0);
    assert.equal(await page.isVisible('#again'), true);
    assert.equal(await page.isVisible('#screen'), false);
  });

  await t.test('the session\'s recording plays back headless', async () => {
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download')]);
    const dir = gameDirectory('playback');
    await download.saveAs(join(dir, 'session.rec'));
    const run = runNative(dir, ['--play', 'session.rec']);
    assert.equal(run.status, 0, run.stderr);
  });

  await t.test('the page logged no error', () => {
    assert.deepEqual(browser.errors, []);
  });
  await browser.context.close();
});

test('a recording dropped on the page leaves the best scores alone; a level won keeps its own',
     async (t) => {
  const browser = await openBrowser();
  const {page} = browser;
  const source = resolve(site, '../../data/levels/01-first-dig.txt');
  const recorded = runScript('best', AtTitle + 'key enter\n' + AtIntro + solutionKeys(source) +
      'wait 50\nkey enter\nwait 300\n', ['--record', 'level1.rec']);
  const original = readFileSync(join(hostData, 'rombix3.DAT'));
  assert.ok(!readFileSync(join(recorded, 'rombix3.DAT')).equals(original),
            'the headless run kept no best score');
  const storedLevelFile = async () => Buffer.from(await page.evaluate(
      () => Array.from(window.rombix.module.FS.readFile('/save/rombix3.DAT'))));

  await loadTitle(page);
  await t.test('a recording dropped on the page is watched to its end, the best scores kept',
               async () => {
    const bytes = readFileSync(join(recorded, 'level1.rec')).toString('base64');
    await page.evaluate((text) => {
      const bytes = Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
      const transfer = new DataTransfer();
      transfer.items.add(new File([bytes], 'level1.rec'));
      document.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true,
                                                    cancelable: true}));
    }, bytes);
    await page.waitForFunction(() => window.rombix.ended, null, {timeout: 60000});
    assert.equal(await page.evaluate(() => window.rombix.exitCode), 0);
    assert.ok((await storedLevelFile()).equals(original), 'the playback wrote a best score');
  });

  // The level's solution, a key at a time: earth and diamonds only, so the pace does not matter.
  let won = null;
  await t.test('a level won in the page writes its best score', async () => {
    const title = await loadTitle(page);
    await page.keyboard.press('Enter');
    await atRest(page, title);
    const keys = {up: 'ArrowUp', down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight'};
    for (const line of solutionKeys(source).split('\n')) {
      if (line.startsWith('key ')) {
        await page.keyboard.press(keys[line.slice(4)]);
        await page.waitForTimeout(150);
      }
    }
    await page.waitForTimeout(1000);
    await page.keyboard.press('Enter');
    await page.waitForFunction(([low, high]) => {
      const bytes = window.rombix.module.FS.readFile('/save/rombix3.DAT');
      return bytes[0] !== low || bytes[1] !== high;
    }, [original[0], original[1]], {timeout: 20000});
    won = await storedLevelFile();
    assert.ok(won.subarray(2).equals(original.subarray(2)), 'only the best score is written');
  });

  await t.test('the level file with the best score is there after a reload', async () => {
    await loadTitle(page);
    assert.ok((await storedLevelFile()).equals(won), 'the best score is kept');
  });

  await t.test('the page logged no error', () => {
    assert.deepEqual(browser.errors, []);
  });
  await browser.context.close();
});

test('a game controller plays with the desktop\'s mapping', async (t) => {
  const browser = await openBrowser();
  const {page} = browser;
  // A controller of the standard mapping that the test holds the buttons and stick of.
  await page.addInitScript(() => {
    const pad = {
      index: 0, id: 'test pad', connected: true, mapping: 'standard', timestamp: 0,
      axes: [0, 0, 0, 0],
      buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0})),
    };
    window.testPad = pad;
    navigator.getGamepads = () => [pad, null, null, null];
    window.holdButton = (button, held) => {
      pad.buttons[button] = {pressed: held, touched: held, value: held ? 1 : 0};
    };
    window.attachPad = () => {
      const event = new Event('gamepadconnected');
      Object.defineProperty(event, 'gamepad', {value: pad});
      window.dispatchEvent(event);
    };
  });
  const shots = runScript('pad', AtTitle + 'joy 200 200 0\nkey enter\n' + AtIntro +
                          'shot intro.png\n');
  const press = async (button) => {
    await page.evaluate((b) => window.holdButton(b, true), button);
    await page.waitForTimeout(200);
    await page.evaluate((b) => window.holdButton(b, false), button);
    await page.waitForTimeout(200);
  };

  await page.goto(url);
  await page.evaluate(() => window.attachPad());
  await page.waitForFunction(() => window.rombix && window.rombix.module, null, {timeout: 30000});
  const title = await atRest(page);

  await t.test('Start begins level 1', async () => {
    await press(9);
    const intro = await atRest(page, title);
    assert.equal(differingPixels(intro, await shotPixels(page, join(shots, 'intro.png'))), 0);
  });

  await t.test('the d-pad moves the player', async () => {
    await press(9);  // Start also ends the intro
    await page.waitForTimeout(500);
    const before = await screenPixels(page);
    await press(13);  // down
    await page.waitForTimeout(500);
    assert.ok(differingPixels(await screenPixels(page), before) > 100, 'the player moved');
  });

  await t.test('Back asks to quit and the north button answers Y', async () => {
    await press(8);
    await page.waitForTimeout(300);
    await press(3);
    await page.waitForFunction(() => window.rombix.ended, null, {timeout: 10000});
    assert.match(await consoleText(page), new RegExp(Thanks));
  });

  await t.test('the page logged no error', () => {
    assert.deepEqual(browser.errors, []);
  });
  await browser.context.close();
});

test('every level plays in the page as it does headless, call for call', async () => {
  const levels = readdirSync(resolve(site, '../../data/levels')).filter((n) => n.endsWith('.txt'))
      .sort();
  const recordings = levels.map((name, n) => {
    const source = readFileSync(resolve(site, '../../data/levels', name), 'utf8');
    const password = source.match(/^password (\S+)$/m)[1];
    // From the title by the level's password into two seconds of play, then quit.
    const dir = runScript('level' + (n + 1), AtTitle + `key p\nwait 100\ntype ${password}\n` +
        'wait 5\nkey enter\n' + AtIntro + 'key enter\nwait 200\nkey esc\nwait 50\nkey y\n' +
        'wait 300\n', ['--record', 'level.rec', '--trace', 'trace.txt']);
    const trace = readFileSync(join(dir, 'trace.txt'), 'utf8');
    assert.match(trace, new RegExp(`^level ${n}$`, 'm'), `${name} is reached by ${password}`);
    return readFileSync(join(dir, 'level.rec')).toString('base64');
  });
  // Each page in a window of its own (pages behind others would be slowed down), with a
  // storage of its own.
  const browser = await chromium.launch(launchOptions);
  const errors = [];
  const watch = async (recording) => {
    const context = await browser.newContext();
    const page = await context.newPage();
    collectErrors(page, errors);
    await page.goto(url);
    await page.waitForFunction(() => window.rombix && window.rombix.module, null,
                               {timeout: 30000});
    await page.evaluate((text) => {
      const bytes = Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
      const transfer = new DataTransfer();
      transfer.items.add(new File([bytes], 'level.rec'));
      document.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true,
                                                    cancelable: true}));
    }, recording);
    await page.waitForFunction(() => window.rombix.ended, null, {timeout: 90000});
    const code = await page.evaluate(() => window.rombix.exitCode);
    await context.close();
    return code;
  };
  // A few pages at a time, each watching one level's recording to its end.
  const codes = [];
  for (let first = 0; first < recordings.length; first += 5) {
    codes.push(...await Promise.all(recordings.slice(first, first + 5).map(watch)));
  }
  await browser.close();
  assert.deepEqual(codes, recordings.map(() => 0));
  assert.deepEqual(errors, []);
});
