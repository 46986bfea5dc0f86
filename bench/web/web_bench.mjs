// Benchmarks of the browser version in headless chromium (software WebGL2): what the
// page downloads, compressed; the time from navigation to the first menu frame; and
// the frame times of each job's hardest scene (levels 22-28) while the autoplayer
// plays them in the page, at 540x960 and at a phone's 1080x2340.
//
//   node bench/web/web_bench.mjs --site build/web/site [--runs N] [--only size,start,frames]
// (bench/web/run builds the page first.)
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { check, openTab, startBrowser, startServer, waitForState, inMenu } from '../../web/tests/browser_test.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf('--' + name);
  return i >= 0 ? args[i + 1] : fallback;
};
const site = option('site', 'build/web/site');
const runs = Number(option('runs', '3'));
const only = option('only', 'size,start,frames').split(',');

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor((sorted.length - 1) / 2)];
}

// Every file the service worker keeps is what a first visit downloads.
function downloadSize() {
  const worker = fs.readFileSync(path.join(site, 'service-worker.js'), 'utf8');
  const files = [...new Set([...worker.matchAll(/^\s*'([^']+)',$/gm)].map((m) => (m[1] === './' ? 'index.html' : m[1])))];
  let raw = 0, gzip = 0, brotli = 0;
  const rows = [];
  for (const file of files) {
    const bytes = fs.readFileSync(path.join(site, file));
    const g = zlib.gzipSync(bytes, { level: 9 }).length;
    const b = zlib.brotliCompressSync(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    raw += bytes.length; gzip += g; brotli += b;
    rows.push(`  ${file.padEnd(22)} ${(bytes.length / 1048576).toFixed(2).padStart(6)} MB, gzip ${(g / 1048576).toFixed(2).padStart(6)} MB`);
  }
  console.log('download size: ' + (raw / 1048576).toFixed(2) + ' MB raw, ' + (gzip / 1048576).toFixed(2) +
    ' MB gzip, ' + (brotli / 1048576).toFixed(2) + ' MB brotli (goal: under 5 MB compressed)');
  console.log(rows.join('\n'));
}

// Fresh visits (a new profile each): the first menu frame's time after navigation,
// and the bytes that came over the wire (as web/serve sends them, gzip-compressed).
async function firstMenuFrame(address) {
  const times = [];
  let transferred = 0;
  for (let run = 0; run < runs; run++) {
    const browser = await startBrowser();
    try {
      const tab = await openTab(browser.browser);
      const cdp = await tab.page.createCDPSession();
      await cdp.send('Network.enable');
      let bytes = 0;
      cdp.on('Network.loadingFinished', (event) => { bytes += event.encodedDataLength; });
      await tab.page.goto(address + '?offline=no', { waitUntil: 'load' });
      await waitForState(tab, inMenu, 'the first menu', 120);
      times.push(await tab.page.evaluate(() => window.chorechamp.timings.firstMenuFrame));
      transferred = bytes;
    } finally {
      await browser.close();
    }
  }
  console.log(`a first visit transferred ${(transferred / 1048576).toFixed(2)} MB over the wire (web/serve's gzip)`);
  console.log(`navigation to the first menu frame: median ${median(times).toFixed(0)} ms of ${runs} fresh visits ` +
    `(${times.map((t) => t.toFixed(0)).join(', ')} ms; goal: under 2000 ms)`);
}

async function frameTimes(address, width, height) {
  const browser = await startBrowser();
  try {
    // Not an Android agent: the game would scale its resolution down there.
    const tab = await openTab(browser.browser);
    await tab.page.setViewport({ width, height, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
    await tab.page.goto(address + '?autoplay=22-28&benchmark=1&offline=no', { waitUntil: 'load' });
    await tab.page.waitForFunction(() => window.chorechamp && (window.chorechamp.autoplay || window.chorechamp.failure),
      { timeout: 30 * 60 * 1000, polling: 1000 });
    const done = await tab.page.evaluate(() => window.chorechamp.autoplay);
    check(done && done.status === 0, 'the autoplayer did not finish levels 22-28: ' + JSON.stringify(done) + '\n' + tab.lines.slice(-10).join('\n'));
    console.log(`frame times at ${width}x${height} (goal at 540x960: median 16.7 ms, p99 33 ms frame to frame):`);
    for (const line of tab.lines.filter((l) => l.startsWith('frame times'))) console.log('  ' + line);
  } finally {
    await browser.close();
  }
}

const server = await startServer(site);
try {
  if (only.includes('size')) downloadSize();
  if (only.includes('start')) await firstMenuFrame(server.address);
  if (only.includes('frames')) {
    await frameTimes(server.address, 540, 960);
    await frameTimes(server.address, 1080, 2340);
  }
} finally {
  server.stop();
}
