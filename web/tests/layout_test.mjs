// The page's layout on every window shape, in Debian's headless chromium: the canvas at
// the game's shape, wholly inside the window and centred, the HUD's labels and buttons
// and the ⋮ button clear of the notch and the rounded corners (emulated through
// DevTools' Emulation.setSafeAreaInsetsOverride), and a phone turned mid-level and back
// with the level still played by touch. ctest runs each check (web/tests/CMakeLists.txt).
//
//   node layout_test.mjs shapes|rotation --site DIR
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import {
  ANDROID_PHONE, canvasPicture, check, checkSite, chopWithTouches, colourCount, inMenu, openTab, startBrowser, startServer,
  state, tapAt, waitForState,
} from './browser_test.mjs';

const IPHONE_AGENT = 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_2 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.2 Mobile/15E148 Safari/604.1';
const IPAD_AGENT = 'Mozilla/5.0 (iPad; CPU OS 17_2 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.2 Mobile/15E148 Safari/604.1';
const DESKTOP_AGENT = 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0.0.0 Safari/537.36';

// Window shapes with the insets their devices have (CSS pixels).
export const SHAPES = [
  { what: 'Android phone', width: 412, height: 915, ratio: 2.625, touch: true, agent: ANDROID_PHONE.userAgent,
    insets: { top: 24, bottom: 16, left: 0, right: 0 } },
  { what: 'notched iPhone', width: 390, height: 844, ratio: 3, touch: true, agent: IPHONE_AGENT,
    insets: { top: 47, bottom: 34, left: 0, right: 0 } },
  { what: 'Android phone sideways', width: 915, height: 412, ratio: 2.625, touch: true, agent: ANDROID_PHONE.userAgent,
    insets: { top: 0, bottom: 16, left: 32, right: 0 }, sideways: true },
  { what: 'iPad sideways', width: 1024, height: 768, ratio: 2, touch: true, agent: IPAD_AGENT,
    insets: { top: 24, bottom: 20, left: 0, right: 0 } },
  { what: 'iPad upright', width: 768, height: 1024, ratio: 2, touch: true, agent: IPAD_AGENT,
    insets: { top: 24, bottom: 20, left: 0, right: 0 } },
  { what: 'desktop window', width: 1280, height: 800, ratio: 1, touch: false, agent: DESKTOP_AGENT,
    insets: { top: 0, bottom: 0, left: 0, right: 0 } },
  { what: 'full-HD desktop window', width: 1920, height: 1080, ratio: 1, touch: false, agent: DESKTOP_AGENT,
    insets: { top: 0, bottom: 0, left: 0, right: 0 } },
];

// The widest shape the scenes are made for: a 4:3 tablet held upright.
const WIDEST_ASPECT = 3 / 4;

export function viewportOf(shape) {
  return { width: shape.width, height: shape.height, deviceScaleFactor: shape.ratio, isMobile: shape.touch,
    hasTouch: shape.touch, isLandscape: shape.width > shape.height };
}

// A tab on a shape, its insets emulated, the page opened and in its first menu.
export async function openOnShape(browser, address, shape) {
  const tab = await openTab(browser, { userAgent: shape.agent, viewport: viewportOf(shape) });
  const devtools = await tab.page.createCDPSession();
  await devtools.send('Emulation.setSafeAreaInsetsOverride', { insets: shape.insets });
  await tab.page.goto(address + '?offline=no', { waitUntil: 'load' });
  await waitForState(tab, inMenu, 'the first menu on the ' + shape.what, 120);
  return { ...tab, devtools };
}

// What the page shows: the canvas's box, the ⋮ button's, the hint, and the game's state.
async function layoutOf(page) {
  return page.evaluate(() => {
    const box = (e) => {
      const r = e.getBoundingClientRect();
      return { x: r.left, y: r.top, width: r.width, height: r.height };
    };
    const hint = document.getElementById('turn-upright');
    return {
      canvas: box(document.getElementById('canvas')),
      menuButton: box(document.getElementById('save-menu-button')),
      hintShown: !!hint && !hint.hidden && getComputedStyle(hint).display !== 'none',
      hintText: hint ? hint.textContent : '',
      state: window.chorechamp.state(),
      layout: window.chorechampLayout.current(),
    };
  });
}

// The checks every shape must pass; `what` names it in the messages.
export function checkLayout(shape, seen) {
  const what = `${shape.what} (${shape.width}x${shape.height})`;
  const { canvas, state: s } = seen;
  const near = (a, b, by) => Math.abs(a - b) <= by;
  // Wholly inside the window, and centred.
  check(canvas.x >= 0 && canvas.y >= 0 && canvas.x + canvas.width <= shape.width + 0.5 && canvas.y + canvas.height <= shape.height + 0.5,
    `${what}: the canvas ${JSON.stringify(canvas)} leaves the window`);
  check(near(canvas.x, shape.width - canvas.x - canvas.width, 1), `${what}: the canvas is not centred: ${JSON.stringify(canvas)}`);
  check(near(canvas.height, shape.height, 0.5), `${what}: the canvas does not take the window's height: ${JSON.stringify(canvas)}`);
  // The game's shape: the window's up to 3:4, a column of 3:4 beyond.
  const widest = Math.round(shape.height * WIDEST_ASPECT);
  const expectedWidth = shape.width > widest + 1 ? widest : shape.width;
  check(near(canvas.width, expectedWidth, 1), `${what}: the canvas is ${canvas.width} wide, not ${expectedWidth}`);
  // Never stretched: the game's screen, the backing store and the box have one shape.
  const aspect = canvas.width / canvas.height;
  for (const [name, size] of [['screen', s.screen], ['backing store', s.canvas]])
    check(near(size.width / size.height, aspect, 0.005), `${what}: the ${name} ${JSON.stringify(size)} is not the canvas's shape ${aspect.toFixed(4)}`);
  // At the device's full density, or, on Android, at the lowered resolution the game renders at.
  const full = { width: Math.floor(canvas.width * shape.ratio), height: Math.floor(canvas.height * shape.ratio) };
  if (/Android/.test(s.operatingSystem)) {
    check(s.canvas.width === s.screen.width && s.canvas.height === s.screen.height,
      `${what}: the backing store ${JSON.stringify(s.canvas)} should be the lowered resolution ${JSON.stringify(s.screen)}`);
    check(s.screen.width < full.width * 0.8, `${what}: Android's resolution is not lowered: ${JSON.stringify(s.screen)}`);
  } else {
    check(near(s.canvas.width, full.width, 1) && near(s.canvas.height, full.height, 1),
      `${what}: the backing store ${JSON.stringify(s.canvas)} should be the canvas's ${JSON.stringify(full)} device pixels`);
  }
  // The phone or tablet layout for the game's shape.
  const tablet = s.screen.height / s.screen.width <= 1.4 && !/Windows/.test(s.operatingSystem);
  check(s.tablet === tablet, `${what}: the HUD's layout is the ${s.tablet ? 'tablet' : 'phone'}'s`);
  // Labels and buttons clear of the insets (the scene may run beneath).
  const i = shape.insets;
  const clear = (name, r) => {
    check(r.x >= i.left - 0.5 && r.y >= i.top - 0.5 && r.x + r.width <= shape.width - i.right + 0.5 &&
      r.y + r.height <= shape.height - i.bottom + 0.5,
      `${what}: ${name} ${JSON.stringify(r)} is under the insets ${JSON.stringify(i)}`);
  };
  const names = Object.keys(s.hud);
  const shownNow = s.flow === 'Menu' ? ['Level', 'MoneyText', 'TapToPlayText', 'Vibrations', 'Sounds', 'AxPick'] : ['Level'];
  for (const must of shownNow)
    check(names.includes(must), `${what}: ${must} is not shown (${s.flow}): ${names.join(', ')}`);
  for (const name of names) {
    const r = s.hud[name];
    clear(name, { x: canvas.x + r.x, y: canvas.y + r.y, width: r.width, height: r.height });
  }
  clear('the ⋮ button', seen.menuButton);
  check(seen.hintShown === !!shape.sideways, `${what}: the turn-upright hint is ${seen.hintShown ? 'shown' : 'not shown'}`);
  if (shape.sideways) check(/turn your phone upright/i.test(seen.hintText), `${what}: the hint says ${JSON.stringify(seen.hintText)}`);
  return `${what}: canvas ${canvas.width}x${canvas.height} at ${canvas.x}, screen ${s.screen.width}x${s.screen.height}` +
    `${s.tablet ? ', tablet layout' : ''}, ${names.length} labels and buttons clear of ${JSON.stringify(i)}`;
}

// Every shape of the table, each in a tab of its own.
async function checkShapes({ address, browser }) {
  for (const shape of SHAPES) {
    const tab = await openOnShape(browser, address, shape);
    const seen = await layoutOf(tab.page);
    const line = checkLayout(shape, seen);
    const { png } = await canvasPicture(tab.page);
    const colours = colourCount(png);
    check(colours >= 40, `${shape.what}: the menu shows only ${colours} colours`);
    const errors = tab.lines.filter((l) => /page error|Aborted|exception/i.test(l));
    check(errors.length === 0, `${shape.what}: the console says ${errors.join('\n')}`);
    console.log(line);
    await tab.page.close();
  }
}

// Taps the middle of a HUD element where the page shows it now.
async function tapHud(tab, name) {
  const seen = await layoutOf(tab.page);
  const r = seen.state.hud[name];
  check(r, `${name} is not shown: ${JSON.stringify(Object.keys(seen.state.hud))}`);
  await tapAt(tab.page, seen.canvas.x + r.x + r.width / 2, seen.canvas.y + r.y + r.height / 2);
}

// Waits until the page has laid out the new shape and the game has taken it.
async function turnTo(tab, shape) {
  // A device's insets change with its turn.
  await tab.devtools.send('Emulation.setSafeAreaInsetsOverride', { insets: shape.insets });
  await tab.page.setViewport(viewportOf(shape));
  const widest = Math.round(shape.height * WIDEST_ASPECT);
  const width = shape.width > widest + 1 ? widest : shape.width;
  await waitForState(tab, (s) => Math.abs(s.screen.width / s.screen.height - width / shape.height) < 0.005,
    `the game's screen to follow the ${shape.what}`, 10);
  const seen = await layoutOf(tab.page);
  return checkLayout(shape, seen);
}

// An Android phone turned sideways in the menu and mid-level and back: no reload, the
// layout follows each time, a button tapped sideways does its job, and the level is
// then finished by touch.
async function checkRotation({ address, browser }) {
  const [upright, sideways] = [SHAPES[0], SHAPES[2]];
  const tab = await openOnShape(browser, address, upright);
  await tab.page.evaluate(() => { window.notReloaded = true; });
  console.log(await turnTo(tab, sideways));
  // The input mapping follows: the sounds button where the column shows it.
  await tapHud(tab, 'Sounds');
  await waitForState(tab, (s) => s.soundsOn === false, 'the sounds button tapped on the sideways column', 5);
  console.log(await turnTo(tab, upright));
  await tapHud(tab, 'Sounds');
  await waitForState(tab, (s) => s.soundsOn === true, 'the sounds button tapped upright again', 5);
  await tapHud(tab, 'TapToPlayText');
  await waitForState(tab, (s) => s.flow === 'IG' && s.paused === false, 'play after the tap', 10);
  // Mid-level: sideways and back.
  const before = await state(tab.page);
  console.log(await turnTo(tab, sideways));
  await new Promise((resolve) => setTimeout(resolve, 500));
  const during = await state(tab.page);
  check(during.flow === 'IG' && during.scene === before.scene && during.frame > before.frame,
    'turning mid-level did not keep the level playing: ' + JSON.stringify(during));
  console.log(await turnTo(tab, upright));
  const s = await chopWithTouches(tab, 150);
  check(s.flow === 'Finish' && s.level === 2, 'after the turns the level was not finished by touch: ' + JSON.stringify(s));
  check(await tab.page.evaluate(() => window.notReloaded === true), 'the page reloaded');
  const errors = tab.lines.filter((l) => /page error|Aborted|exception/i.test(l));
  check(errors.length === 0, 'the console says ' + errors.join('\n'));
  console.log('turned sideways and back in the menu and mid-level; level 1 finished by touch after it');
}

const CHECKS = { shapes: checkShapes, rotation: checkRotation };

async function main() {
  const args = process.argv.slice(2);
  const name = args[0];
  const site = args[args.indexOf('--site') + 1];
  if (!CHECKS[name] || args.indexOf('--site') < 0) {
    console.error('usage: node layout_test.mjs ' + Object.keys(CHECKS).join('|') + ' --site DIR');
    process.exit(2);
  }
  checkSite(site);
  const server = await startServer(site);
  const browser = await startBrowser();
  const limit = setTimeout(() => {
    console.error('layout test ' + name + ': out of time');
    process.exit(1);
  }, 20 * 60 * 1000);
  let status = 0;
  try {
    await CHECKS[name]({ address: server.address, browser: browser.browser });
    console.log('layout test ' + name + ': passed');
  } catch (error) {
    console.error('layout test ' + name + ': FAILED: ' + error.message);
    status = 1;
  } finally {
    clearTimeout(limit);
    await browser.close();
    server.stop();
  }
  process.exit(status);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) main();
