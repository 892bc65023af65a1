// The game's service worker (written into the site as sw.js by package-site.mjs):
// after one visit the game starts without a network.
// - Files with a content hash in their name never change: answered from the
//   worker's cache, fetched (and kept) the first time they are asked for.
// - The page itself and the other unhashed files (the manifest) are asked of
//   the network first (so a new version shows at once) and answered from the
//   kept copy when the network fails.
// - A new version's worker takes over at once and drops the older caches.
const VERSION = /*HW_VERSION*/;
const START_FILES = /*HW_START_FILES*/;
const CACHE = 'hoopwing-' + VERSION;
const PAGE = new URL('./', self.location).href;
const HASHED = /\.[0-9a-f]{12}\.[A-Za-z0-9]+$/;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // The page installs the worker once its own downloads are done: these come
    // from the browser's cache, not the network, on a first visit.
    await cache.addAll(START_FILES.concat([PAGE, 'manifest.webmanifest']));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys()) {
      if (key.startsWith('hoopwing-') && key !== CACHE) await caches.delete(key);
    }
    await self.clients.claim();
  })());
});

async function hashedFile(request) {
  const cache = await caches.open(CACHE);
  const kept = await cache.match(request);
  if (kept) return kept;
  const answer = await fetch(request);
  if (answer.ok) await cache.put(request, answer.clone());
  return answer;
}

// The page is kept under one key, whatever its query (?scene=...).
async function networkFirst(request, key) {
  const cache = await caches.open(CACHE);
  try {
    const answer = await fetch(request);
    if (answer.ok) await cache.put(key, answer.clone());
    return answer;
  } catch (e) {
    const kept = await cache.match(key);
    if (kept) return kept;
    throw e;
  }
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  if (HASHED.test(url.pathname)) event.respondWith(hashedFile(request));
  else if (request.mode === 'navigate') event.respondWith(networkFirst(request, PAGE));
  else if (url.pathname.endsWith('/manifest.webmanifest')) event.respondWith(networkFirst(request, url.href));
});
