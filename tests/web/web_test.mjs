// SPDX-License-Identifier: GPL-3.0-or-later
// The browser build in headless Chromium: a broken content download shows
// a clear message; the first visit makes the content and reaches the form;
// windowed 640 x 480, the title is drawn and its music plays; "Play" flies
// to the town; a click on the ground walks the wizard; Escape opens the
// pause menu; F12 ends on the closing page. A later visit starts from the
// stored content. Screenshots and timings go to the output folder.
// Usage: node web_test.mjs SITE_DIR OUT_DIR
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error('usage: node web_test.mjs SITE_DIR OUT_DIR');
  process.exit(2);
}
mkdirSync(out, { recursive: true });

const CHROMIUM_ARGS = [
  '--headless=new', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--autoplay-policy=no-user-gesture-required', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic',
];
const failures = [];
const log = [];
const figures = {};
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
  return ok;
}

// python3's static server on a free port of 127.0.0.1.
function serve(dir) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '0', '--directory', dir],
                         { stdio: ['ignore', 'pipe', 'pipe'] });
    server.stdout.on('data', (chunk) => {
      const m = /port (\d+)/.exec(chunk.toString());
      if (m) resolve({ server, url: `http://127.0.0.1:${m[1]}/` });
    });
    server.on('error', reject);
    server.on('exit', (code) => reject(new Error(`http.server ended (${code})`)));
  });
}

async function browserWith(profile) {
  return chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: CHROMIUM_ARGS,
    viewport: { width: 1024, height: 768 },
  });
}

// The canvas after the next frame: mean brightness and the small picture.
async function sample(page) {
  const s = await page.evaluate(() => window.vorthanix.sample());
  let sum = 0;
  for (let i = 0; i < s.pixels.length; i += 4) sum += s.pixels[i] + s.pixels[i + 1] + s.pixels[i + 2];
  return { brightness: sum / (s.pixels.length / 4) / 3, pixels: s.pixels, png: s.full };
}
function difference(a, b) {
  let d = 0;
  for (let i = 0; i < a.pixels.length; ++i) d += Math.abs(a.pixels[i] - b.pixels[i]);
  return d / a.pixels.length;
}
function savePng(s, name) {
  writeFileSync(join(out, name), Buffer.from(s.png.split(',')[1], 'base64'));
}
async function frames(page, count) {
  const start = await page.evaluate(() => window.vorthanix.frames);
  await page.waitForFunction((n) => window.vorthanix.frames >= n, start + count, { timeout: 120000 });
}
async function holdKey(page, key) {
  await page.keyboard.down(key);
  await frames(page, 3);
  await page.keyboard.up(key);
  await frames(page, 2);
}

// The game's cursor follows the mouse's relative motion, as pointer lock
// delivers it: pushed into the bottom left corner, then moved to the view
// point (x, y) (x in -1..1 on a 4:3 window, y in -0.75..0.75; at 640 x 480
// a pixel of motion is 1 / 320 view unit).
async function pointAt(page, x, y) {
  const move = (dx, dy) => page.evaluate(([mx, my]) => {
    document.getElementById('canvas').dispatchEvent(
      new MouseEvent('mousemove', { movementX: mx, movementY: my, bubbles: true }));
  }, [dx, dy]);
  await move(-2000, 2000);
  await frames(page, 2);
  await move(Math.round((x + 1) * 320), Math.round(-(y + 0.75) * 320));
  await frames(page, 2);
}
async function click(page) {
  await page.mouse.down();
  await frames(page, 3);
  await page.mouse.up();
  await frames(page, 2);
}

// Each way the first visit's content can fail, and what the page must say.
const BROKEN = [
  { what: 'the pictures missing', file: '**/pictures.pack.gz', reply: { status: 404, body: 'gone' },
    says: [/could not be loaded/, /pictures\.pack\.gz/, /404/] },
  { what: 'the pictures damaged', file: '**/pictures.pack.gz', reply: { status: 200, body: 'not gzip at all' },
    says: [/could not be loaded/, /pictures\.pack\.gz is damaged/] },
  { what: 'the generator missing', file: '**/vx_assetgen_web.wasm', reply: { status: 404, body: 'gone' },
    says: [/could not be loaded/, /vx_assetgen_web\.wasm could not be downloaded \(HTTP 404\)/] },
];

async function brokenDownload(url) {
  const profile = mkdtempSync(join(tmpdir(), 'vx-web-broken-'));
  const context = await browserWith(profile);
  try {
    const page = context.pages()[0] || (await context.newPage());
    for (const broken of BROKEN) {
      await page.unrouteAll();
      await page.route(broken.file, (route) => route.fulfill(broken.reply));
      await page.goto(url);
      await page.waitForSelector('#failure:not([hidden])', { timeout: 120000 });
      const text = await page.textContent('#failure');
      check(broken.says.every((re) => re.test(text)), `${broken.what}: the page says so: "${text}"`);
      check(await page.isDisabled('#launch'), `${broken.what}: Launch stays disabled`);
    }
    await page.waitForTimeout(3000);  // the generators finish meanwhile: the message stays
    check((await page.textContent('#progress-text')) === '', 'the progress line gives way to the failure');
    await page.screenshot({ path: join(out, 'broken-download.png') });
  } finally {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

async function play(url, profile) {
  const context = await browserWith(profile);
  const page = context.pages()[0] || (await context.newPage());
  page.on('console', (m) => log.push(`${m.type()}: ${m.text()}`));
  page.on('pageerror', (e) => log.push(`pageerror: ${e.stack || e.message}`));
  try {
    const t0 = Date.now();
    await page.goto(url);
    await page.waitForSelector('#launch:not([disabled])', { timeout: 180000 });
    figures.firstVisitReadyMs = Date.now() - t0;
    figures.firstVisitTransferBytes = await page.evaluate(() =>
      performance.getEntriesByType('resource').reduce((n, e) => n + e.transferSize, 0) +
      performance.getEntriesByType('navigation').reduce((n, e) => n + e.transferSize, 0));
    await page.screenshot({ path: join(out, 'dialog.png') });
    check(await page.isChecked('input[name=size][value="640x480"]'), 'the form offers 640 x 480 first');
    check(await page.isChecked('input[name=bits][value="16"]'), 'the form offers 16 bits first');
    check(await page.isChecked('input[name=fullscreen]'), 'the form offers full screen first');
    await page.uncheck('input[name=fullscreen]');
    await page.click('#launch');
    await page.waitForFunction(() => window.vorthanix.frames > 30, null, { timeout: 120000 });
    figures.firstVisitTitleMs = Date.now() - t0;
    // The title fades in: look again for up to 20 s.
    let title = await sample(page);
    for (let i = 0; i < 40 && title.brightness <= 8; ++i) {
      await page.waitForTimeout(500);
      title = await sample(page);
    }
    figures.titleDrawnMs = Date.now() - t0;
    savePng(title, 'title.png');
    await page.screenshot({ path: join(out, 'title-page.png') });
    check(title.brightness > 8, `the title is drawn (brightness ${title.brightness.toFixed(1)})`);
    // The test's Chromium draws WebGL with SwiftShader, a software rasteriser.
    check(log.some((l) => /quality fast for WebGL renderer ".*swiftshader/i.test(l)),
          'a software WebGL draws the fast picture');
    const audio = await page.evaluate(() => window.vorthanix.audioState());
    check(audio.context === 'running' && audio.playing >= 1,
          `the title music plays (AudioContext ${audio.context}, ${audio.playing} sources playing)`);
    return { context, page, log, title };
  } catch (e) {
    writeFileSync(join(out, 'console.log'), log.join('\n'));
    await context.close();
    throw e;
  }
}

const { server, url } = await serve(site);
const profile = mkdtempSync(join(tmpdir(), 'vx-web-'));
try {
  await brokenDownload(url);
  const { context, page, log, title } = await play(url, profile);
  const canvas = await page.$('#canvas');
  const box = await canvas.boundingBox();
  check(box.width === 640 && box.height === 480, `windowed 640 x 480 (${box.width} x ${box.height})`);
  // The page's pointer rests on the canvas; from here on only relative motion moves the cursor.
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await frames(page, 2);

  // The title sequence settles with its menu about 11 s after it starts.
  await page.waitForFunction((t) => performance.now() - t > 11500, await page.evaluate(() => window.vorthanix.timings.launch));
  savePng(await sample(page), 'title-menu.png');
  await pointAt(page, 0, 0.1);  // "Play"
  await click(page);
  await page.waitForTimeout(15000);  // the flight to the town
  await frames(page, 2);
  const town = await sample(page);
  savePng(town, 'town.png');
  check(difference(town, title) > 10, `the town after the flight differs from the title (${difference(town, title).toFixed(1)})`);

  await pointAt(page, 0.2, -0.45);  // the ground before the wizard
  await click(page);
  const walk1 = await sample(page);
  await page.waitForTimeout(1000);
  const walk2 = await sample(page);
  savePng(walk2, 'walk.png');
  check(difference(walk1, walk2) > 1, `the wizard walks: two frames differ (${difference(walk1, walk2).toFixed(2)})`);

  await page.waitForTimeout(1500);
  const before = await sample(page);
  await holdKey(page, 'Escape');
  await page.waitForTimeout(1000);
  const paused = await sample(page);
  savePng(paused, 'pause.png');
  check(difference(paused, before) > 3, `Escape opens the pause menu (${difference(paused, before).toFixed(1)})`);

  await holdKey(page, 'F12').catch(() => {});
  await page.waitForSelector('#closing:not([hidden])', { timeout: 30000 });
  check(await page.evaluate(() => window.vorthanix.exitCode === 0), 'F12 ends the game with code 0 on the closing page');
  await page.screenshot({ path: join(out, 'closing.png') });

  // A later visit starts from the stored content.
  const t1 = Date.now();
  await page.goto(url);
  await page.waitForSelector('#launch:not([disabled])', { timeout: 60000 });
  figures.laterVisitReadyMs = Date.now() - t1;
  check(await page.evaluate(() => window.vorthanix.contentSource === 'stored'), 'a later visit uses the stored content');
  check(await page.isChecked('input[name=fullscreen]') === false, 'the form remembers the last choices');
  await page.click('#launch');
  await page.waitForFunction(() => window.vorthanix.frames > 0, null, { timeout: 60000 });
  figures.laterVisitTitleMs = Date.now() - t1;
  writeFileSync(join(out, 'console.log'), log.join('\n'));
  await context.close();
} finally {
  writeFileSync(join(out, 'console.log'), log.join('\n'));
  server.kill();
  rmSync(profile, { recursive: true, force: true });
}
writeFileSync(join(out, 'figures.json'), JSON.stringify(figures, null, 2));
console.log(JSON.stringify(figures));
if (failures.length) {
  console.log(`${failures.length} check(s) failed`);
  process.exit(1);
}
console.log('all checks passed');
