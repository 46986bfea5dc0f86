// The game's page in Debian's headless chromium, driven through the DevTools protocol
// (puppeteer-core): one check per run, named on the command line, each in a browser
// profile of its own that goes with the run. ctest runs each as a test (web/tests/
// CMakeLists.txt); benchmarks use the same helpers (bench/web).
//
//   node browser_test.mjs CHECK --site DIR --chorechamp PATH
//
// Checks: menu, systems, touch-play, autoplay, android, offline.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { PNG } from 'pngjs';
import puppeteer from 'puppeteer-core';

const HERE = path.dirname(fileURLToPath(import.meta.url));
const SERVE = path.join(HERE, '..', 'serve');

export const ANDROID_PHONE = {
  viewport: { width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true },
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0.0.0 Mobile Safari/537.36',
};

export function fail(message) {
  throw new Error(message);
}

export function check(condition, message) {
  if (!condition) fail(message);
}

// The page's server on a free port of 127.0.0.1; stops with the run.
export async function startServer(site) {
  const server = spawn('python3', [SERVE, '--host', '127.0.0.1', '--port', '0', '--directory', site], {
    stdio: ['ignore', 'pipe', 'inherit'],
    env: { ...process.env, CHORECHAMP_SERVE_QUIET: '1' },
  });
  const address = await new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error('the server did not start within 20 s')), 20000);
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const m = /(http:\/\/\S+\/)/.exec(text);
      if (m) {
        clearTimeout(timer);
        resolve(m[1]);
      }
    });
    server.on('exit', (code) => reject(new Error('the server stopped with ' + code)));
  });
  return { address, stop: () => server.kill('SIGTERM') };
}

// Chromium with software WebGL2, in a new profile.
export async function startBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'chorechamp-chromium-'));
  const args = [
    '--enable-unsafe-swiftshader', '--use-gl=angle', '--use-angle=swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--autoplay-policy=user-gesture-required',
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const executablePath = process.env.CHROMIUM || '/usr/bin/chromium';
  check(fs.existsSync(executablePath), executablePath + ' is missing: install the packages in packages.txt');
  const browser = await puppeteer.launch({ executablePath, headless: true, args, userDataDir: profile, protocolTimeout: 120000 });
  return {
    browser,
    close: async () => {
      await browser.close().catch(() => {});
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A tab that keeps its console lines; `phone` as in ANDROID_PHONE, or a 540x960
// touch screen at a pixel ratio of 1.
export async function openTab(browser, phone) {
  const page = await browser.newPage();
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  page.on('pageerror', (error) => lines.push('page error: ' + error.message));
  if (phone) {
    await page.setUserAgent(phone.userAgent);
    await page.setViewport(phone.viewport);
  } else {
    await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1, hasTouch: true });
  }
  return { page, lines };
}

export async function state(page) {
  return page.evaluate(() => (window.chorechamp ? window.chorechamp.state() : null));
}

// Polls the game's state until `done` holds; fails with the last state after `seconds`.
export async function waitForState(tab, done, what, seconds) {
  const until = Date.now() + seconds * 1000;
  let last = null;
  while (Date.now() < until) {
    last = await state(tab.page).catch(() => null);
    if (last && done(last)) return last;
    const failure = await tab.page.evaluate(() => window.chorechamp && window.chorechamp.failure).catch(() => null);
    if (failure) fail('the page reports: ' + failure);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  fail(`${what} did not happen within ${seconds} s; the game's state: ${JSON.stringify(last)}\n` + tab.lines.slice(-20).join('\n'));
}

export const inMenu = (s) => s.flow === 'Menu' && /^Level\d+$/.test(s.scene) && s.tapToPlayShown === true;

export async function tapAt(page, x, y) {
  await page.touchscreen.touchStart(x, y);
  await new Promise((resolve) => setTimeout(resolve, 60));
  await page.touchscreen.touchEnd();
}

export async function tapButton(page, rect) {
  await tapAt(page, rect.x + rect.width / 2, rect.y + rect.height / 2);
}

// Plays the chop job with a finger, as a player watching the strength bar does: down on
// the log while the indicator stands in the cutting zone, up when it leaves.
export async function chopWithTouches(tab, seconds) {
  const viewport = tab.page.viewport();
  const x = viewport.width * 0.5;
  const y = viewport.height * 0.7;  // the lower part of the screen, where the log is
  const until = Date.now() + seconds * 1000;
  let down = false;
  while (Date.now() < until) {
    const s = await state(tab.page);
    if (s.flow !== 'IG') {
      if (down) await tab.page.touchscreen.touchEnd();
      return s;
    }
    const swing = s.chopStrength === true && s.paused === false;
    if (swing && !down) {
      await tab.page.touchscreen.touchStart(x, y);
      down = true;
    } else if (!swing && down) {
      await tab.page.touchscreen.touchEnd();
      down = false;
    }
    await new Promise((resolve) => setTimeout(resolve, 5));
  }
  fail('the chop job was not over after ' + seconds + ' s');
}

// The canvas as the screen shows it, decoded.
export async function canvasPicture(page) {
  const canvas = await page.$('#canvas');
  const bytes = await canvas.screenshot({ type: 'png' });
  return { png: PNG.sync.read(Buffer.from(bytes)), bytes };
}

function pixel(png, x, y) {
  const i = (png.width * y + x) * 4;
  return [png.data[i], png.data[i + 1], png.data[i + 2]];
}

// How many of a rectangle's pixels differ from the colour around it: an element that
// is drawn stands out of the background behind it.
export function standsOut(png, rect, scale) {
  const x0 = Math.max(0, Math.round(rect.x * scale)), y0 = Math.max(0, Math.round(rect.y * scale));
  const x1 = Math.min(png.width, Math.round((rect.x + rect.width) * scale));
  const y1 = Math.min(png.height, Math.round((rect.y + rect.height) * scale));
  // The background: a band just above the rectangle.
  const band = [];
  for (let y = Math.max(0, y0 - 12); y < Math.max(0, y0 - 4); y++)
    for (let x = x0; x < x1; x++) band.push(pixel(png, x, y));
  check(band.length > 0 && x1 > x0 && y1 > y0, 'the rectangle ' + JSON.stringify(rect) + ' is off the canvas');
  const mean = [0, 1, 2].map((c) => band.reduce((sum, p) => sum + p[c], 0) / band.length);
  let differing = 0, all = 0;
  for (let y = y0; y < y1; y++)
    for (let x = x0; x < x1; x++, all++) {
      const p = pixel(png, x, y);
      if (Math.abs(p[0] - mean[0]) + Math.abs(p[1] - mean[1]) + Math.abs(p[2] - mean[2]) > 60) differing++;
    }
  return differing / all;
}

// Distinct colours (in steps of 16) of a picture: a drawn scene has many, a cleared
// canvas one.
export function colourCount(png) {
  const seen = new Set();
  for (let i = 0; i < png.data.length; i += 4 * 7)
    seen.add(((png.data[i] >> 4) << 8) | ((png.data[i + 1] >> 4) << 4) | (png.data[i + 2] >> 4));
  return seen.size;
}

// ---- the checks ----

// The page loads and draws the first level's menu; the analytics stand-ins write to
// the console; the operating system comes from the user agent.
async function checkMenu({ address, browser }) {
  const tab = await openTab(browser);
  await tab.page.goto(address, { waitUntil: 'load' });
  const s = await waitForState(tab, inMenu, 'the first menu', 90);
  check(s.scene === 'Level1' && s.level === 1 && s.coins === 0, 'a new player starts at level 1 with no coins: ' + JSON.stringify(s));
  check(s.operatingSystem === 'Linux', 'headless chromium on Linux should give "Linux", not ' + JSON.stringify(s.operatingSystem));
  check(s.canvas.width === 540 && s.canvas.height === 960, 'the canvas should be the page, 540x960: ' + JSON.stringify(s.canvas));
  check(s.screen.width === 540 && s.screen.height === 960, "the game's screen should be the canvas: " + JSON.stringify(s.screen));
  await new Promise((resolve) => setTimeout(resolve, 500));
  const loadingShown = await tab.page.$eval('#loading', (e) => getComputedStyle(e).display !== 'none');
  check(!loadingShown, 'the loading screen still covers the game');
  const { png } = await canvasPicture(tab.page);
  check(png.width === 540 && png.height === 960, `the canvas shows ${png.width}x${png.height}`);
  const colours = colourCount(png);
  check(colours >= 40, `the menu shows only ${colours} colours: the scene is not drawn`);
  const label = standsOut(png, s.tapToPlayTextRect, 1);
  check(label > 0.05, `"TAP TO PLAY" is not drawn where the game puts it (${(label * 100).toFixed(1)}% of its rectangle stands out)`);
  const analytics = tab.lines.filter((l) => l.startsWith('analytics: '));
  const called = (sdk, call) => analytics.some((l) => {
    const line = JSON.parse(l.slice('analytics: '.length));
    return line.sdk === sdk && line.call === call;
  });
  check(called('analytics', 'initialise'), 'no analytics initialise line on the console:\n' + tab.lines.join('\n'));
  check(called('social', 'initialise'), 'no social-network initialise line on the console');
  // The page is the game's screen: no long-press menu, no selection, no scrolling.
  const page = await tab.page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
    canvas.dispatchEvent(menu);
    window.scrollTo(0, 500);
    const style = getComputedStyle(document.body);
    return { menuRefused: menu.defaultPrevented, scrolled: window.scrollY, touchAction: getComputedStyle(canvas).touchAction,
      selection: style.userSelect || style.webkitUserSelect };
  });
  check(page.menuRefused && page.scrolled === 0 && page.touchAction === 'none' && page.selection === 'none',
    'the page scrolls, selects or opens menus over the game: ' + JSON.stringify(page));
  // On a desktop the mouse plays.
  await tab.page.mouse.click(s.tapToPlayTextRect.x + s.tapToPlayTextRect.width / 2, s.tapToPlayTextRect.y + s.tapToPlayTextRect.height / 2);
  await waitForState(tab, (x) => x.flow === 'IG' && x.paused === false, 'play after a mouse click', 10);
  console.log(`menu drawn: ${colours} colours, ${(label * 100).toFixed(1)}% of the tap-to-play label's rectangle drawn, ${analytics.length} analytics lines; a click plays`);
}

// The operating-system description comes from the user agent, as the game's platform
// branches expect it.
async function checkSystems({ address, browser }) {
  const agents = [
    ['Mozilla/5.0 (iPhone; CPU iPhone OS 17_2 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.2 Mobile/15E148 Safari/604.1', 5, 'iOS 17.2'],
    ['Mozilla/5.0 (iPad; CPU OS 16_6 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/16.6 Mobile/15E148 Safari/604.1', 5, 'iOS 16.6'],
    ['Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.0 Safari/605.1.15', 5, 'iOS'],
    ['Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0.0.0 Safari/537.36', 0, 'Windows 10'],
    ['Mozilla/5.0 (Linux; Android 13; SM-S918B) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0.0.0 Mobile Safari/537.36', 5, 'Android 13'],
  ];
  for (const [userAgent, touchPoints, expected] of agents) {
    const tab = await openTab(browser);
    await tab.page.setUserAgent(userAgent);
    // An iPad asking for the desktop page tells itself apart by its touch points.
    await tab.page.evaluateOnNewDocument((points) => {
      Object.defineProperty(navigator, 'maxTouchPoints', { get: () => points });
    }, touchPoints);
    await tab.page.goto(address + '?offline=no', { waitUntil: 'load' });
    const s = await waitForState(tab, inMenu, 'the first menu', 90);
    check(s.operatingSystem === expected, `${userAgent} gave ${JSON.stringify(s.operatingSystem)}, not ${JSON.stringify(expected)}`);
    await tab.page.close();
  }
  console.log('the user agents gave ' + agents.map((a) => JSON.stringify(a[2])).join(', '));
}

// Touches tap to play and chop level 1 to its end screen; the save goes to IndexedDB
// and a reload keeps level and coins; the exported save reads with `chorechamp save
// show`; a file that is not a save is refused and changes nothing; a real one is taken.
async function checkTouchPlay({ address, browser, chorechamp, work }) {
  const tab = await openTab(browser);
  await tab.page.goto(address, { waitUntil: 'load' });
  let s = await waitForState(tab, inMenu, 'the first menu', 90);
  const audio = () => tab.page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
  // (Headless chromium lets sound start without a tap; a phone's browser would hold the
  // context suspended until the page's first-tap handler resumes it.)
  await tapButton(tab.page, s.tapToPlayButton);
  s = await waitForState(tab, (x) => x.flow === 'IG', 'play after the tap', 10);
  await tab.page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', { timeout: 5000 })
    .catch(async () => fail("after the first tap the game's sound is not playing: " + (await audio())));
  s = await chopWithTouches(tab, 120);
  check(s.flow === 'Finish', 'the chop job ended as ' + s.flow);
  s = await waitForState(tab, (x) => x.tapToPlayShown === true, 'the end screen button', 10);
  check(s.tapToPlayText === 'NEXT JOB', 'the end screen says ' + JSON.stringify(s.tapToPlayText));
  check(s.level === 2 && s.coins === 50, 'a finished job pays 50 coins and advances the level: ' + JSON.stringify(s));
  await tab.page.waitForFunction(() => window.chorechamp.savesWritten >= 1, { timeout: 10000 });

  await tab.page.reload({ waitUntil: 'load' });
  s = await waitForState(tab, inMenu, 'the menu after the reload', 90);
  check(s.level === 2 && s.coins === 50 && s.scene === 'Level2', 'the reload lost the progress: ' + JSON.stringify(s));

  const exported = await tab.page.evaluate(() => window.chorechamp.exportSave());
  check(exported, 'the page exported no save');
  const file = path.join(work, 'exported.save');
  fs.writeFileSync(file, Buffer.from(exported, 'base64'));
  const shown = JSON.parse(execFileSync(chorechamp, ['save', 'show', file], { encoding: 'utf8' }));
  check(shown.currentLevel === 2 && shown.money === 50, 'chorechamp save show reads ' + JSON.stringify(shown));

  const refused = await tab.page.evaluate(() => window.chorechamp.importSave(new TextEncoder().encode('not a save file at all')));
  check(/not a Chore Champ save file/.test(refused), 'a file that is not a save was not refused: ' + JSON.stringify(refused));
  check((await tab.page.evaluate(() => window.chorechamp.exportSave())) === exported, 'a refused import changed the save');

  const other = path.join(work, 'other.save');
  execFileSync(chorechamp, ['save', 'set', other, 'currentLevel=5', 'money=123']);
  const otherBytes = [...fs.readFileSync(other)];
  const taken = await tab.page.evaluate((bytes) => window.chorechamp.importSave(new Uint8Array(bytes)), otherBytes);
  check(taken === '', 'a real save was refused: ' + taken);
  await tab.page.waitForNavigation({ waitUntil: 'load', timeout: 20000 });
  s = await waitForState(tab, inMenu, 'the menu after the import', 90);
  check(s.level === 5 && s.coins === 123 && s.scene === 'Level5', 'the imported save is not the one played: ' + JSON.stringify(s));
  console.log('level 1 chopped by touch to NEXT JOB; level 2 and 50 coins survive a reload; export and import work');
}

// The autoplayer plays levels 1-7 inside the page, through the page's own input.
async function checkAutoplay({ address, browser }) {
  const tab = await openTab(browser);
  // Each level's line as it ends, for whoever watches the run.
  tab.page.on('console', (message) => {
    if (/^level \d+ /.test(message.text())) console.log(message.text());
  });
  await tab.page.goto(address + '?autoplay=1-7', { waitUntil: 'load' });
  const until = Date.now() + 20 * 60 * 1000;
  let done = null;
  while (!done && Date.now() < until) {
    done = await tab.page.evaluate(() => window.chorechamp && window.chorechamp.autoplay);
    const failure = await tab.page.evaluate(() => window.chorechamp && window.chorechamp.failure);
    if (failure) fail('the page reports: ' + failure + '\n' + tab.lines.slice(-20).join('\n'));
    if (!done) await new Promise((resolve) => setTimeout(resolve, 500));
  }
  const levels = tab.lines.filter((l) => /^level \d+ /.test(l));
  check(done, 'the autoplayer was not done within 20 minutes');
  check(done.status === 0, 'the autoplayer ended with status ' + done.status + ': ' + done.why + '\n' + tab.lines.slice(-10).join('\n'));
  for (let level = 1; level <= 7; level++)
    check(levels.some((l) => new RegExp(`^level ${level} .*finished`).test(l)), `level ${level} was not finished`);
  const s = await state(tab.page);
  check(s.level === 8 && s.coins === 350, 'after seven jobs the game should be at level 8 with 350 coins: ' + JSON.stringify(s));
}

// A phone: 412x915 CSS pixels at a pixel ratio of 2.625, touch, an Android user agent.
// The game sees "Android", a screen of the canvas's device pixels (scaled down as the
// Android branch does), and its vibrations reach navigator.vibrate.
async function checkAndroid({ address, browser }) {
  const tab = await openTab(browser, ANDROID_PHONE);
  await tab.page.evaluateOnNewDocument(() => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => {
      window.vibrations.push(pattern);
      return true;
    };
  });
  await tab.page.goto(address, { waitUntil: 'load' });
  let s = await waitForState(tab, inMenu, 'the first menu', 120);
  check(s.operatingSystem === 'Android 14', 'the Android user agent gave ' + JSON.stringify(s.operatingSystem));
  // The canvas covers the phone; its backing store holds the game's lowered picture
  // (70 % of the phone's device pixels), which the browser scales up.
  const box = await tab.page.$eval('#canvas', (c) => { const r = c.getBoundingClientRect(); return [r.width, r.height]; });
  check(box[0] === 412 && box[1] === 915, 'the canvas should cover the phone, 412x915: ' + JSON.stringify(box));
  const lowered = [Math.floor(Math.floor(412 * 2.625) * 0.7), Math.floor(Math.floor(915 * 2.625) * 0.7)];
  check(Math.abs(s.screen.width - lowered[0]) <= 1 && Math.abs(s.screen.height - lowered[1]) <= 1,
    `the game's screen should be 70 % of the phone's device pixels, ${lowered.join('x')}: ` + JSON.stringify(s.screen));
  check(s.canvas.width === s.screen.width && s.canvas.height === s.screen.height,
    "the canvas's backing store should be the game's lowered screen, scaled by the browser: " + JSON.stringify(s));
  const { png } = await canvasPicture(tab.page);
  const colours = colourCount(png);
  check(colours >= 40, `the phone's menu shows only ${colours} colours`);
  await tapButton(tab.page, s.tapToPlayButton);
  await waitForState(tab, (x) => x.flow === 'IG', 'play after the tap', 10);
  s = await chopWithTouches(tab, 150);
  check(s.flow === 'Finish', 'the chop job ended as ' + s.flow);
  const vibrations = await tab.page.evaluate(() => window.vibrations);
  check(vibrations.length > 0, 'the Android branch vibrated nothing through navigator.vibrate');
  console.log(`Android phone: screen ${s.screen.width}x${s.screen.height} on a ${s.canvas.width}x${s.canvas.height} canvas, ${vibrations.length} vibrations: ${JSON.stringify(vibrations.slice(0, 4))}`);
}

// After one visit the page plays without a network: the service worker's cache.
async function checkOffline({ address, browser }) {
  const tab = await openTab(browser);
  await tab.page.goto(address, { waitUntil: 'load' });
  await waitForState(tab, inMenu, 'the first menu', 90);
  await tab.page.evaluate(() => navigator.serviceWorker.ready);
  await tab.page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 }).catch(async () => {
    await tab.page.reload({ waitUntil: 'load' });
  });
  const manifest = await tab.page.$eval('link[rel=manifest]', (l) => l.href);
  const manifestJson = await tab.page.evaluate((href) => fetch(href).then((r) => r.json()), manifest);
  check(manifestJson.display && manifestJson.icons && manifestJson.icons.length > 0 && manifestJson.start_url,
    'the manifest lacks what adding to the home screen needs');
  await tab.page.setOfflineMode(true);
  await tab.page.reload({ waitUntil: 'load' });
  const s = await waitForState(tab, inMenu, 'the menu without a network', 90);
  check(s.scene === 'Level1', 'offline the game opened ' + s.scene);
  check(await tab.page.evaluate(() => navigator.serviceWorker.controller !== null), 'the offline page is not served by the service worker');
  console.log('the game starts from the service worker cache with no network');
}

// The page's folder as web/build makes it: index.html and the game's wasm under its
// hashed name.
export function checkSite(site) {
  const built = fs.existsSync(path.join(site, 'index.html')) && fs.readdirSync(site).some((f) => /^chorechamp\.[0-9a-f]+\.wasm$/.test(f));
  check(built, site + ' holds no index.html and chorechamp.*.wasm: the web build did not run');
}

const CHECKS = { menu: checkMenu, systems: checkSystems, 'touch-play': checkTouchPlay, autoplay: checkAutoplay, android: checkAndroid, offline: checkOffline };

function options(argv) {
  const named = {};
  for (let i = 0; i < argv.length; i++) {
    if (argv[i].startsWith('--')) named[argv[i].slice(2)] = argv[++i];
    else (named._ = named._ || []).push(argv[i]);
  }
  return named;
}

// Runs the one check named on the command line against a server of --site and a new
// browser, and exits 0 when it passed. `prepare(work)` may set up more before the server
// starts (its answer goes to the check with the rest).
export async function runCheck(kind, checks, prepare = () => ({})) {
  const opts = options(process.argv.slice(2));
  const name = (opts._ || [])[0];
  if (!checks[name] || !opts.site) {
    console.error(`usage: node ${path.basename(process.argv[1])} ${Object.keys(checks).join('|')} --site DIR [--chorechamp PATH] [--emitted DIR]`);
    process.exit(2);
  }
  checkSite(opts.site);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'chorechamp-web-test-'));
  const prepared = prepare(work);
  const server = await startServer(opts.site);
  const browser = await startBrowser();
  // However it ends, the run is bounded.
  const limit = setTimeout(() => {
    console.error(`${kind} ${name}: out of time`);
    process.exit(1);
  }, 25 * 60 * 1000);
  let status = 0;
  try {
    await checks[name]({
      address: server.address, browser: browser.browser, site: opts.site, chorechamp: opts.chorechamp,
      emitted: opts.emitted, work, ...prepared,
    });
    console.log(`${kind} ${name}: passed`);
  } catch (error) {
    console.error(`${kind} ${name}: FAILED: ${error.message}`);
    status = 1;
  } finally {
    clearTimeout(limit);
    await browser.close();
    server.stop();
    fs.rmSync(work, { recursive: true, force: true });
  }
  process.exit(status);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) runCheck('browser test', CHECKS);
