// Where the page's start spends its time, a first visit and a repeat visit in a fresh
// profile, as web_bench.mjs makes them: the navigation's and each download's times
// (Resource Timing), the loader's and the page's own steps, the main thread's long tasks
// and, with --trace FILE, chromium's own trace of the first run's two visits (FILE-first.json,
// FILE-repeat.json) (the renderer's main
// thread, its compile and script events) summed by what the thread did; with --gl, the
// WebGL calls the page made before its first menu frame, counted and timed by name.
//
//   node bench/web/start_timeline.mjs --site build/web/site [--runs N] [--trace FILE] [--gl]
//                                        [--settle MS] [--pause MS] [--repeats N]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { openTab, startBrowser, startServer, waitForState, inMenu } from '../../web/tests/browser_test.mjs';
import { bytesOf, serverLog, waitForCache } from '../../web/tests/cache_test.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf('--' + name);
  return i >= 0 ? args[i + 1] : fallback;
};
const site = option('site', 'build/web/site');
const runs = Number(option('runs', '1'));
const traceFile = option('trace', null);
const countGl = args.includes('--gl');
// As web_bench.mjs: the visits begin once the browser has started its GPU process.
const settleMs = Number(option('settle', '1000'));
// Visits after the first: the browser may keep more of the page (compiled code) each time.
const repeats = Number(option('repeats', '1'));
// As web_bench.mjs: each visit after the last tab has been closed this long.
const pauseMs = Number(option('pause', '500'));

// Every WebGL2 call the page makes, counted and timed by name until the first menu frame
// (the calls that wait for the GPU process are the slow ones), and the context's making.
function timeGlCalls() {
  window.chorechampGlCalls = {};
  const note = (name, ms) => {
    const c = window.chorechampGlCalls[name] || (window.chorechampGlCalls[name] = [0, 0]);
    c[0]++; c[1] += ms;
  };
  const wrap = (proto, name, label) => {
    const original = proto[name];
    proto[name] = function (...a) {
      if (window.chorechamp && window.chorechamp.timings.firstMenuFrame) return original.apply(this, a);
      const t = performance.now();
      try { return original.apply(this, a); } finally { note(label || name, performance.now() - t); }
    };
  };
  for (const name of Object.getOwnPropertyNames(WebGL2RenderingContext.prototype)) {
    const d = Object.getOwnPropertyDescriptor(WebGL2RenderingContext.prototype, name);
    if (typeof d.value === 'function' && name !== 'constructor') wrap(WebGL2RenderingContext.prototype, name);
  }
  wrap(HTMLCanvasElement.prototype, 'getContext', 'canvas.getContext');
}

// Long tasks from the page's first line on (an observer made later misses them).
function watchLongTasks() {
  window.chorechampLongTasks = [];
  try {
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) window.chorechampLongTasks.push([entry.startTime, entry.duration]);
    }).observe({ type: 'longtask', buffered: true });
  } catch (e) { /* no long-task timing in this browser */ }
}

async function steps(page) {
  return page.evaluate(() => {
    const round = (x) => (x === undefined ? undefined : Math.round(x));
    const nav = performance.getEntriesByType('navigation')[0];
    const files = performance.getEntriesByType('resource').map((r) => ({
      file: new URL(r.name).pathname.slice(1).replace(/\.[0-9a-f]{10}\./, '.'),
      start: round(r.startTime), firstByte: round(r.responseStart), end: round(r.responseEnd),
      sent: r.transferSize, worker: r.workerStart > 0 ? round(r.workerStart) : undefined,
    }));
    const marks = { ...window.chorechampLoader.timings, ...window.chorechamp.timings };
    for (const k in marks) marks[k] = round(marks[k]);
    return {
      navigation: { request: round(nav.requestStart), firstByte: round(nav.responseStart), html: round(nav.responseEnd),
        interactive: round(nav.domInteractive), contentLoaded: round(nav.domContentLoadedEventEnd), load: round(nav.loadEventEnd) },
      files, marks,
      gl: Object.entries(window.chorechampGlCalls || {}).sort((a, b) => b[1][1] - a[1][1]).slice(0, 15)
        .map(([name, [n, ms]]) => `${name} ${n}x ${ms.toFixed(1)} ms`),
      longTasks: (window.chorechampLongTasks || []).map(([s, d]) => [Math.round(s), Math.round(d)]),
    };
  });
}

function print(what, s, bytes) {
  console.log(`${what}: ${(bytes / 1048576).toFixed(2)} MB over the wire`);
  const n = s.navigation;
  console.log(`  html: request ${n.request}, first byte ${n.firstByte}, end ${n.html}; interactive ${n.interactive}, ` +
    `DOMContentLoaded ${n.contentLoaded}, load ${n.load}`);
  for (const f of s.files) {
    console.log(`  ${f.file.padEnd(24)} start ${String(f.start).padStart(5)}  first byte ${String(f.firstByte).padStart(5)}  ` +
      `end ${String(f.end).padStart(5)}  ${String(f.sent).padStart(8)} B${f.worker !== undefined ? '  (worker at ' + f.worker + ')' : ''}`);
  }
  console.log('  steps: ' + Object.entries(s.marks).sort((a, b) => a[1] - b[1]).map(([k, v]) => `${k} ${v}`).join(', '));
  console.log('  long tasks [start, ms]: ' + JSON.stringify(s.longTasks));
  if (s.gl.length) console.log('  WebGL calls until the first menu frame: ' + s.gl.join(', '));
}

// The page's renderer (the process whose navigation went to `address`): its main
// thread's tasks over 5 ms in time order, each with what it mostly did, and the main
// thread's time by kind of event, up to the first menu frame.
const GENERIC = /^(RunTask|ThreadControllerImpl::RunTask|ThreadPool_RunTask|AsyncTask Run|v8\.callFunction|FunctionCall|TimerBase::run|PendingScript::ExecuteScriptBlock|WebFrameWidgetImpl::BeginMainFrame|Blink\.Animate\.UpdateTime|PageAnimator::serviceScriptedAnimations|FrameRequestCallbackCollection::ExecuteFrameCallbacks)$/;
const KINDS = [
  ['waits on the GPU process', /^(GpuChannelHost::CreateViewCommandBuffer|CommandBufferProxyImpl::WaitForGetOffset)$/],
  ['wasm compiled lazily', /^wasm\.CompileLazy$/],
  ['scripts evaluated', /^(v8\.run|v8\.evaluateModule)$/],
  ['garbage collection', /^(MinorGC|MajorGC|V8\.GCScavenger|V8\.GCFinalizeMC)$/],
  ['style and layout', /^(Document::UpdateStyleAndLayout|LocalFrameView::UpdateStyleAndLayout)$/],
];
function summariseTrace(file, address, menuMs) {
  const events = JSON.parse(fs.readFileSync(file, 'utf8')).traceEvents;
  const names = new Map();
  for (const e of events) if (e.ph === 'M' && e.name === 'thread_name') names.set(e.pid + ':' + e.tid, e.args.name);
  const nav = events.find((e) => e.name === 'navigationStart' && JSON.stringify(e.args).includes(address));
  if (!nav) {
    console.log(`  trace (${file}): no navigation to ${address} in it`);
    return;
  }
  const main = events.filter((e) => e.ph === 'X' && e.dur && e.pid === nav.pid && names.get(e.pid + ':' + e.tid) === 'CrRendererMain')
    .map((e) => ({ ...e, at: (e.ts - nav.ts) / 1000, ms: e.dur / 1000 })).filter((e) => e.at >= 0 && e.at <= menuMs)
    .sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  console.log(`  trace (${file}): the page's main thread up to the first menu frame at ${menuMs.toFixed(0)} ms`);
  let end = -1;
  for (const task of main) {
    if (task.ts < end || task.name !== 'RunTask') continue;
    end = task.ts + task.dur;
    if (task.ms < 5) continue;
    const inside = main.filter((e) => e.ts >= task.ts && e.ts + e.dur <= end && !GENERIC.test(e.name) && e.ms >= 2);
    const what = inside.slice(0, 4).map((e) => `${e.name} ${e.ms.toFixed(0)}`).join(', ');
    console.log(`    at ${task.at.toFixed(0).padStart(4)} for ${task.ms.toFixed(0).padStart(4)} ms: ${what}`);
  }
  const kinds = KINDS.map(([kind, pattern]) => {
    let ms = 0, n = 0, last = -1;
    for (const e of main) {
      if (!pattern.test(e.name) || e.ts < last) continue;  // nested ones are counted once
      last = e.ts + e.dur; ms += e.ms; n++;
    }
    return `${kind} ${ms.toFixed(0)} ms (${n})`;
  });
  console.log('    in all: ' + kinds.join(', '));
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'chorechamp-web-timeline-'));
const logFile = path.join(work, 'serve.log');
process.env.CHORECHAMP_SERVE_LOG = logFile;
const server = await startServer(site);
try {
  for (let run = 0; run < runs; run++) {
    const browser = await startBrowser();
    try {
      await new Promise((resolve) => setTimeout(resolve, settleMs));
      for (const what of ['first visit', ...Array.from({ length: repeats }, (_, i) => (i ? `repeat visit ${i + 1}` : 'repeat visit'))]) {
        const before = serverLog(logFile).length;
        const tab = await openTab(browser.browser);
        await tab.page.evaluateOnNewDocument(watchLongTasks);
        if (countGl) await tab.page.evaluateOnNewDocument(timeGlCalls);
        const tracing = traceFile && run === 0 ? traceFile.replace(/(\.json)?$/, what === 'first visit' ? '-first.json' : '-repeat.json') : null;
        if (tracing) {
          await tab.page.tracing.start({ path: tracing, categories: ['devtools.timeline', 'v8', 'v8.wasm', 'blink', 'loading', 'toplevel', 'disabled-by-default-devtools.timeline', 'blink.user_timing', 'ServiceWorker', 'gpu'] });
        }
        await tab.page.goto(server.address, { waitUntil: 'load' });
        await waitForState(tab, inMenu, 'the first menu', 120);
        if (tracing) await tab.page.tracing.stop();
        const s = await steps(tab.page);
        print(`run ${run + 1}, ${what}, first menu frame at ${s.marks.firstMenuFrame} ms`, s, bytesOf(serverLog(logFile).slice(before)));
        if (tracing) summariseTrace(tracing, server.address, s.marks.firstMenuFrame);
        if (what === 'first visit') await waitForCache(tab, site, 60);
        await tab.page.close();
        await new Promise((resolve) => setTimeout(resolve, pauseMs));
      }
    } finally {
      await browser.close();
    }
  }
} finally {
  server.stop();
  fs.rmSync(work, { recursive: true, force: true });
}
