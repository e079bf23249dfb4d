// SPDX-License-Identifier: GPL-3.0-or-later
// Runs one group of the content generator (vx_assetgen_web, its code
// compiled once by the page) and hands the files it wrote back to the page,
// as [path below the game's folder, bytes].
'use strict';
self.onmessage = (event) => {
  const { group, wasm } = event.data;
  const collect = (FS, dir, prefix, files) => {
    for (const name of FS.readdir(dir)) {
      if (name === '.' || name === '..') continue;
      const path = dir + '/' + name;
      if (FS.isDir(FS.stat(path).mode)) collect(FS, path, prefix + name + '/', files);
      else files.push([prefix + name, FS.readFile(path)]);
    }
    return files;
  };
  self.Module = {
    noInitialRun: true,
    instantiateWasm: (imports, receive) => {
      WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance),
        (e) => self.postMessage({ type: 'done', code: 1, error: String(e) }));
      return {};
    },
    print: (text) => self.postMessage({ type: 'log', text }),
    printErr: (text) => self.postMessage({ type: 'log', text }),
    onAbort: (what) => self.postMessage({ type: 'done', code: 1, error: String(what) }),
    onRuntimeInitialized: () => {
      const FS = self.Module.FS;
      FS.mkdir('/out');
      let code;
      try {
        code = self.Module.callMain(['/out/data', group]);
      } catch (e) {
        code = typeof e.status === 'number' ? e.status : 1;
      }
      const files = code === 0 ? collect(FS, '/out/data', 'data/', []) : [];
      self.postMessage({ type: 'done', code, files }, files.map((f) => f[1].buffer));
    },
  };
  importScripts('vx_assetgen_web.js');
};
