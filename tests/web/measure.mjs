// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the browser build; prints the figures as JSON.
//   audio: windowed at 640 x 480, taps the OpenAL output (the master gain
//     node of Emscripten's OpenAL) at the title with an AudioWorklet for
//     SECONDS seconds and counts underruns: runs of at least 5 ms of exact
//     silence once the music has started, and render quanta the tap missed.
//   fight: windowed at 1024 x 768, stages the earth fight as the game
//     benchmark does (the measuring build's hooks, build-web/measure/) and
//     times the frames' work for SECONDS seconds: median and 95th percentile,
//     and a picture of the fight in OUT_DIR.
// Usage: node measure.mjs audio|fight SITE_DIR OUT_DIR [SECONDS]   (default 60 and 10)
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

const [mode, site, out, secondsArg] = process.argv.slice(2);
const seconds = Number(secondsArg || (mode === 'fight' ? 10 : 60));
const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '0', '--directory', site],
                     { stdio: ['ignore', 'pipe', 'ignore'] });
const url = await new Promise((resolve) => server.stdout.on('data', (c) => {
  const m = /port (\d+)/.exec(c.toString());
  if (m) resolve(`http://127.0.0.1:${m[1]}/`);
}));
const profile = mkdtempSync(join(tmpdir(), 'vx-web-audio-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
  viewport: { width: 1280, height: 900 },
  args: ['--headless=new', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
         '--autoplay-policy=no-user-gesture-required', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'],
});
async function fight(page) {
  const staged = await page.evaluate(() => {
    const page = window.vorthanix;
    if (!window.Module._vx_stage_fight || !window.Module._vx_stage_fight(1)) return false;
    const after = page.afterFrame;
    page.afterFrame = (start) => { window.Module._vx_keep_everyone_alive(); after(start); };
    return true;
  });
  if (!staged) throw new Error('the fight could not be staged (is this the measuring build?)');
  await page.waitForTimeout(2000);
  await page.evaluate(() => { window.vorthanix.frameMs.length = 0; window.vorthanix.frames = 0; });
  const t0 = Date.now();
  await page.waitForTimeout(seconds * 1000);
  const { ms, frames } = await page.evaluate(() => ({ ms: window.vorthanix.frameMs.slice(), frames: window.vorthanix.frames }));
  const elapsed = (Date.now() - t0) / 1000;
  mkdirSync(out, { recursive: true });
  const canvas = await page.$('#canvas');
  await canvas.screenshot({ path: join(out, 'fight.png') });
  ms.sort((a, b) => a - b);
  const at = (q) => ms[Math.min(ms.length - 1, Math.floor(q * ms.length))];
  return { frames, framesPerSecond: frames / elapsed, medianWorkMs: at(0.5), p95WorkMs: at(0.95) };
}

try {
  const page = context.pages()[0] || (await context.newPage());
  await page.goto(url);
  await page.waitForSelector('#launch:not([disabled])', { timeout: 180000 });
  await page.uncheck('input[name=fullscreen]');
  if (mode === 'fight') await page.check('input[name=size][value="1024x768"]');
  await page.click('#launch');
  await page.waitForFunction(() => window.AL && window.AL.currentCtx && window.vorthanix.frames > 10);
  const result = mode === 'fight' ? await fight(page) : await page.evaluate(async (secs) => {
    const al = window.AL.currentCtx;
    const ctx = al.audioCtx;
    const code = `class Tap extends AudioWorkletProcessor {
      constructor() { super(); this.zeros = 0; this.runs = 0; this.started = false; this.frames = 0;
        this.lastTime = -1; this.missed = 0; this.peak = 0;
        this.port.onmessage = () => this.port.postMessage({ runs: this.runs, frames: this.frames,
          missed: this.missed, peak: this.peak, started: this.started }); }
      process(inputs) {
        const t = currentFrame;
        if (this.lastTime >= 0 && t - this.lastTime > 128) this.missed += (t - this.lastTime) / 128 - 1;
        this.lastTime = t;
        const ch = inputs[0] && inputs[0][0];
        if (!ch) return true;
        for (let i = 0; i < ch.length; ++i) {
          const v = Math.abs(ch[i]);
          if (v > this.peak) this.peak = v;
          if (v !== 0) { this.started = true; if (this.zeros >= sampleRate * 0.005) this.runs++; this.zeros = 0; }
          else if (this.started) this.zeros++;
        }
        this.frames += ch.length;
        return true;
      } }
      registerProcessor('vx-tap', Tap);`;
    await ctx.audioWorklet.addModule(URL.createObjectURL(new Blob([code], { type: 'application/javascript' })));
    const tap = new AudioWorkletNode(ctx, 'vx-tap');
    al.gain.connect(tap);
    const silent = ctx.createGain();
    silent.gain.value = 0;
    tap.connect(silent).connect(ctx.destination);
    await new Promise((r) => setTimeout(r, secs * 1000));
    const stats = await new Promise((r) => { tap.port.onmessage = (e) => r(e.data); tap.port.postMessage(0); });
    return Object.assign(stats, { sampleRate: ctx.sampleRate, baseLatency: ctx.baseLatency, state: ctx.state });
  }, seconds);
  result.seconds = seconds;
  if (mode !== 'fight') result.capturedSeconds = result.frames / result.sampleRate;
  console.log(JSON.stringify(result));
} finally {
  await context.close();
  server.kill();
  rmSync(profile, { recursive: true, force: true });
}
