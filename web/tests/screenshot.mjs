// The page in the first level's menu on the README's devices: an Android phone
// (412x915 CSS pixels at a pixel ratio of 2.625), a desktop window (1280x800), an iPad
// held sideways (1024x768) and a notched iPhone (390x844) with its insets emulated and
// drawn over the picture as tinted bands.
//
//   node web/tests/screenshot.mjs --site build/web/site --output docs/screenshots/web-android-phone.png
//   node web/tests/screenshot.mjs --site build/web/site --all docs/screenshots
import path from 'node:path';

import { ANDROID_PHONE, inMenu, openTab, startBrowser, startServer, waitForState } from './browser_test.mjs';
import { SHAPES, openOnShape } from './layout_test.mjs';

const args = process.argv.slice(2);
const option = (name) => (args.includes('--' + name) ? args[args.indexOf('--' + name) + 1] : null);
const shape = (what) => SHAPES.find((s) => s.what === what);

// The insets as tinted bands over the page, so the picture shows what stays clear.
async function drawInsets(page, insets) {
  await page.evaluate((i) => {
    const band = (css) => {
      const e = document.createElement('div');
      e.style.cssText = 'position:fixed;pointer-events:none;background:rgba(255,0,160,0.35);' + css;
      document.body.appendChild(e);
    };
    band(`left:0;right:0;top:0;height:${i.top}px`);
    band(`left:0;right:0;bottom:0;height:${i.bottom}px`);
    band(`top:0;bottom:0;left:0;width:${i.left}px`);
    band(`top:0;bottom:0;right:0;width:${i.right}px`);
  }, insets);
}

async function take(browser, address, output, openIt, size, insets) {
  const tab = await openIt();
  // The customer's head and the hand settle.
  await new Promise((resolve) => setTimeout(resolve, 1500));
  if (insets) await drawInsets(tab.page, insets);
  // One picture pixel per CSS pixel keeps the file small; the game drew at full density.
  await tab.page.screenshot({ path: output, clip: { x: 0, y: 0, width: size.width, height: size.height, scale: 1 } });
  await tab.page.close();
  console.log('wrote ' + output);
}

const server = await startServer(option('site'));
const browser = await startBrowser();
try {
  const address = server.address;
  const b = browser.browser;
  const phone = async () => {
    const tab = await openTab(b, ANDROID_PHONE);
    await tab.page.goto(address + '?offline=no', { waitUntil: 'load' });
    await waitForState(tab, inMenu, 'the first menu', 120);
    return tab;
  };
  if (option('output')) await take(b, address, option('output'), phone, ANDROID_PHONE.viewport);
  const folder = option('all');
  if (folder) {
    await take(b, address, path.join(folder, 'web-android-phone.png'), phone, ANDROID_PHONE.viewport);
    for (const [what, file, drawn] of [
      ['desktop window', 'web-desktop-window.png', false],
      ['iPad sideways', 'web-ipad-sideways.png', false],
      ['notched iPhone', 'web-notched-phone.png', true],
    ]) {
      const s = shape(what);
      await take(b, address, path.join(folder, file), () => openOnShape(b, address, s), s, drawn ? s.insets : null);
    }
  }
} finally {
  await browser.close();
  server.stop();
}
