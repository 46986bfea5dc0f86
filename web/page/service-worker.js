// The page's service worker: after the first visit the game starts from this worker's
// cache, with nothing over the network but the browser's own check for a new worker.
// web/make-site puts SITE above this line: the build's version and its files, each
// name but index.html carrying its content's hash, so a cached file is never stale.
//
// - First visit: the page registers the worker once the game shows its menu. The
//   worker keeps the small files and chorechamp.js (the browser's cache has them from
//   the page's own load, and a script cached while installing is kept compiled too);
//   the page has put the wasm and the data (SITE.keptByPage) into this cache itself,
//   from the responses it started with, so nothing is downloaded twice.
// - A new build: the browser finds this script changed and installs the new worker in
//   the background while the old version plays; it takes each file it already has
//   from the old cache and downloads only what changed. The next visit is the new build.
// - Every request for a file of the page is answered from the cache; one not there
//   (the page was closed before its download ended) is fetched and kept.
'use strict';

const CACHE = 'chorechamp-' + SITE.version;
const KEPT = new Set(SITE.files.map((file) => new URL(file, self.location).href));

async function fromEarlierCaches(url) {
  for (const name of await caches.keys()) {
    if (name === CACHE || !name.startsWith('chorechamp-')) continue;
    const hit = await (await caches.open(name)).match(url);
    if (hit) return hit;
  }
  return null;
}

async function install() {
  const cache = await caches.open(CACHE);
  const firstInstall = !self.registration.active;
  const keptByPage = new Set(SITE.keptByPage);
  await Promise.all(SITE.files.map(async (file) => {
    const url = new URL(file, self.location).href;
    if (await cache.match(url)) return;
    // index.html changes with every build; a hashed file is the same bytes wherever it is.
    const earlier = file === './' ? null : await fromEarlierCaches(url);
    if (earlier) return cache.put(url, earlier);
    if (firstInstall && keptByPage.has(file)) return;  // the page has put it here
    const response = await fetch(url, { cache: file === './' ? 'no-cache' : 'default' });
    if (!response.ok) throw new Error(file + ' answered ' + response.status);
    return cache.put(url, response);
  }));
  await self.skipWaiting();
}

self.addEventListener('install', (event) => event.waitUntil(install()));

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith('chorechamp-') && name !== CACHE).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

async function answer(request) {
  const url = new URL(request.url);
  // The page under any query (?autoplay=1-7) is index.html.
  const key = request.mode === 'navigate' ? new URL('./', self.location).href : url.origin + url.pathname;
  const cache = await caches.open(CACHE);
  const hit = await cache.match(key);
  if (hit) return hit;
  const response = await fetch(request);
  if (response.ok && KEPT.has(key)) await cache.put(key, response.clone());
  return response;
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  const url = new URL(request.url);
  if (request.mode !== 'navigate' && !KEPT.has(url.origin + url.pathname)) return;
  event.respondWith(answer(request));
});
