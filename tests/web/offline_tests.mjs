// Installable and offline: the page names its manifest and icons, and after one visit it
// loads and converts with the network gone, from its service worker's cache; a new build's
// worker takes the place of the old one and its cache.

import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { describe, test } from 'node:test';

import { isFirefox, openSite, pressKeys, startServer } from './browser_lib.mjs';

// Resolves once the site's worker controls the page and has its files cached.
function workerReady(page) {
  return page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    while (!navigator.serviceWorker.controller) {
      await new Promise((resolve) => setTimeout(resolve, 10));
    }
    return (await caches.keys()).filter((name) => name.startsWith('mensurator-'));
  });
}

export function offlineTests(site) {
  describe('offline', () => {
    test('the manifest names the app and its icons', async (t) => {
      const page = await site.visit(t);
      const manifest = await page.evaluate(async () => {
        const link = document.querySelector('link[rel="manifest"]');
        return (await fetch(link.href)).json();
      });
      assert.equal(manifest.name, 'MENSURATOR');
      assert.equal(manifest.display, 'standalone');
      assert.deepEqual(manifest.icons.map((icon) => icon.sizes), ['192x192', '512x512']);
    });

    // On an origin of its own, so that the server can go away; and in a browser context of its
    // own, whose worker and cache nothing else shares.
    // The server stops; in Chromium the network is cut off as well.
    test('after one visit the page loads and converts with the network gone', async (t) => {
        const server = await startServer(site.siteDir);
        const context = await site.browser.createBrowserContext();
        t.after(async () => {
          await context.close();
          server.stop();
        });
        const first = await openSite(context, server.url);
        assert.deepEqual(first.errors, []);
        const caches = await workerReady(first.page);
        assert.equal(caches.length, 1, 'one cache of the site');
        await first.page.close();

        server.stop();
        const offline = await context.newPage();
        if (!isFirefox()) {
          await offline.setOfflineMode(true);
        }
        const errors = [];
        offline.on('pageerror', (error) => errors.push(error.message));
        offline.on('requestfailed', (request) => errors.push('request failed: ' + request.url()));
        await offline.goto(server.url);
        await offline.waitForFunction(() => window.mensurator && window.mensurator.stats.frames > 0);
        const keys = ['alt+l', 'down', 'down', 'down', 'down', 'down', 'enter', 'type:12', 'enter'];
        await pressKeys(offline, keys);
        await site.expectScreen(offline, keys, 'a conversion offline');
        assert.deepEqual(errors, [], 'no request went to the network');
        await offline.close();
      });

    test('a new build replaces the old worker and its cache', async (t) => {
        const copy = mkdtempSync(path.join(tmpdir(), 'mensurator-site-'));
        cpSync(site.siteDir, copy, { recursive: true });
        const server = await startServer(copy);
        const context = await site.browser.createBrowserContext();
        t.after(async () => {
          await context.close();
          server.stop();
          rmSync(copy, { recursive: true, force: true });
        });
        const first = await openSite(context, server.url);
        const [oldCache] = await workerReady(first.page);
        // What make web writes for a build whose files differ: another version.
        const worker = path.join(copy, 'sw.js');
        writeFileSync(worker, readFileSync(worker, 'utf8').replace(/mensurator-[0-9a-f]+/, 'mensurator-0000000000000001'));
        // A later time than the copy's, whose second the server's Last-Modified may share.
        const later = new Date(Date.now() + 60000);
        utimesSync(worker, later, later);
        await first.page.evaluate(async () => (await navigator.serviceWorker.ready).update());
        const NEW_CACHE = 'mensurator-0000000000000001';
        await first.page.waitForFunction(async (name) => {
          const names = await caches.keys();
          return names.length === 1 && names[0] === name;
        }, { timeout: 20000, polling: 50 }, NEW_CACHE).catch(async (error) => {
          const state = await first.page.evaluate(async () => {
            const registration = await navigator.serviceWorker.getRegistration();
            return { caches: await caches.keys(), installing: registration.installing?.state,
              waiting: registration.waiting?.state, active: registration.active?.state };
          });
          throw new Error(`${error.message}: ${JSON.stringify(state)}`);
        });
        const after = await first.page.evaluate(() => caches.keys());
        assert.notEqual(oldCache, NEW_CACHE);
        assert.deepEqual(after, [NEW_CACHE], 'the old cache is gone');
        assert.deepEqual(first.errors, []);
      });
  });
}
