// The page as the start of its site (the folder make_site.mjs makes, served over http or https
// with the page as index.html): links the site's web app manifest, so that the browser can install
// it, and registers the site's service worker, which keeps the site for use offline. Opened from a
// file:// address, or served alone under another name, the page is all there is: it asks for
// neither, and works as ever.
'use strict';
(function () {
  const name = location.pathname.slice(location.pathname.lastIndexOf('/') + 1);
  if (!/^https?:$/.test(location.protocol) || (name !== '' && name !== 'index.html')) return;
  const manifest = document.createElement('link');
  manifest.rel = 'manifest';
  manifest.href = 'manifest.webmanifest';
  document.head.append(manifest);
  // Where the browser gives no service workers (plain http away from this machine), or refuses
  // this one, the page runs on without it; that is no fault of the run.
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('service_worker.js').catch(() => {});
  }
})();
