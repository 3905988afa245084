// The site's service worker, which keeps the site for use offline. make_site.mjs fills in the hash
// of the site's files and their names, so that each build that changes any file has a worker file
// of its own. The worker keeps those files in one cache named after that hash, and answers the
// site's requests from it first: after the first visit the page opens with no server at all.
//
// A new build: at a load of the page while online the browser finds this file changed and
// installs the new worker in the background, which fetches the new files past the browser's HTTP
// cache and checks them against its hash. The open page runs on as it is (it is one file, all in
// memory), so the new worker takes over at once and deletes the caches of older builds; the next
// load of the page shows the new build. Nothing reloads the page under a clinician's typing.
'use strict';

const contentHash = '{{hash}}';
const files = {{files}};

const scope = self.registration.scope;
// Several builds may share an origin, each in its own folder: a cache names the folder too, and a
// worker deletes only the older caches of its own folder.
const cachePrefix = 'zandiro-';
const cacheName = `${cachePrefix}${contentHash} ${scope}`;
const indexFile = new URL('index.html', scope).href;

// The hash of the files as make_site.mjs takes it: SHA-256 over, for each file in order, its name,
// a line end and the SHA-256 of its bytes.
async function hashOf(contents) {
  const sha256 = async (bytes) => new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  const parts = [];
  for (const [i, file] of files.entries()) {
    parts.push(new TextEncoder().encode(`${file}\n`), await sha256(contents[i]));
  }
  const all = new Uint8Array(parts.reduce((length, part) => length + part.length, 0));
  parts.reduce((offset, part) => (all.set(part, offset), offset + part.length), 0);
  return [...(await sha256(all))].map((b) => b.toString(16).padStart(2, '0')).join('');
}

self.addEventListener('install', (event) => {
  event.waitUntil(
    (async () => {
      const requests = files.map((file) => new Request(new URL(file, scope), {cache: 'reload'}));
      const responses = await Promise.all(requests.map((request) => fetch(request)));
      if (responses.some((response) => !response.ok)) throw new Error('a file is missing');
      const contents = await Promise.all(responses.map((each) => each.clone().arrayBuffer()));
      // A server still handing out files of another build: no cache of mixed builds; the worker
      // before this one stays, and the next visit tries again.
      if ((await hashOf(contents)) !== contentHash) throw new Error('files of another build');
      const cache = await caches.open(cacheName);
      await Promise.all(requests.map((request, i) => cache.put(request, responses[i])));
      await self.skipWaiting();
    })(),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys()) {
        if (name !== cacheName && name.startsWith(cachePrefix) && name.endsWith(` ${scope}`)) {
          await caches.delete(name);
        }
      }
      await self.clients.claim();
    })(),
  );
});

// Only the site's own files are answered; any other request goes to the network as the browser
// would send it without a worker (the page's policy lets none leave it). The folder's address is
// its index.html.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !request.url.startsWith(scope)) return;
  const url = new URL(request.url);
  url.search = '';
  url.hash = '';
  const key = url.href === scope ? indexFile : url.href;
  event.respondWith(
    (async () => (await (await caches.open(cacheName)).match(key)) || fetch(request))(),
  );
});
