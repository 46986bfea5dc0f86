// The page's loading, caching and storage in Debian's headless chromium, with the
// helpers of browser_test.mjs: one check per run, named on the command line.
//
//   node cache_test.mjs CHECK --site DIR [--chorechamp PATH]
//
// Checks:
//   serve         every file of the folder: its type, its .br/.gz as asked, an ETag and
//                 Last-Modified, 304 for either validator, hashed names kept for a year
//   repeat-visit  a first visit fetches each file once; a second reaches the menu with
//                 under 50 KB over the wire; a new build is played from the visit after
//                 the one that found it
//   no-storage    no IndexedDB, one that throws, one that fails to open: the game plays
//                 level 1 in memory and says in one sentence that progress is not kept;
//                 an import, which would be lost in the reload it needs, is refused
//   keep          after a finished job the browser is asked to keep the data; an import
//                 that would replace progress shows both and asks; "Keep mine" keeps it
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import {
  check, chopWithTouches, fail, inMenu, openTab, runCheck, startServer, state, tapButton, waitForState,
} from './browser_test.mjs';

const HERE = path.dirname(fileURLToPath(import.meta.url));

// ---- what went over the wire: web/serve's log of its answers ----

export function serverLog(file) {
  if (!fs.existsSync(file)) return [];
  return fs.readFileSync(file, 'utf8').split('\n').filter(Boolean).map((line) => JSON.parse(line));
}

export function bytesOf(lines) {
  return lines.reduce((sum, line) => sum + line.bytes, 0);
}

// The page's SITE listing, from the first line of its service worker.
export function siteListing(site) {
  const first = fs.readFileSync(path.join(site, 'service-worker.js'), 'utf8').split('\n')[0];
  const m = /^const SITE = (\{.*\});$/.exec(first);
  check(m, 'service-worker.js does not begin with the SITE listing');
  return JSON.parse(m[1]);
}

// Waits until the worker controls the tab and its cache holds every file of the build.
export async function waitForCache(tab, site, seconds) {
  const listing = siteListing(site);
  const until = Date.now() + seconds * 1000;
  let kept = [];
  while (Date.now() < until) {
    kept = await tab.page.evaluate(async (version) => {
      if (!navigator.serviceWorker.controller) return [];
      const cache = await caches.open('chorechamp-' + version);
      return (await cache.keys()).map((r) => new URL(r.url).pathname);
    }, listing.version).catch(() => []);
    if (kept.length >= listing.files.length) return kept;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  fail(`the worker's cache holds ${kept.length} of ${listing.files.length} files after ${seconds} s: ${kept.join(', ')}`);
}

// A visit in a tab of its own: navigation to the first menu, its time and bytes.
export async function visit(browser, address, logFile, query = '') {
  const before = serverLog(logFile).length;
  const tab = await openTab(browser);
  await tab.page.goto(address + query, { waitUntil: 'load' });
  await waitForState(tab, inMenu, 'the first menu', 120);
  const menuMs = await tab.page.evaluate(() => window.chorechamp.timings.firstMenuFrame);
  return { tab, menuMs, answers: () => serverLog(logFile).slice(before) };
}

// ---- the checks ----

function get(address, file, headers) {
  return new Promise((resolve, reject) => {
    http.get(new URL(file, address), { headers }, (response) => {
      let length = 0;
      response.on('data', (chunk) => { length += chunk.length; });
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, length }));
    }).on('error', reject);
  });
}

async function checkServe({ address, site }) {
  const files = ['./', ...fs.readdirSync(site).filter((f) => !/\.(br|gz)$/.test(f))];
  const cases = [['br, gzip', 'br'], ['gzip', 'gzip'], ['identity', undefined]];
  let answers = 0;
  for (const file of files) {
    const name = file === './' ? 'index.html' : file;
    const hashed = /\.[0-9a-f]{10}\./.test(name);
    for (const [accept, encoding] of cases) {
      const what = `${file} (Accept-Encoding: ${accept})`;
      const full = await get(address, file, { 'Accept-Encoding': accept });
      check(full.status === 200, `${what} answered ${full.status}`);
      const compressed = encoding && fs.existsSync(path.join(site, name + (encoding === 'br' ? '.br' : '.gz')));
      check(full.headers['content-encoding'] === (compressed ? encoding : undefined),
        `${what} came as ${full.headers['content-encoding'] || 'identity'}`);
      const size = fs.statSync(path.join(site, compressed ? name + (encoding === 'br' ? '.br' : '.gz') : name)).size;
      check(full.length === size && Number(full.headers['content-length']) === size, `${what} sent ${full.length} bytes, not ${size}`);
      check(full.headers.etag && full.headers['last-modified'], `${what} has no ETag or Last-Modified`);
      check(/\.wasm$/.test(name) ? full.headers['content-type'] === 'application/wasm' : Boolean(full.headers['content-type']),
        `${what} is typed ${full.headers['content-type']}`);
      check(hashed ? /immutable/.test(full.headers['cache-control']) : full.headers['cache-control'] === 'no-cache',
        `${what} is cached as ${full.headers['cache-control']}`);
      for (const validator of [{ 'If-None-Match': full.headers.etag }, { 'If-Modified-Since': full.headers['last-modified'] }]) {
        const again = await get(address, file, { 'Accept-Encoding': accept, ...validator });
        check(again.status === 304 && again.length === 0, `${what} with ${JSON.stringify(validator)} answered ${again.status}`);
        answers++;
      }
      // Another coding's tag is another file.
      const other = await get(address, file, { 'Accept-Encoding': accept, 'If-None-Match': '"0-0-other"' });
      check(other.status === 200, `${what} with a stale tag answered ${other.status}`);
    }
  }
  const missing = await get(address, 'nothing-here.js', {});
  check(missing.status === 404, 'a missing file answered ' + missing.status);
  const sibling = await get(address, fs.readdirSync(site).find((f) => f.endsWith('.br')), {});
  check(sibling.status === 404, 'a .br file is served under its own name: ' + sibling.status);
  console.log(`${files.length} files in three codings each: ETag, Last-Modified and ${answers} answers of 304`);
}

async function checkRepeatVisit({ address, browser, site, logFile }) {
  const first = await visit(browser, address, logFile);
  await waitForCache(first.tab, site, 30);
  const firstAnswers = first.answers();
  const fetched = new Map();
  for (const a of firstAnswers.filter((x) => x.status === 200)) fetched.set(a.path, (fetched.get(a.path) || 0) + 1);
  const twice = [...fetched].filter(([, n]) => n > 1);
  check(twice.length === 0, 'the first visit downloaded files more than once: ' + JSON.stringify(twice));
  const listing = siteListing(site);
  for (const file of listing.loadedByPage)
    check(fetched.get('/' + file) === 1, `the first visit did not download ${file} once: ${JSON.stringify(firstAnswers)}`);

  // The loading bar counts what the server sent of the three big files, as sent.
  const bar = await first.tab.page.evaluate(() => window.chorechampLoader.progress()).catch(() => null);
  const sentBig = bytesOf(firstAnswers.filter((a) => listing.loadedByPage.includes(a.path.slice(1))));
  check(bar && Math.round(bar.total) === sentBig && Math.round(bar.arrived) === sentBig,
    `the loading bar counted ${JSON.stringify(bar)} of the ${sentBig} bytes the server sent for the game's files`);

  await first.tab.page.close();
  const second = await visit(browser, address, logFile);
  const secondBytes = bytesOf(second.answers());
  check(secondBytes < 50 * 1024, `the second visit transferred ${secondBytes} bytes: ${JSON.stringify(second.answers())}`);
  const s = await state(second.tab.page);
  check(s.scene === 'Level1', 'the second visit opened ' + s.scene);
  await second.tab.page.close();
  console.log(`first visit: ${(bytesOf(firstAnswers) / 1048576).toFixed(2)} MB in ${firstAnswers.length} answers, menu at ${first.menuMs.toFixed(0)} ms; ` +
    `second: ${secondBytes} bytes, menu at ${second.menuMs.toFixed(0)} ms`);
}

// A new build: the page's style changes, so does its name. The visit that finds the new
// worker plays the old build; it downloads only what changed; the next one is new.
async function checkUpdate({ browser, work, emitted }) {
  check(emitted && fs.existsSync(emitted), 'update needs --emitted DIR (build/web/emitted)');
  const page = path.join(work, 'page');
  const site = path.join(work, 'site');
  fs.cpSync(path.join(HERE, '..', 'page'), page, { recursive: true });
  const files = fs.readdirSync(page).join(';');
  const make = () => execFileSync(path.join(HERE, '..', 'make-site'), ['--out', site, '--emitted', emitted, '--page', page, '--files=' + files]);
  make();
  const logFile = path.join(work, 'update-serve.log');
  process.env.CHORECHAMP_SERVE_LOG = logFile;
  const server = await startServer(site);
  try {
    const styleOf = (tab) => tab.page.$eval('link[rel=stylesheet]', (l) => new URL(l.href).pathname.slice(1));
    const first = await visit(browser, server.address, logFile);
    await waitForCache(first.tab, site, 30);
    const oldStyle = await styleOf(first.tab);
    await first.tab.page.close();

    fs.appendFileSync(path.join(page, 'page.css'), '\n/* a new build */\n');
    make();
    const newStyle = fs.readdirSync(site).find((f) => /^page\.[0-9a-f]+\.css$/.test(f));
    check(newStyle !== oldStyle, 'the new build kept the style sheet\'s name');

    const second = await visit(browser, server.address, logFile);
    check((await styleOf(second.tab)) === oldStyle, 'the visit that found the new build did not play the one it had');
    await waitForCache(second.tab, site, 30);
    const updateAnswers = second.answers().filter((a) => a.status === 200);
    const big = updateAnswers.filter((a) => /\.(wasm|data)$/.test(a.path));
    check(big.length === 0, 'the update downloaded files it already had: ' + JSON.stringify(big));
    await second.tab.page.close();

    const third = await visit(browser, server.address, logFile);
    check((await styleOf(third.tab)) === newStyle, 'the visit after the update does not play the new build');
    console.log(`the new build was played from the next visit; the update fetched ${bytesOf(updateAnswers)} bytes: ` +
      updateAnswers.map((a) => a.path).join(', '));
  } finally {
    server.stop();
  }
}

// Ways a browser refuses storage, made before the page's first line runs.
const NO_STORAGE = [
  ['no IndexedDB', () => { Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true }); }],
  ['IndexedDB throws', () => {
    IDBFactory.prototype.open = () => { throw new DOMException('The user denied permission to access the database.', 'SecurityError'); };
  }],
  ['IndexedDB fails to open', () => {
    IDBFactory.prototype.open = function () {
      const request = {};
      setTimeout(() => {
        request.error = new DOMException('The operation failed for reasons unrelated to the database itself.', 'UnknownError');
        if (request.onerror) request.onerror({ preventDefault() {} });
      }, 10);
      return request;
    };
  }],
];

async function checkNoStorage({ address, browser }) {
  for (const [what, refuse] of NO_STORAGE) {
    const tab = await openTab(browser);
    await tab.page.evaluateOnNewDocument(refuse);
    await tab.page.goto(address, { waitUntil: 'load' });
    let s = await waitForState(tab, inMenu, `the first menu (${what})`, 120);
    const shown = await tab.page.evaluate(() => {
      const message = document.getElementById('message');
      return { text: message.textContent, hidden: message.hidden, expected: window.chorechampStorage.NOT_KEPT, storage: window.chorechamp.storage };
    });
    check(!shown.hidden && shown.text === shown.expected, `${what}: the page says ${JSON.stringify(shown.text)}`);
    check(shown.storage && shown.storage.kept === false, `${what}: the page thinks it keeps the save: ${JSON.stringify(shown.storage)}`);
    await tapButton(tab.page, s.tapToPlayButton);
    await waitForState(tab, (x) => x.flow === 'IG', `play after the tap (${what})`, 10);
    s = await chopWithTouches(tab, 120);
    check(s.flow === 'Finish', `${what}: the chop job ended as ${s.flow}`);
    s = await waitForState(tab, (x) => x.tapToPlayShown === true, 'the end screen button', 10);
    check(s.level === 2 && s.coins === 50, `${what}: a finished job in memory should give level 2 and 50 coins: ` + JSON.stringify(s));
    // An import would start the game again by a reload, which memory does not survive.
    const imported = await tab.page.evaluate(() => {
      const bytes = Uint8Array.from(atob(window.chorechamp.exportSave()), (c) => c.charCodeAt(0));
      return window.chorechamp.importSave(bytes);
    });
    check(/keeps no data/.test(imported), `${what}: an import was not refused: ${JSON.stringify(imported)}`);
    const errors = tab.lines.filter((l) => /page error|Aborted|TypeError/.test(l));
    check(errors.length === 0, `${what}: the console shows errors:\n` + errors.join('\n'));
    await tab.page.close();
  }
  console.log('level 1 played in memory with ' + NO_STORAGE.map((c) => c[0]).join(', ') + ', and the page said so');
}

async function checkKeep({ address, browser, chorechamp, work }) {
  check(chorechamp, 'keep needs --chorechamp PATH (the command writes the imported save)');
  const tab = await openTab(browser);
  await tab.page.evaluateOnNewDocument(() => {
    window.persistAsked = 0;
    navigator.storage.persist = () => {
      window.persistAsked++;
      return Promise.resolve(true);
    };
  });
  await tab.page.goto(address + '?offline=no', { waitUntil: 'load' });
  let s = await waitForState(tab, inMenu, 'the first menu', 120);
  check((await tab.page.evaluate(() => window.persistAsked)) === 0, 'the page asked to keep its data before any job was done');
  await tapButton(tab.page, s.tapToPlayButton);
  await waitForState(tab, (x) => x.flow === 'IG', 'play after the tap', 10);
  s = await chopWithTouches(tab, 120);
  check(s.flow === 'Finish', 'the chop job ended as ' + s.flow);
  await tab.page.waitForFunction(() => window.chorechamp.savesWritten >= 1 && window.chorechamp.persisted === true, { timeout: 10000 })
    .catch(async () => fail('after a finished job the page did not ask to keep its data: ' +
      JSON.stringify(await tab.page.evaluate(() => [window.persistAsked, window.chorechamp.persisted]))));
  s = await state(tab.page);

  const file = path.join(work, 'other.save');
  execFileSync(chorechamp, ['save', 'set', file, 'currentLevel=9', 'money=321']);
  const choose = async () => {
    if (await tab.page.$eval('#save-menu', (m) => m.hidden)) await tab.page.click('#save-menu-button');
    const input = await tab.page.$('#import-save');
    await input.uploadFile(file);
    await tab.page.waitForSelector('#import-question:not([hidden])', { timeout: 5000 });
    return tab.page.$eval('#import-question-text', (e) => e.textContent);
  };
  const question = await choose();
  for (const part of ['job 9', '321 coins', 'job ' + s.level, s.coins + ' coins'])
    check(question.includes(part), `the import's question does not name ${part}: ${JSON.stringify(question)}`);
  await tab.page.click('#import-keep');
  await new Promise((resolve) => setTimeout(resolve, 500));
  const kept = await state(tab.page);
  check(kept.level === s.level && kept.coins === s.coins, '"Keep mine" changed the progress: ' + JSON.stringify(kept));

  await choose();
  await Promise.all([tab.page.waitForNavigation({ waitUntil: 'load', timeout: 20000 }), tab.page.click('#import-replace')]);
  s = await waitForState(tab, inMenu, 'the menu after the import', 120);
  check(s.level === 9 && s.coins === 321, 'the replaced progress is not the file\'s: ' + JSON.stringify(s));
  console.log(`the page asked to keep its data after level 1; the import asked: ${JSON.stringify(question)}`);
}

const CHECKS = { serve: checkServe, 'repeat-visit': checkRepeatVisit, update: checkUpdate, 'no-storage': checkNoStorage, keep: checkKeep };

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  // Every answer of the server goes into its log: the checks count the bytes with it.
  runCheck('cache test', CHECKS, (work) => {
    const logFile = path.join(work, 'serve.log');
    process.env.CHORECHAMP_SERVE_LOG = logFile;
    return { logFile };
  });
}
