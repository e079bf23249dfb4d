// SPDX-License-Identifier: GPL-3.0-or-later
// The page around the game: the start-up form (the desktop dialog's choices
// and defaults, remembered in the browser's storage), the content (the
// pictures from the server, the rest made by the content generator in
// workers, all kept in IndexedDB for later visits), the message overlay and
// the closing page. The game module (vorthanix.js) calls back through
// window.vorthanix.
'use strict';
(function () {
  const page = (window.vorthanix = {});
  const $ = (id) => document.getElementById(id);
  const GROUPS = ['landscape', 'models', 'sounds'];
  const SETTINGS_KEY = 'vorthanix.settings';
  const DEFAULTS = { size: '640x480', bits: '16', fullScreen: true };

  // ---- progress and failure ------------------------------------------------
  page.timings = { start: performance.now() };
  function progress(fraction, text) {
    if (page.failed) return;  // the failure's message stays
    $('progress-bar').style.width = Math.round(Math.max(0, Math.min(1, fraction)) * 100) + '%';
    if (text) $('progress-text').textContent = text;
  }
  function fail(text) {
    $('failure').textContent = text;
    $('failure').hidden = false;
    $('progress-text').textContent = '';
    $('launch').disabled = true;
    page.failed = text;
  }

  // ---- settings --------------------------------------------------------------
  function loadSettings() {
    try {
      return Object.assign({}, DEFAULTS, JSON.parse(localStorage.getItem(SETTINGS_KEY) || '{}'));
    } catch (e) {
      return Object.assign({}, DEFAULTS);
    }
  }
  function showSettings(s) {
    const form = $('dialog');
    const size = form.querySelector(`input[name=size][value="${s.size}"]`) ||
                 form.querySelector('input[name=size][value="640x480"]');
    size.checked = true;
    form.querySelector(`input[name=bits][value="${s.bits === '32' ? '32' : '16'}"]`).checked = true;
    form.fullscreen.checked = !!s.fullScreen;
  }
  function readSettings() {
    const form = $('dialog');
    return { size: form.querySelector('input[name=size]:checked').value,
             bits: form.querySelector('input[name=bits]:checked').value,
             fullScreen: form.fullscreen.checked };
  }

  // ---- stored content (IndexedDB) -------------------------------------------
  function openStore() {
    return new Promise((resolve, reject) => {
      const request = indexedDB.open('vorthanix', 1);
      request.onupgradeneeded = () => request.result.createObjectStore('content');
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }
  function storeRequest(db, mode, act) {
    return new Promise((resolve, reject) => {
      const tx = db.transaction('content', mode);
      const request = act(tx.objectStore('content'));
      tx.oncomplete = () => resolve(request.result);
      tx.onerror = () => reject(tx.error);
    });
  }
  async function storedContent(id) {
    try {
      const db = await openStore();
      return await storeRequest(db, 'readonly', (s) => s.get(id));
    } catch (e) {
      return undefined;  // no storage (private window): make it again
    }
  }
  async function keepContent(id, files) {
    try {
      const db = await openStore();
      await storeRequest(db, 'readwrite', (s) => s.clear());  // older builds' content goes
      await storeRequest(db, 'readwrite', (s) => s.put(files, id));
    } catch (e) {
      console.warn('content not stored: ' + e);
    }
  }

  // ---- making the content ----------------------------------------------------
  async function fetchOk(url) {
    let response;
    try {
      response = await fetch(url, { cache: 'no-cache' });
    } catch (e) {
      throw new Error(`${url} could not be downloaded (${e.message})`);
    }
    if (!response.ok) throw new Error(`${url} could not be downloaded (HTTP ${response.status})`);
    return response;
  }
  async function fetchPack(url, onBytes) {
    const response = await fetchOk(url);
    const reader = response.body.getReader();
    const chunks = [];
    let got = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      got += value.length;
      onBytes(got);
    }
    page.transferred = (page.transferred || 0) + got;
    let body;
    try {
      const stream = new Blob(chunks).stream().pipeThrough(new DecompressionStream('gzip'));
      body = new Uint8Array(await new Response(stream).arrayBuffer());
    } catch (e) {
      throw new Error(`${url} is damaged (${e.message || e})`);
    }
    return unpack(body, url);
  }
  function unpack(bytes, url) {
    const magic = 'VXPK1\n';
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    for (let i = 0; i < magic.length; ++i)
      if (bytes[i] !== magic.charCodeAt(i)) throw new Error(`${url} is not a content pack`);
    const files = [];
    const decoder = new TextDecoder();
    let at = magic.length;
    while (at < bytes.length) {
      if (at + 4 > bytes.length) throw new Error(`${url} is cut short`);
      const nameLength = view.getUint32(at, true);
      if (at + 8 + nameLength > bytes.length) throw new Error(`${url} is cut short`);
      const name = decoder.decode(bytes.subarray(at + 4, at + 4 + nameLength));
      const size = view.getUint32(at + 4 + nameLength, true);
      const start = at + 8 + nameLength;
      if (start + size > bytes.length) throw new Error(`${url} is cut short`);
      files.push([name, bytes.slice(start, start + size)]);
      at = start + size;
    }
    return files;
  }
  // The generator's code, downloaded and compiled once for its three workers.
  async function generatorModule() {
    const bytes = await (await fetchOk('vx_assetgen_web.wasm')).arrayBuffer();
    page.transferred = (page.transferred || 0) + bytes.byteLength;
    try {
      return await WebAssembly.compile(bytes);
    } catch (e) {
      throw new Error(`vx_assetgen_web.wasm is damaged (${e.message})`);
    }
  }
  function generate(group, wasm) {
    return new Promise((resolve, reject) => {
      const worker = new Worker('gen-worker.js');
      worker.onmessage = (event) => {
        const m = event.data;
        if (m.type === 'log') return console.log(`[${group}] ${m.text}`);
        worker.terminate();
        if (m.type === 'done' && m.code === 0) resolve(m.files);
        else reject(new Error(`the content generator failed on ${group} (${m.error || 'exit code ' + m.code})`));
      };
      worker.onerror = (e) => {
        worker.terminate();
        reject(new Error(`the content generator could not start (${e.message || 'worker error'})`));
      };
      worker.postMessage({ group, wasm });
    });
  }
  async function makeContent(info) {
    const shares = { pack: 0, landscape: 0, models: 0, sounds: 0 };
    const weights = { pack: 1, landscape: 3, models: 0.5, sounds: 5 };
    const total = Object.values(weights).reduce((a, b) => a + b, 0);
    const show = () => {
      let done = 0;
      for (const k in shares) done += shares[k] * weights[k];
      progress(done / total, 'Making the game’s worlds, models and music (first visit only)…');
    };
    const pack = fetchPack(info.pack, (got) => { shares.pack = Math.min(1, got / info.packBytes); show(); });
    const wasm = await generatorModule();
    const made = GROUPS.map((g) => generate(g, wasm).then((files) => { shares[g] = 1; show(); return files; }));
    show();
    const parts = await Promise.all([pack].concat(made));
    return [].concat(...parts);
  }
  async function content() {
    progress(0, 'Looking for the stored content…');
    const info = await (await fetchOk('content.json')).json();
    const stored = await storedContent(info.id);
    if (stored) {
      page.contentSource = 'stored';
      return stored;
    }
    page.contentSource = 'made';
    const files = await makeContent(info);
    await keepContent(info.id, files);
    return files;
  }

  // ---- the game module ---------------------------------------------------
  function startModule(files) {
    progress(1, 'Starting…');
    window.Module = {
      canvas: $('canvas'),
      preRun: [() => {
        const FS = window.Module.FS;
        for (const [path, bytes] of files) {
          const parts = ('game/' + path).split('/');
          let dir = '';
          for (let i = 0; i < parts.length - 1; ++i) {
            dir += '/' + parts[i];
            try { FS.mkdir(dir); } catch (e) { /* exists */ }
          }
          FS.writeFile('/game/' + path, bytes);
        }
      }],
      print: (t) => console.log(t),
      printErr: (t) => console.warn(t),
      onAbort: (what) => fail(`The game stopped: ${what}`),
    };
    const script = document.createElement('script');
    script.src = 'vorthanix.js';
    script.onerror = () => fail('The game could not be loaded: vorthanix.js could not be downloaded.');
    document.body.appendChild(script);
  }
  page.moduleReady = (ok) => {
    page.timings.ready = performance.now();
    if (!ok) return fail('The game could not start: its content is incomplete.');
    progress(1, page.contentSource === 'stored' ? 'Ready (from the stored copy).' : 'Ready.');
    $('launch').disabled = false;
  };

  function launch(event) {
    event.preventDefault();
    const s = readSettings();
    try { localStorage.setItem(SETTINGS_KEY, JSON.stringify(s)); } catch (e) { /* no storage */ }
    let width, height;
    if (s.size === 'desktop') [width, height] = [screen.width, screen.height];
    else [width, height] = s.size.split('x').map(Number);
    if (s.fullScreen) {
      [width, height] = [screen.width, screen.height];
      $('stage').requestFullscreen().catch(() => {});
    }
    $('dialog').hidden = true;
    const canvas = $('canvas');
    canvas.hidden = false;
    canvas.style.width = s.fullScreen ? '' : width + 'px';
    canvas.style.height = s.fullScreen ? '' : height + 'px';
    canvas.focus();
    page.timings.launch = performance.now();
    window.Module.ccall('vx_launch', 'number', ['number', 'number', 'number', 'number'],
                        [width, height, Number(s.bits), s.fullScreen ? 1 : 0]);
  }

  // ---- what the game calls -------------------------------------------------
  page.showMessage = (caption, text) => {
    $('message-caption').textContent = caption;
    $('message-text').textContent = text;
    $('message').hidden = false;
  };
  $('message-ok').onclick = () => { $('message').hidden = true; };
  page.gameEnded = (code) => {
    page.exitCode = code;
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    if (document.pointerLockElement) document.exitPointerLock();
    $('canvas').hidden = true;
    $('closing').hidden = false;
  };

  // Frame times and pictures of the canvas, for the tests and measurements:
  // a sample is read right after a frame is drawn, before the browser shows it.
  page.frames = 0;
  page.frameMs = [];
  const samplers = [];
  page.afterFrame = (startMs) => {
    page.frames++;
    if (page.timings.firstFrame === undefined) page.timings.firstFrame = performance.now();
    page.frameMs.push(performance.now() - startMs);
    if (page.frameMs.length > 4000) page.frameMs.shift();
    while (samplers.length) samplers.shift()();
  };
  page.sample = (w = 64, h = 48) => new Promise((resolve) => {
    samplers.push(() => {
      const small = document.createElement('canvas');
      small.width = w;
      small.height = h;
      const ctx = small.getContext('2d');
      ctx.drawImage($('canvas'), 0, 0, w, h);
      const pixels = Array.from(ctx.getImageData(0, 0, w, h).data);
      resolve({ pixels, full: $('canvas').toDataURL('image/png') });
    });
  });
  page.audioState = () => {
    const al = window.AL && window.AL.currentCtx;
    if (!al) return { context: 'none', playing: 0 };
    let playing = 0;
    for (const id in al.sources) if (al.sources[id] && al.sources[id].state === 0x1012) playing++;
    return { context: al.audioCtx.state, playing };
  };

  // ---- start -----------------------------------------------------------------
  showSettings(loadSettings());
  $('dialog').addEventListener('submit', launch);
  content().then((files) => {
    page.timings.content = performance.now();
    startModule(files);
  }).catch((e) => fail(`The game’s content could not be loaded: ${e.message}. Reload the page to try again.`));
})();
