// The page's service worker: after the first visit the game plays without a network.
// Every file the page needs is kept in the cache when the worker installs; each request
// goes to the network first (so a new build is seen as soon as it is served) and to the
// cache when the network does not answer.
'use strict';

const CACHE = 'chorechamp-v1';
const FILES = [
  './',
  'index.html',
  'page.js',
  'save-owner.js',
  'page.css',
  'chorechamp.js',
  'chorechamp.wasm',
  'chorechamp.data',
  'manifest.webmanifest',
  'icon.svg',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name !== CACHE).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(CACHE).then((cache) => cache.put(request, copy));
        }
        return response;
      })
      .catch(() => caches.match(request, { ignoreSearch: true }).then((cached) => cached || Response.error())));
});
