// The page around the game (layout.js places the canvas): it tells the game which
// operating system the browser runs on, shows the loading bar while the game's files
// arrive (loader.js fetches them), keeps the save folder in IndexedDB where this browser
// keeps data (storage.js checks; read back before the game starts, written back whenever
// the game wrote its save; in memory otherwise, and the player is told), lets the player
// export and import the save file, starts the sound with the first tap, writes the
// analytics stand-ins' lines to the console and, once the game shows its menu, registers
// the service worker for offline play.
// Tests and benchmarks read window.chorechamp (state, exportSave, autoplay, timings).
'use strict';

(function () {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const loadingFill = document.getElementById('loading-fill');
  const loadingText = document.getElementById('loading-text');
  const message = document.getElementById('message');
  const SAVE_FOLDER = '/save';
  const SAVE_FILE = SAVE_FOLDER + '/gamesave.save';

  // "Android 14", "iOS 17.2", "Windows 10": the game's platform branches test these
  // words, as they do on the devices themselves.
  function operatingSystemOf(userAgent, maxTouchPoints) {
    let m = /Android\s*([\d.]*)/.exec(userAgent);
    if (m) return ('Android ' + m[1]).trim();
    m = /(?:iPhone|iPad|iPod).*?OS (\d+)[_.](\d+)/.exec(userAgent);
    if (m) return 'iOS ' + m[1] + '.' + m[2];
    // iPads ask for desktop pages as a Mac with a touch screen.
    if (/Macintosh/.test(userAgent) && maxTouchPoints > 1) return 'iOS';
    m = /Windows NT ([\d.]+)/.exec(userAgent);
    if (m) return 'Windows ' + ({ '10.0': '10', '6.3': '8.1', '6.2': '8', '6.1': '7' }[m[1]] || 'NT ' + m[1]);
    if (/Windows/.test(userAgent)) return 'Windows';
    if (/CrOS/.test(userAgent)) return 'ChromeOS';
    if (/Mac OS X/.test(userAgent)) return 'macOS';
    if (/Linux/.test(userAgent)) return 'Linux';
    return 'Unknown';
  }

  function showMessage(text) {
    message.textContent = text;
    message.hidden = false;
  }

  // In CSS pixels (layout.js); the canvas has devicePixelRatio times as many.
  const [width, height] = window.chorechampLayout.gameSize();
  const operatingSystem = operatingSystemOf(navigator.userAgent, navigator.maxTouchPoints || 0);
  const args = ['--os', operatingSystem, '--window', width + 'x' + height];
  if (params.get('haptics') === 'show') args.push('--show-haptics');
  // The game stops at an argument it cannot read: the page reads them first.
  const autoplay = params.get('autoplay');
  if (autoplay && /^\d{1,6}(-\d{1,6})?$/.test(autoplay)) args.push('--autoplay', autoplay);
  else if (autoplay) setTimeout(() => showMessage('?autoplay takes levels as A-B, e.g. 1-7; the game starts without it.'), 0);
  if (params.get('benchmark') === '1') args.push('--benchmark');

  const page = {
    operatingSystem: operatingSystem,
    started: false,
    failure: null,
    autoplay: null,        // {status, why} once the autoplayer is done
    consoleLines: [],      // the analytics stand-ins' lines
    timings: { navigationStart: 0 },
    savesWritten: 0,       // save folder writes to IndexedDB that finished
    storage: null,         // {kept, why}: whether this browser keeps the save
    persisted: null,       // what navigator.storage.persist() answered, once asked
    state: function () {
      if (!page.started) return null;
      return JSON.parse(Module.UTF8ToString(Module._chorechamp_state()));
    },
    exportSave: exportSave,
    readSave: readSave,
    importSave: importSave,
  };
  window.chorechamp = page;

  // One tab at a time owns the save (save-owner.js): only it reads and writes the store.
  const saveOwner = window.chorechampSaveOwner ||
    { whenOwner: () => Promise.resolve(), mayWrite: () => true, setPendingWrites: () => {} };
  // IndexedDB writes one at a time, in the order the game asked for them. Without a
  // store the save lives in the page's memory only.
  let saving = Promise.resolve();
  saveOwner.setPendingWrites(() => saving);
  function writeSaveFolder() {
    if (!saveOwner.mayWrite()) return saving;
    if (!page.storage || !page.storage.kept) return saving;
    saving = saving.then(() => new Promise((resolve) => {
      const written = (error) => {
        if (error) {
          showMessage('This browser stopped keeping the game\'s progress (' + error + '): what is played from now on may be lost when the page closes.');
        } else {
          page.savesWritten++;
          keepAfterAJob();
        }
        resolve();
      };
      try {
        Module.FS.syncfs(false, written);
      } catch (error) {
        written(error);
      }
    }));
    return saving;
  }

  // A finished job moves the player past level 1: from then on the browser is asked
  // to keep the site's data.
  function keepAfterAJob() {
    const s = page.state();
    if (page.persisted !== null || !s || !(s.level > 1)) return;
    page.persisted = 'asked';
    window.chorechampStorage.askToPersist().then((answer) => { page.persisted = answer; });
  }

  function playInMemory(why) {
    page.storage = { kept: false, why: String(why) };
    console.warn('the save stays in memory: ' + why);
    showMessage(window.chorechampStorage.NOT_KEPT);
    // A tap puts the sentence away; the game goes on beneath it either way.
    message.addEventListener('click', () => { message.hidden = true; }, { once: true });
  }

  function mountSaveFolder() {
    const FS = Module.FS;
    FS.mkdir(SAVE_FOLDER);
    Module.addRunDependency('save folder');
    Promise.all([window.chorechampStorage.checked, saveOwner.whenOwner()]).then(([storage]) => {
      if (!storage.kept) {
        playInMemory(storage.why);
        Module.removeRunDependency('save folder');
        return;
      }
      const read = (error) => {
        if (error) {
          // Whatever came back is not trusted: the game starts from an empty folder.
          try { FS.unmount(SAVE_FOLDER); } catch (e) { /* not mounted */ }
          playInMemory(error);
        } else {
          page.storage = storage;
        }
        Module.removeRunDependency('save folder');
      };
      try {
        FS.mount(FS.filesystems.IDBFS, {}, SAVE_FOLDER);
        FS.syncfs(true, read);
      } catch (error) {
        read(error);
      }
    });
  }

  function savedBytes() {
    const FS = Module.FS;
    try {
      return FS.readFile(SAVE_FILE);
    } catch (e) {
      return null;
    }
  }

  // The save file as the game wrote it, base64 for tests; the button downloads it.
  function exportSave() {
    const bytes = savedBytes();
    if (!bytes) return null;
    let text = '';
    for (let i = 0; i < bytes.length; i++) text += String.fromCharCode(bytes[i]);
    return btoa(text);
  }

  function downloadSave() {
    const bytes = savedBytes();
    if (!bytes) {
      menuText('There is no save yet: finish or fail a job first.');
      return;
    }
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = 'gamesave.save';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
    menuText('Saved as gamesave.save.');
  }

  // Calls one of the game's save functions on bytes of the page; its answer as text.
  function withSaveBytes(call, bytes) {
    const size = bytes.length;
    const address = Module._malloc(Math.max(1, size));
    Module.HEAPU8.set(bytes, address);
    const answer = Module.UTF8ToString(call(address, size));
    Module._free(address);
    return answer;
  }

  // A save file's {level, coins} as the game reads it, or {error}: nothing changes.
  function readSave(bytes) {
    return JSON.parse(withSaveBytes(Module._chorechamp_read_save, bytes));
  }

  // The game's own reader checks the file; a file it refuses changes nothing. An
  // accepted one replaces the save and the game starts again from it. Resolves to ''
  // or the reason for refusing.
  function importSave(bytes) {
    // The game starts again from an imported save by reloading the page, which a save
    // in memory does not survive.
    if (!page.storage || !page.storage.kept)
      return Promise.resolve('this browser keeps no data for the game, so it cannot start again from an imported save; nothing was changed');
    const answer = withSaveBytes(Module._chorechamp_import_save, bytes);
    if (answer) return Promise.resolve(answer);
    return writeSaveFolder().then(() => {
      setTimeout(() => location.reload(), 300);
      return '';
    });
  }

  function menuText(text) {
    document.getElementById('save-menu-text').textContent = text;
  }

  function wireSaveMenu() {
    const menu = document.getElementById('save-menu');
    document.getElementById('save-menu-button').addEventListener('click', () => {
      menu.hidden = !menu.hidden;
      menuText('');
    });
    document.getElementById('close-save-menu').addEventListener('click', () => { menu.hidden = true; });
    document.getElementById('export-save').addEventListener('click', downloadSave);
    document.getElementById('import-save').addEventListener('change', (event) => {
      const file = event.target.files[0];
      event.target.value = '';
      if (file) file.arrayBuffer().then((buffer) => offerImport(new Uint8Array(buffer)));
    });
  }

  const coinsText = (n) => n + (n === 1 ? ' coin' : ' coins');

  // A file that would replace progress (a job finished, or coins) is shown beside it
  // first, and taken only when the player says so.
  function offerImport(bytes) {
    const question = document.getElementById('import-question');
    question.hidden = true;
    if (!page.started) {
      menuText('Not imported: the game is still loading.');
      return;
    }
    const found = readSave(bytes);
    if (found.error) {
      menuText('Not imported: ' + found.error);
      return;
    }
    const take = () => {
      question.hidden = true;
      importSave(bytes).then((answer) => {
        menuText(answer ? 'Not imported: ' + answer : 'Imported: the game starts again from this save.');
      });
    };
    const now = page.state();
    if (!now || !(now.level > 1 || now.coins > 0)) {
      take();
      return;
    }
    menuText('');
    document.getElementById('import-question-text').textContent =
      'This file is at job ' + found.level + ' with ' + coinsText(found.coins) + '. It replaces your progress here: job ' +
      now.level + ' with ' + coinsText(now.coins) + '. Replace it?';
    question.hidden = false;
    document.getElementById('import-replace').onclick = take;
    document.getElementById('import-keep').onclick = () => {
      question.hidden = true;
      menuText('Not imported: your progress stays as it was.');
    };
  }

  // Browsers let sound start only from a tap or a key.
  function startSoundOnFirstTap() {
    const start = () => {
      const context = Module.SDL2 && Module.SDL2.audioContext;
      if (context && context.state !== 'running') context.resume();
    };
    for (const type of ['touchend', 'pointerup', 'mouseup', 'keydown'])
      document.addEventListener(type, start, { capture: true, passive: true });
  }

  // What has arrived of the game's files, as the server sent them (compressed).
  function progress(arrived, total) {
    loadingFill.style.width = total > 0 ? Math.min(100, (100 * arrived) / total).toFixed(1) + '%' : '0';
    loadingText.textContent = 'Loading ' + (arrived / 1048576).toFixed(1) + ' of ' + (total / 1048576).toFixed(1) + ' MB';
  }

  const Module = {
    canvas: canvas,
    arguments: args,
    preRun: [mountSaveFolder],
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    // The downloads' progress comes from loader.js; emscripten's own words ("Running...")
    // follow once they are done.
    setStatus: (text) => {
      if (text && !/^Downloading/.test(text)) loadingText.textContent = text.replace('...', '…');
    },
    onRuntimeInitialized: () => {
      page.started = true;
      page.timings.runtimeReady = performance.now();
      loading.classList.add('done');
      window.chorechampLayout.started(Module);
    },
    onAbort: (what) => {
      page.failure = String(what);
      showMessage('The game stopped: ' + what);
    },
    chorechampSaveFolderChanged: writeSaveFolder,
    // The analytics and social-network stand-ins' calls: the console is where they go.
    chorechampAnalytics: (text) => {
      page.consoleLines.push(text);
      console.log('analytics: ' + text);
    },
    // Milliseconds since the navigation started.
    chorechampFirstMenuFrame: () => {
      page.timings.firstMenuFrame = performance.now();
      setTimeout(offerOfflinePlay, 0);
    },
    chorechampFailed: (text) => {
      page.failure = text;
      showMessage(text);
    },
    chorechampAutoplayDone: (status, why) => {
      page.autoplay = { status: status, why: why };
      console.log('autoplay finished with status ' + status + (why ? ': ' + why : ''));
    },
  };
  window.Module = Module;
  // The browser's first AudioContext holds the page's thread for 35-40 ms (the browser's
  // audio side starts then). SDL takes the one it finds here instead of making its own
  // inside the game's main(), which the first frame waits for; made now, it costs that
  // while the game's files are still on their way. Like SDL's own, it stays suspended
  // until the player's first tap (startSoundOnFirstTap).
  const AudioContextType = window.AudioContext || window.webkitAudioContext;
  if (AudioContextType) {
    try {
      Module.SDL2 = { audioContext: new AudioContextType() };
    } catch (error) {
      console.warn('the sound starts with the game: ' + error);  // SDL tries again then
    }
  }
  const loader = window.chorechampLoader;
  loader.onProgress = progress;
  loader.onFailure = (text) => {
    page.failure = text;
    showMessage(text);
  };
  if (loader.failure) loader.onFailure(loader.failure);
  const sofar = loader.progress();
  progress(sofar.arrived, sofar.total);
  loader.start(Module);

  wireSaveMenu();
  startSoundOnFirstTap();
  if (!window.WebGL2RenderingContext) showMessage('This browser has no WebGL2: the game cannot draw here.');
  // Offline play after the first visit; a page opened from a file has no worker. The
  // worker is registered once the game shows its menu (or, where it never does, as the
  // autoplayer's page, a few seconds after the page's load): its install and the first
  // visit's writing into its cache then take nothing from the start. The game's big
  // files are in its cache before it is told of: a worker that serves the next visit
  // has them.
  let offered = false;
  function offerOfflinePlay() {
    if (offered || !loader.workerAllowed) return;
    offered = true;
    loader.keepForWorker().then(() => navigator.serviceWorker.register('service-worker.js'))
      .then(() => { page.timings.workerRegistered = performance.now(); })
      .catch((error) => console.warn('no service worker: ' + error));
  }
  window.addEventListener('load', () => setTimeout(offerOfflinePlay, 5000));
})();
