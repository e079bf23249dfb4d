// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the title music in the browser build: launches the game
// windowed at 640 x 480, taps the OpenAL output (the master gain node of
// Emscripten's OpenAL) with an AudioWorklet for SECONDS seconds, and counts
// underruns: runs of at least 5 ms of exact silence after the music has
// started, and render quanta the worklet missed. Prints the figures as JSON.
// Usage: node measure_audio.mjs SITE_DIR [SECONDS]   (default 60)
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

const [site, secondsArg] = process.argv.slice(2);
const seconds = Number(secondsArg || 60);
const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '0', '--directory', site],
                     { stdio: ['ignore', 'pipe', 'ignore'] });
const url = await new Promise((resolve) => server.stdout.on('data', (c) => {
  const m = /port (\d+)/.exec(c.toString());
  if (m) resolve(`http://127.0.0.1:${m[1]}/`);
}));
const profile = mkdtempSync(join(tmpdir(), 'vx-web-audio-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
  args: ['--headless=new', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
         '--autoplay-policy=no-user-gesture-required', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic'],
});
try {
  const page = context.pages()[0] || (await context.newPage());
  await page.goto(url);
  await page.waitForSelector('#launch:not([disabled])', { timeout: 180000 });
  await page.uncheck('input[name=fullscreen]');
  await page.click('#launch');
  await page.waitForFunction(() => window.AL && window.AL.currentCtx && window.vorthanix.frames > 10);
  const result = await page.evaluate(async (secs) => {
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
  result.capturedSeconds = result.frames / result.sampleRate;
  console.log(JSON.stringify(result));
} finally {
  await context.close();
  server.kill();
  rmSync(profile, { recursive: true, force: true });
}
