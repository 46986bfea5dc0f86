// The page on an Android phone (412x915 CSS pixels at a pixel ratio of 2.625), in the
// first level's menu, as docs/screenshots/web-android-phone.png: the README shows it.
//
//   node web/tests/screenshot.mjs --site build/web/site --output docs/screenshots/web-android-phone.png
import { ANDROID_PHONE, inMenu, openTab, startBrowser, startServer, waitForState } from './browser_test.mjs';

const args = process.argv.slice(2);
const option = (name) => args[args.indexOf('--' + name) + 1];
const server = await startServer(option('site'));
const browser = await startBrowser();
try {
  const tab = await openTab(browser.browser, ANDROID_PHONE);
  await tab.page.goto(server.address + '?offline=no', { waitUntil: 'load' });
  await waitForState(tab, inMenu, 'the first menu', 120);
  // The customer's head and the hand settle.
  await new Promise((resolve) => setTimeout(resolve, 1500));
  const { width, height } = ANDROID_PHONE.viewport;
  // One picture pixel per CSS pixel keeps the file small; the game drew at full density.
  await tab.page.screenshot({ path: option('output'), clip: { x: 0, y: 0, width, height, scale: 1 } });
  console.log('wrote ' + option('output'));
} finally {
  await browser.close();
  server.stop();
}
