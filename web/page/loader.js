// The game's downloads, started from the page's head the moment it opens: chorechamp.js
// and chorechamp.wasm by index.html's preload hints, chorechamp.data by this script, all
// side by side. The wasm compiles while it arrives (WebAssembly.compileStreaming, which
// needs the application/wasm type); the data is read into one buffer as it comes. On a
// first visit, when no service worker serves the page yet, the wasm's and the data's
// responses are also kept aside, and keepForWorker() puts those very bytes into the
// worker's cache once the game has shown its first frame: the worker never downloads
// them a second time, and the writing does not compete with the start. (The worker's
// install takes chorechamp.js itself, from the browser's cache: a script it caches
// while installing is kept compiled as well.)
//
// page.js calls chorechampLoader.start(Module) once Module is made: that hands the
// compiled module and the data to emscripten's own start (instantiateWasm,
// getPreloadedPackage) and adds chorechamp.js to the page, which runs it as soon as its
// preloaded bytes are there. The loading bar reads progress(): the bytes that arrived
// of what the server sends (compressed as sent).
'use strict';

(function () {
  const listing = document.getElementById('site-files');
  // {"chorechamp.wasm": {"url": "chorechamp.0123abcd45.wasm", "size": bytes}, ...,
  //  "version": "..."}: web/make-site writes it; a page folder not built lists nothing.
  const files = JSON.parse((listing && listing.textContent.trim()) || '{}');
  const entry = (name) => files[name] || { url: name, size: 0 };
  const params = new URLSearchParams(location.search);
  const workerAllowed = 'serviceWorker' in navigator && window.isSecureContext &&
    location.protocol !== 'file:' && params.get('offline') !== 'no';
  const keep = workerAllowed && 'caches' in window && !navigator.serviceWorker.controller && Boolean(files.version);
  const cacheName = 'chorechamp-' + files.version;
  // The page's own responses the worker's cache is to keep: [url, response] each.
  const kept = [];

  // What has arrived of each file: `received` bytes of its `size` once decoded; `sent`,
  // what the server sends for it (its Content-Length, compressed or not).
  const arrivals = {};
  for (const name of ['chorechamp.js', 'chorechamp.wasm', 'chorechamp.data'])
    arrivals[name] = { size: entry(name).size, sent: entry(name).size, received: 0 };

  const loader = {
    files: files,
    workerAllowed: workerAllowed,
    onProgress: null,  // (arrivedBytes, totalBytes)
    onFailure: null,   // (text)
    failure: null,
    timings: {},       // milliseconds after navigation: when each download was done
    // Bytes arrived and to come, as sent over the wire.
    progress: function () {
      let arrived = 0, total = 0;
      for (const name in arrivals) {
        const a = arrivals[name];
        total += a.sent;
        arrived += a.size > 0 ? a.sent * Math.min(1, a.received / a.size) : 0;
      }
      return { arrived: arrived, total: total };
    },
    start: start,
    keepForWorker: keepForWorker,
  };
  window.chorechampLoader = loader;

  function failed(error) {
    const text = 'The game could not be loaded: ' + (error && error.message ? error.message : error) +
      '. Check the connection and reload the page.';
    if (!loader.failure) {
      loader.failure = text;
      if (loader.onFailure) loader.onFailure(text);
    }
    throw error;
  }

  function arrived(name, bytes) {
    arrivals[name].received += bytes;
    if (loader.onProgress) {
      const p = loader.progress();
      loader.onProgress(p.arrived, p.total);
    }
  }

  function download(name, keepIt) {
    const file = entry(name);
    return fetch(file.url, { credentials: 'same-origin' }).then((response) => {
      if (!response.ok) throw new Error(file.url + ' answered ' + response.status + ' ' + response.statusText);
      const length = Number(response.headers.get('Content-Length'));
      if (length > 0) arrivals[name].sent = length;
      if (keep && keepIt) kept.push([file.url, response.clone()]);
      return response;
    });
  }

  // Puts the kept responses into the worker's cache (each once); resolves when they are
  // written, or could not be: the worker then fetches what is missing when asked for it.
  function keepForWorker() {
    const puts = kept.splice(0).map(([url, response]) =>
      caches.open(cacheName).then((cache) => cache.put(url, response)).catch(() => {}));
    return Promise.all(puts).then(() => { loader.timings.keptForWorker = performance.now(); });
  }

  // Reads a body to its end, counting what arrives; into `target` when it is given
  // (the bytes must then fill it exactly), else into a new buffer.
  function readCounted(name, response, target) {
    const reader = response.body.getReader();
    const chunks = [];
    let offset = 0;
    function pump() {
      return reader.read().then((step) => {
        if (step.done) {
          if (target && offset !== target.length)
            throw new Error(entry(name).url + ' is ' + offset + ' bytes, not the ' + target.length + ' the page was built with');
          if (target) return target;
          const all = new Uint8Array(offset);
          let at = 0;
          for (const chunk of chunks) { all.set(chunk, at); at += chunk.length; }
          return all;
        }
        const chunk = step.value;
        if (target) {
          if (offset + chunk.length > target.length)
            throw new Error(entry(name).url + ' is longer than the page was built with');
          target.set(chunk, offset);
        } else {
          chunks.push(chunk);
        }
        offset += chunk.length;
        arrived(name, chunk.length);
        return pump();
      });
    }
    return pump();
  }

  // The wasm compiles while it downloads; a host that sends another type gets the
  // slower way (the whole file, then compiled).
  const wasmModule = download('chorechamp.wasm', true).then((response) => {
    const type = (response.headers.get('Content-Type') || '').split(';')[0].trim();
    if (type === 'application/wasm' && typeof WebAssembly.compileStreaming === 'function') {
      readCounted('chorechamp.wasm', response.clone()).catch(() => {});
      return WebAssembly.compileStreaming(response);
    }
    return readCounted('chorechamp.wasm', response).then((bytes) => WebAssembly.compile(bytes));
  }).then((module) => {
    loader.timings.wasmCompiled = performance.now();
    return module;
  }).catch(failed);

  // emscripten takes the data file as one ArrayBuffer when its script starts; it reads
  // it only once the wasm runs, which waits for the last byte (instantiateWasm below).
  const dataSize = entry('chorechamp.data').size;
  const dataBuffer = dataSize > 0 ? new ArrayBuffer(dataSize) : null;
  const dataArrived = dataBuffer
    ? download('chorechamp.data', true).then((response) => readCounted('chorechamp.data', response, new Uint8Array(dataBuffer)))
      .then(() => { loader.timings.dataArrived = performance.now(); }).catch(failed)
    : Promise.resolve();

  // chorechamp.js comes by the head's <link rel="preload" as="script">, which a script
  // element (start) takes over: it runs the moment it has arrived and Module is made.
  // The bar learns what was sent for it once it has run (Resource Timing).
  function scriptLoaded(script) {
    loader.timings.scriptRan = performance.now();
    const timing = performance.getEntriesByName(script.src)[0];
    const a = arrivals['chorechamp.js'];
    if (timing && timing.encodedBodySize > 0) a.sent = timing.encodedBodySize;
    arrived('chorechamp.js', a.size - a.received);
  }

  function start(Module) {
    Module.locateFile = (name) => entry(name).url;
    if (dataBuffer) Module.getPreloadedPackage = () => dataBuffer;
    Module.instantiateWasm = (imports, receive) => {
      const instance = wasmModule.then((module) => WebAssembly.instantiate(module, imports).then((made) => [made, module]));
      Promise.all([instance, dataArrived]).then(([[made, module]]) => {
        loader.timings.instantiated = performance.now();
        receive(made, module);
      }).catch((error) => {
        if (!loader.failure) failed(error);
      });
      return {};
    };
    const script = document.createElement('script');
    script.src = entry('chorechamp.js').url;
    script.onerror = () => failed(new Error(script.src + ' did not run'));
    script.onload = () => scriptLoaded(script);
    document.body.appendChild(script);
  }
})();
