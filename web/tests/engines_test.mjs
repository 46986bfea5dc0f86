// The game's page in the two other browser engines Debian ships, each in an X server
// of its own (Xvfb), since neither draws WebGL2 headless here:
//   firefox  Debian's firefox-esr, driven by puppeteer-core over WebDriver BiDi
//   webkit   WebKitGTK's MiniBrowser, driven by Debian's WebKitWebDriver over classic
//            WebDriver (plain HTTP, node's fetch): the engine of every iPhone browser
// In each: the first menu is drawn, a click starts play, level 1 is chopped to its end
// by real mouse presses, the progress survives a reload, the in-page autoplayer
// (?autoplay=A-B, input through the game's own pointer queue) plays on to the end of
// the shelves job, a drag job, and that progress survives a reload too; no console
// error or warning on the way. ctest runs each engine as a test (web/tests/CMakeLists.txt).
//
//   node engines_test.mjs firefox|webkit --site DIR
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { PNG } from 'pngjs';
import puppeteer from 'puppeteer-core';

import { check, checkSite, colourCount, fail, inMenu, standsOut, startServer } from './browser_test.mjs';

const WIDTH = 540;
const HEIGHT = 960;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// An X server on a display number of its own choosing; stops with the run.
async function startDisplay() {
  check(fs.existsSync('/usr/bin/Xvfb'), '/usr/bin/Xvfb is missing: install the packages in packages.txt');
  const server = spawn('/usr/bin/Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
    { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
  let errors = '';
  server.stdio[2].on('data', (chunk) => { errors += chunk; });
  const display = await new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error('Xvfb gave no display within 20 s: ' + errors)), 20000);
    server.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) {
        clearTimeout(timer);
        resolve(':' + text.trim());
      }
    });
    server.on('exit', (code) => reject(new Error('Xvfb stopped with ' + code + ': ' + errors)));
  });
  return { display, stop: () => server.kill('SIGTERM') };
}

// ---- the engines: the same few calls over two drivers ----

// Firefox through puppeteer over WebDriver BiDi, in a new profile.
async function openFirefox(display) {
  const executablePath = process.env.FIREFOX || '/usr/bin/firefox-esr';
  check(fs.existsSync(executablePath), executablePath + ' is missing: install the packages in packages.txt');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'chorechamp-firefox-'));
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath, headless: false, userDataDir: profile, protocolTimeout: 120000,
    env: { ...process.env, DISPLAY: display, MOZ_CRASHREPORTER_DISABLE: '1' },
    // Mesa's software rasteriser is on Firefox's list of drivers it would rather not use.
    extraPrefsFirefox: { 'webgl.force-enabled': true, 'media.autoplay.default': 0 },
  });
  const page = (await browser.pages())[0] || (await browser.newPage());
  await page.setViewport({ width: WIDTH, height: HEIGHT, deviceScaleFactor: 1 });
  const errors = [];
  const lines = [];
  page.on('console', (message) => {
    lines.push(message.text());
    // The game's standard error arrives as warnings (page.js): they count as errors.
    if (message.type() === 'error' || message.type() === 'warn') errors.push(message.type() + ': ' + message.text());
  });
  page.on('pageerror', (error) => errors.push('page error: ' + error.message));
  return {
    name: 'firefox',
    goto: (url) => page.goto(url, { waitUntil: 'load' }),
    reload: () => page.reload({ waitUntil: 'load' }),
    evaluate: (body) => page.evaluate(body),
    down: async (x, y) => {
      await page.mouse.move(x, y);
      await page.mouse.down();
    },
    up: () => page.mouse.up(),
    click: (x, y) => page.mouse.click(x, y),
    picture: async () => PNG.sync.read(Buffer.from(await page.screenshot({ type: 'png' }))),
    errors: () => errors,
    // The analytics stand-ins' lines arrive from the first load on: the console is heard.
    consoleHeard: () => lines.some((line) => line.startsWith('analytics: ')),
    close: async () => {
      await browser.close().catch(() => {});
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// What WebKit's driver cannot tell: it has no log endpoint, and MiniBrowser's setting
// that writes the console to its standard output stays silent in automation mode. So
// the page is watched from the moment the driver has it after each load: console.error
// and console.warn (where the game's standard error goes), uncaught errors and
// rejections, kept in the page until the next navigation.
const WATCH_ERRORS = `if (!window.engineTestErrors) {
  window.engineTestErrors = [];
  for (const type of ['error', 'warn']) {
    const write = console[type].bind(console);
    console[type] = (...parts) => { window.engineTestErrors.push(type + ': ' + parts.map(String).join(' ')); write(...parts); };
  }
  addEventListener('error', (e) => window.engineTestErrors.push('page error: ' + e.message));
  addEventListener('unhandledrejection', (e) => window.engineTestErrors.push('unhandled rejection: ' + e.reason));
}`;

async function freePort() {
  const server = net.createServer();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

// MiniBrowser through WebKitWebDriver over classic WebDriver.
async function openWebKit(display) {
  const driverPath = process.env.WEBKIT_WEBDRIVER || '/usr/bin/WebKitWebDriver';
  // libwebkit2gtk-4.1-0 ships it in its own folder under the architecture's library folder.
  const miniBrowser = process.env.MINIBROWSER || fs.readdirSync('/usr/lib')
    .map((folder) => path.join('/usr/lib', folder, 'webkit2gtk-4.1', 'MiniBrowser')).find((file) => fs.existsSync(file)) ||
    '/usr/lib/ARCH/webkit2gtk-4.1/MiniBrowser';
  check(fs.existsSync(driverPath) && fs.existsSync(miniBrowser), driverPath + ' or ' + miniBrowser + ' is missing: install the packages in packages.txt');
  const port = await freePort();
  const driver = spawn(driverPath, ['--port=' + port, '--host=127.0.0.1'], {
    stdio: ['ignore', 'pipe', 'pipe'],
    env: { ...process.env, DISPLAY: display },
  });
  const output = [];
  const keep = (chunk) => output.push(...String(chunk).split('\n'));
  driver.stdout.on('data', keep);
  driver.stderr.on('data', keep);
  const base = `http://127.0.0.1:${port}`;
  const call = async (method, where, body) => {
    const answer = await fetch(base + where, {
      method, headers: { 'Content-Type': 'application/json' }, body: body === undefined ? undefined : JSON.stringify(body),
    });
    const json = await answer.json();
    if (json.value && json.value.error) fail(`WebDriver ${method} ${where}: ${json.value.error}: ${json.value.message}`);
    return json.value;
  };
  for (let tries = 0; ; tries++) {
    const up = await fetch(base + '/status').then((r) => r.ok, () => false);
    if (up) break;
    if (tries > 100) fail('WebKitWebDriver did not answer on port ' + port + ':\n' + output.join('\n'));
    await sleep(100);
  }
  const session = await call('POST', '/session', {
    capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation', '--enable-webgl=true'] } } },
  });
  const at = (where) => `/session/${session.sessionId}${where}`;
  const run = (script) => call('POST', at('/execute/sync'), { script, args: [] });
  const pointer = (actions) => call('POST', at('/actions'), {
    actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions }],
  });
  const moveTo = (x, y) => ({ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport' });
  // WebDriver sets the window's outer size: grow it by the frame until the page is 540 x 960.
  // A busy X server takes its time with a new size, so it is asked again until it holds.
  let outer = [WIDTH, HEIGHT];
  let page = null;
  for (let attempt = 0; attempt < 10; attempt++) {
    await call('POST', at('/window/rect'), { width: outer[0], height: outer[1] });
    await sleep(attempt === 0 ? 0 : 300);
    page = await run('return [innerWidth, innerHeight];');
    if (page[0] === WIDTH && page[1] === HEIGHT) break;
    outer = [outer[0] + WIDTH - page[0], outer[1] + HEIGHT - page[1]];
  }
  check(page[0] === WIDTH && page[1] === HEIGHT, `MiniBrowser's page is ${page.join('x')}, not ${WIDTH}x${HEIGHT}`);
  const errors = [];
  const leave = async () => errors.push(...((await run('return window.engineTestErrors || [];').catch(() => [])) || []));
  const arrive = async () => {
    await run(WATCH_ERRORS);
    // The watch itself is seen to work, or its silence would prove nothing.
    await run("console.warn('engine test: watching'); window.engineTestErrors.pop();");
    const seen = await run('return window.engineTestErrors.length;');
    check(seen === 0, 'the console watch did not take its own line back');
  };
  return {
    name: 'webkit',
    goto: async (url) => {
      await leave();
      await call('POST', at('/url'), { url });
      await arrive();
    },
    reload: async () => {
      await leave();
      await call('POST', at('/refresh'), {});
      await arrive();
    },
    evaluate: (body) => run(`return (${body.toString()})();`),
    down: (x, y) => pointer([moveTo(x, y), { type: 'pointerDown', button: 0 }]),
    up: () => pointer([{ type: 'pointerUp', button: 0 }]),
    click: (x, y) => pointer([moveTo(x, y), { type: 'pointerDown', button: 0 }, { type: 'pause', duration: 60 }, { type: 'pointerUp', button: 0 }]),
    picture: async () => PNG.sync.read(Buffer.from(await call('GET', at('/screenshot')), 'base64')),
    // Each arrival checks its watch with a line of its own.
    consoleHeard: () => true,
    errors: async () => {
      await leave();
      return errors;
    },
    close: async () => {
      await call('DELETE', at('')).catch(() => {});
      driver.kill('SIGTERM');
    },
  };
}

// ---- the check, the same in both ----

const stateOf = (engine) => engine.evaluate(() => (window.chorechamp ? window.chorechamp.state() : null));

async function waitFor(engine, done, what, seconds) {
  const until = Date.now() + seconds * 1000;
  let last = null;
  while (Date.now() < until) {
    last = await stateOf(engine).catch(() => null);
    if (last && done(last)) return last;
    const failure = await engine.evaluate(() => window.chorechamp && window.chorechamp.failure).catch(() => null);
    if (failure) fail('the page reports: ' + failure);
    await sleep(20);
  }
  // What the page itself says, to tell a stalled frame loop from a game waiting for its save.
  const page = await engine.evaluate(() => ({
    visibility: document.visibilityState,
    saveOwner: window.chorechampSaveOwner ? window.chorechampSaveOwner.state() : null,
    message: (document.getElementById('message') || {}).textContent || null,
  })).catch((error) => 'unreadable: ' + error.message);
  fail(`${what} did not happen within ${seconds} s; the game's state: ${JSON.stringify(last)}; the page: ${JSON.stringify(page)}`);
}

// The chop job with the mouse, as a player watching the strength bar plays it: down on
// the log while the indicator stands in the cutting zone, up when it leaves.
async function chopWithTheMouse(engine, seconds) {
  const [x, y] = [WIDTH * 0.5, HEIGHT * 0.7];
  const until = Date.now() + seconds * 1000;
  let down = false;
  while (Date.now() < until) {
    const s = await stateOf(engine);
    if (s.flow !== 'IG') {
      if (down) await engine.up();
      return s;
    }
    const swing = s.chopStrength === true && s.paused === false;
    if (swing && !down) await engine.down(x, y);
    else if (!swing && down) await engine.up();
    down = swing;
    await sleep(5);
  }
  fail('the chop job was not over after ' + seconds + ' s');
}

async function playInEngine(engine, address) {
  const started = Date.now();
  const took = () => ((Date.now() - started) / 1000).toFixed(1) + ' s';
  await engine.goto(address);
  let s = await waitFor(engine, inMenu, 'the first menu', 180);
  check(s.scene === 'Level1' && s.level === 1 && s.coins === 0, 'a new player starts at level 1 with no coins: ' + JSON.stringify(s));
  await sleep(500);
  const picture = await engine.picture();
  const colours = colourCount(picture);
  check(colours >= 40, `the menu shows only ${colours} colours: the scene is not drawn`);
  const scale = picture.width / WIDTH;
  const label = standsOut(picture, s.tapToPlayTextRect, scale);
  check(label > 0.05, `"TAP TO PLAY" is not drawn where the game puts it (${(label * 100).toFixed(1)}% of its rectangle stands out)`);
  check(await engine.consoleHeard(), "the page's console lines do not reach the test");
  console.log(`${engine.name}: menu drawn at ${took()}: ${colours} colours, ${(label * 100).toFixed(1)}% of the tap-to-play label's rectangle drawn`);

  const button = s.tapToPlayButton;
  await engine.click(button.x + button.width / 2, button.y + button.height / 2);
  await waitFor(engine, (x) => x.flow === 'IG' && x.paused === false, 'play after a click', 20);
  s = await chopWithTheMouse(engine, 180);
  check(s.flow === 'Finish', 'the chop job ended as ' + s.flow);
  s = await waitFor(engine, (x) => x.tapToPlayShown === true, 'the end screen button', 20);
  check(s.tapToPlayText === 'NEXT JOB' && s.level === 2 && s.coins === 50, 'level 1 should end on NEXT JOB at level 2 with 50 coins: ' + JSON.stringify(s));
  const saved = Date.now() + 20000;
  while (!(await engine.evaluate(() => window.chorechamp.savesWritten >= 1))) {
    if (Date.now() > saved) fail('the finished job was not saved within 20 s');
    await sleep(50);
  }
  console.log(`${engine.name}: level 1 chopped by mouse clicks to NEXT JOB at ${took()}`);

  await engine.reload();
  s = await waitFor(engine, inMenu, 'the menu after the reload', 180);
  check(s.scene === 'Level2' && s.level === 2 && s.coins === 50, 'the reload lost the progress: ' + JSON.stringify(s));

  // Levels 2 to 6 by the autoplayer, on from the save: the delivery, feeding,
  // inspection and painting jobs, and the shelves job, where each can is dragged.
  await engine.goto(address + '?autoplay=2-6');
  const until = Date.now() + 15 * 60 * 1000;
  let done = null;
  while (!done && Date.now() < until) {
    done = await engine.evaluate(() => window.chorechamp && window.chorechamp.autoplay).catch(() => null);
    const failure = await engine.evaluate(() => window.chorechamp && window.chorechamp.failure).catch(() => null);
    if (failure) fail('the page reports: ' + failure);
    if (!done) await sleep(500);
  }
  check(done, 'the autoplayer was not done with levels 2-6 within 15 minutes: ' + JSON.stringify(await stateOf(engine)));
  check(done.status === 0, 'the autoplayer ended with status ' + done.status + ': ' + done.why);
  s = await stateOf(engine);
  check(s.level === 7 && s.coins === 300, 'after the shelves job the game should be at level 7 with 300 coins: ' + JSON.stringify(s));
  console.log(`${engine.name}: levels 2-6 played by the autoplayer, shelves included, at ${took()}`);

  await engine.goto(address);
  s = await waitFor(engine, inMenu, 'the menu after the second reload', 180);
  check(s.scene === 'Level7' && s.level === 7 && s.coins === 300, 'the reload lost the autoplayed progress: ' + JSON.stringify(s));
  const errors = await engine.errors();
  check(errors.length === 0, 'the console shows errors or warnings:\n' + errors.join('\n'));
  console.log(`${engine.name}: progress kept over reloads, no console error or warning, all in ${took()}`);
}

const ENGINES = { firefox: openFirefox, webkit: openWebKit };

async function main() {
  const argv = process.argv.slice(2);
  const name = argv[0];
  const site = argv[argv.indexOf('--site') + 1];
  if (!ENGINES[name] || argv.indexOf('--site') < 0) {
    console.error('usage: node engines_test.mjs ' + Object.keys(ENGINES).join('|') + ' --site DIR');
    process.exit(2);
  }
  checkSite(site);
  const limit = setTimeout(() => {
    console.error('engine test ' + name + ': out of time');
    process.exit(1);
  }, 25 * 60 * 1000);
  const stops = [];
  let status = 0;
  try {
    const server = await startServer(site);
    stops.push(server.stop);
    const display = await startDisplay();
    stops.push(display.stop);
    const engine = await ENGINES[name](display.display);
    stops.unshift(engine.close);
    await playInEngine(engine, server.address);
    console.log('engine test ' + name + ': passed');
  } catch (error) {
    console.error('engine test ' + name + ': FAILED: ' + error.message);
    status = 1;
  } finally {
    clearTimeout(limit);
    for (const stop of stops) await stop();
  }
  process.exit(status);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) main();
