// Benchmarks of the browser version in headless chromium (software WebGL2): what the
// page downloads, as built (.br and .gz beside each file); a first visit and a repeat
// visit (served by the page's worker): the time from navigation to the first menu frame
// and the bytes web/serve sent for each; and the frame times of each job's hardest scene (levels 22-28) while the autoplayer
// plays them in the page, at 540x960 and at a phone's 1080x2340.
//
//   node bench/web/web_bench.mjs --site build/web/site [--runs N] [--only size,start,frames]
//                                [--sizes 540x960,1080x2340] [--settle MS] [--pause MS]
// (bench/web/run builds the page first.)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { check, openTab, startBrowser, startServer } from '../../web/tests/browser_test.mjs';
import { bytesOf, siteListing, visit, waitForCache } from '../../web/tests/cache_test.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf('--' + name);
  return i >= 0 ? args[i + 1] : fallback;
};
const site = option('site', 'build/web/site');
const runs = Number(option('runs', '3'));
const only = option('only', 'size,start,frames').split(',');
const sizes = option('sizes', '540x960,1080x2340').split(',').map((size) => size.split('x').map(Number));

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor((sorted.length - 1) / 2)];
}

const MB = (bytes) => (bytes / 1048576).toFixed(2);

// Every file the service worker keeps is what a first visit downloads: its sizes as
// built, and as a browser taking brotli or only gzip gets it.
function downloadSize() {
  const files = siteListing(site).files.map((file) => (file === './' ? 'index.html' : file));
  const size = (file) => (fs.existsSync(file) ? fs.statSync(file).size : null);
  let raw = 0, gzip = 0, brotli = 0;
  const rows = [];
  for (const file of files) {
    const full = path.join(site, file);
    const r = size(full), g = size(full + '.gz') ?? r, b = size(full + '.br') ?? g;
    raw += r; gzip += g; brotli += b;
    rows.push(`  ${file.padEnd(34)} ${MB(r).padStart(6)} MB, gzip ${MB(g).padStart(6)} MB, brotli ${MB(b).padStart(6)} MB`);
  }
  console.log(`download size: ${MB(raw)} MB raw, ${MB(gzip)} MB gzip, ${MB(brotli)} MB brotli ` +
    `(${(brotli / 1e6).toFixed(2)} million bytes; goal: 3.2 MB over the wire)`);
  console.log(rows.join('\n'));
}

// A browser just launched is still starting its GPU process for about half a second:
// a WebGL context asked for then waits 150-300 ms for it, one asked for a second later
// takes 4-8 ms. The first and repeat visits are made in a browser that has had this
// long to settle, so they time the page and not chromium's own start; the first visit
// is also timed in a browser just launched, as the page's worst case.
const settleMs = Number(option('settle', '1000'));
// The GPU process takes down the first visit's WebGL context after its tab is closed; a
// repeat visit opened at once waits on it for its own context (35-80 ms of 5 runs' 1-3,
// 4-8 ms otherwise). It is opened this long after.
const pauseMs = Number(option('pause', '500'));

// Fresh profiles: a first visit, then, once the worker keeps the build, a second visit
// in a new tab; each one's first menu frame after navigation and the bytes web/serve
// sent for it (its log).
async function visits(address, logFile) {
  const first = [], second = [], launched = [];
  for (let run = 0; run < runs; run++) {
    const cold = await startBrowser();
    try {
      const one = await visit(cold.browser, address, logFile);
      launched.push({ ms: one.menuMs, bytes: bytesOf(one.answers()), answers: one.answers().length });
    } finally {
      await cold.close();
    }
    const browser = await startBrowser();
    try {
      await new Promise((resolve) => setTimeout(resolve, settleMs));
      const one = await visit(browser.browser, address, logFile);
      await waitForCache(one.tab, site, 60);
      if (process.env.CHORECHAMP_BENCH_STEPS) console.log(JSON.stringify(await one.tab.page.evaluate(() => ({ ...window.chorechampLoader.timings, ...window.chorechamp.timings }))));
      await one.tab.page.close();
      await new Promise((resolve) => setTimeout(resolve, pauseMs));
      first.push({ ms: one.menuMs, bytes: bytesOf(one.answers()), answers: one.answers().length });

      const two = await visit(browser.browser, address, logFile);
      if (process.env.CHORECHAMP_BENCH_STEPS) console.log(JSON.stringify(await two.tab.page.evaluate(() => ({ ...window.chorechampLoader.timings, ...window.chorechamp.timings }))));
      second.push({ ms: two.menuMs, bytes: bytesOf(two.answers()), answers: two.answers().length });
      await two.tab.page.close();
    } finally {
      await browser.close();
    }
  }
  const report = (what, list, goal) => console.log(`${what}: first menu frame median ${median(list.map((v) => v.ms)).toFixed(0)} ms ` +
    `(${list.map((v) => v.ms.toFixed(0)).join(', ')} ms; goal ${goal}), ${MB(median(list.map((v) => v.bytes)))} MB over the wire ` +
    `(${list.map((v) => v.bytes).join(', ')} bytes in ${list.map((v) => v.answers).join(', ')} answers)`);
  console.log(`${runs} fresh profiles, each visited ${settleMs} ms after the browser's launch and again ${pauseMs} ms ` +
    'after the first tab closed (web/serve, brotli):');
  report('  first visit ', first, '500 ms');
  report('  repeat visit', second, '350 ms');
  console.log(`${runs} more fresh profiles, visited once the moment the browser is up:`);
  report('  first visit ', launched, '500 ms, with chromium\'s GPU process still starting');
}

async function frameTimes(address, width, height) {
  const browser = await startBrowser();
  try {
    // Not an Android agent: the game would scale its resolution down there.
    const tab = await openTab(browser.browser);
    await tab.page.setViewport({ width, height, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
    await tab.page.goto(address + '?autoplay=22-28&benchmark=1&offline=no', { waitUntil: 'load' });
    // Short questions, often: a slow page answers each within the protocol's timeout.
    const until = Date.now() + 40 * 60 * 1000;
    let done = null;
    while (!done && Date.now() < until) {
      await new Promise((resolve) => setTimeout(resolve, 2000));
      done = await tab.page.evaluate(() => window.chorechamp && (window.chorechamp.autoplay ||
        (window.chorechamp.failure && { status: -1, why: window.chorechamp.failure })));
    }
    check(done && done.status === 0, 'the autoplayer did not finish levels 22-28: ' + JSON.stringify(done) + '\n' + tab.lines.slice(-10).join('\n'));
    console.log(`frame times at ${width}x${height} (goal at 540x960: median 16.7 ms, p99 33 ms frame to frame):`);
    for (const line of tab.lines.filter((l) => l.startsWith('frame times'))) console.log('  ' + line);
  } finally {
    await browser.close();
  }
}

// web/serve logs each answer here: the visits' bytes over the wire.
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'chorechamp-web-bench-'));
const logFile = path.join(work, 'serve.log');
process.env.CHORECHAMP_SERVE_LOG = logFile;
const server = await startServer(site);
try {
  if (only.includes('size')) downloadSize();
  if (only.includes('start')) await visits(server.address, logFile);
  if (only.includes('frames')) {
    for (const [width, height] of sizes) await frameTimes(server.address, width, height);
  }
} finally {
  server.stop();
  fs.rmSync(work, { recursive: true, force: true });
}
