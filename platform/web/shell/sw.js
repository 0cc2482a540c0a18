// The page plays offline after the first visit: every file it fetched is kept. The network is asked
// first, so new files of an update are taken on the next start; the kept copy answers offline.
const STORE = 'aerowake';

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(STORE).then((c) =>
    c.addAll(['./', 'index.html', 'aerowake.js', 'aerowake.wasm', 'aerowake.data', 'manifest.webmanifest', 'icon.svg'])));
  self.skipWaiting();
});

self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(STORE).then((c) => c.put(request, copy));
    }
    return response;
  }).catch(() => caches.match(request, { ignoreSearch: true })));
});
