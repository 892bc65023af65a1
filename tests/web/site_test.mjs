// The site as a phone player meets it, served as a web server should serve it
// (tools/web/serve.mjs): a first visit within 2 MB over brotli, a repeat visit
// within 50 KB, every answer compressed and cached as it should be, a clean
// console, an installable web app that starts with the network off and plays to
// its first ring, and a text outside the packed glyphs that fetches the complete
// font. Figures come from the browser's own network accounting (DevTools
// protocol: encodedDataLength, the bytes on the wire).
//   node tests/web/site_test.mjs BUILD_WEB_SITE_DIR
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pageTest, openGame, gameStatus, waitForStatus } from '../../tools/web/harness.mjs';

const MB = 1024 * 1024;
// A normal profile (installability is judged only there), in a scratch folder.
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'hoopwing-profile-'));
try {
await pageTest('site', process.argv[2], async ({ server, logs, newPage }) => {
  const { context, page } = await newPage();
  await page.setViewportSize({ width: 640, height: 360 });
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  const answers = new Map();  // requestId -> { url, status, headers, bytes }
  const lower = (h) => Object.fromEntries(Object.entries(h).map(([k, v]) => [k.toLowerCase(), v]));
  cdp.on('Network.responseReceived', (e) => answers.set(e.requestId, {
    url: e.response.url, status: e.response.status, headers: lower(e.response.headers), bytes: 0 }));
  cdp.on('Network.loadingFinished', (e) => { if (answers.has(e.requestId)) answers.get(e.requestId).bytes = e.encodedDataLength; });
  const requested = [];
  context.on('request', (r) => requested.push(r.url()));
  const visit = async (url) => {
    answers.clear();
    const status = await openGame(page, url);
    await page.waitForTimeout(300);  // the icons and the manifest after the first frame
    const list = [...answers.values()];
    return { status, list, bytes: list.reduce((s, a) => s + a.bytes, 0) };
  };

  // --- First visit.
  const first = await visit(server.url);
  const name = (a) => new URL(a.url).pathname;
  console.log(`first visit: ${(first.bytes / MB).toFixed(2)} MB over the wire in ${first.list.length} answers: ` +
    first.list.map((a) => `${name(a)} ${(a.bytes / 1024).toFixed(0)} KB`).join(', '));
  assert.ok(first.bytes <= 2.0 * MB, `the first visit moved ${(first.bytes / MB).toFixed(2)} MB`);
  for (const a of first.list) {
    assert.ok(a.status < 400, `${name(a)} answered ${a.status}`);
    const p = name(a);
    const hashed = /\.[0-9a-f]{12}\.[a-z0-9]+$/.test(p);
    assert.equal(a.headers['cache-control'], hashed ? 'public, max-age=31536000, immutable' : 'no-cache', p);
    if (/\.(wasm|data|js|html)$/.test(p) || p === '/') assert.equal(a.headers['content-encoding'], 'br', `${p} is not sent compressed`);
  }
  for (const want of ['/', 'hoopwing.', '.wasm', '.data', 'favicon-32.']) {
    assert.ok(first.list.some((a) => name(a).includes(want)), `the first visit did not load ${want}`);
  }
  assert.ok(!requested.some((u) => u.includes('.invalid')), 'a request went to the placeholder promotion host');
  assert.ok(!requested.some((u) => u.includes('/fonts/')), 'a complete font was fetched for the game\'s own texts');
  assert.equal(first.status.scene, 'MainMenu');

  // --- Repeat visit: the page is asked again (304), every hashed file comes from
  // the browser's cache. Counted past the service worker (which would answer
  // from its own copies, unseen by the page's accounting).
  await cdp.send('Network.setBypassServiceWorker', { bypass: true });
  const again = await visit(server.url);
  await cdp.send('Network.setBypassServiceWorker', { bypass: false });
  console.log(`repeat visit: ${(again.bytes / 1024).toFixed(1)} KB over the wire`);
  assert.ok(again.bytes <= 50 * 1024, `the repeat visit moved ${(again.bytes / 1024).toFixed(1)} KB`);

  // --- Installable: Chromium's own check finds nothing missing.
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, [], 'not installable: ' + JSON.stringify(installabilityErrors));
  const manifest = await (await fetch(server.url + 'manifest.webmanifest')).json();
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'any');
  assert.deepEqual(manifest.icons.map((i) => `${i.sizes} ${i.purpose}`), ['192x192 any', '512x512 any', '512x512 maskable']);

  // --- A text outside the packed glyphs (as a promotion title from the network
  // may be) draws boxes until the complete font has come, then real glyphs.
  const text = 'Ǆemal ử ŧ';
  const missing = () => page.evaluate((t) => Module.ccall('hw_missing_glyphs', 'number', ['string'], [t]), text);
  assert.ok(await missing() > 0, 'the packed fonts already hold the test text');
  await page.waitForFunction((t) => Module.ccall('hw_missing_glyphs', 'number', ['string'], [t]) === 0, text,
    { timeout: 10000, polling: 100 });
  assert.ok(requested.some((u) => /\/fonts\/NotoSans-Regular\.[0-9a-f]{12}\.ttf$/.test(u)), 'no complete font was fetched');
  assert.ok(logs.some((l) => l.includes('[Web] fetching the complete font NotoSans-Regular.ttf')));

  // --- Offline: the network goes, the page reloads and level 1 plays to its first ring.
  assert.ok(await page.evaluate(() => navigator.serviceWorker.ready.then((r) => !!r.active)), 'no service worker');
  await context.setOffline(true);
  // The taps of the menu's page test, on the wall clock. A busy machine can slow
  // software rendering enough for the craft to miss; the level is then opened
  // again (at most three tries; the offline start is what is tested here).
  const fly = async () => {
    await openGame(page, server.url + '?scene=_Level_1-10');
    await waitForStatus(page, (s) => s.run === 'waiting', 30000);
    await page.mouse.click(320, 260);
    const start = Date.now();
    const until = async (frame) => {
      const at = start + (frame * 1000) / 60;
      while (Date.now() < at) await page.waitForTimeout(4);
    };
    await waitForStatus(page, (s) => s.run === 'flying', 5000);
    for (let i = 0, f = 95; i < 8; ++i, f += 40) {
      await until(f);
      await page.mouse.down();
      await until(f + 20);
      await page.mouse.up();
    }
    return waitForStatus(page, (s) => Number(s.score) >= 1, 5000).then(() => true, () => false);
  };
  let flown = false;
  for (let attempt = 1; attempt <= 3 && !flown; ++attempt) {
    flown = await fly();
    if (!flown) console.log(`offline: try ${attempt} missed the first ring (${JSON.stringify(await gameStatus(page))})`);
  }
  assert.ok(flown, 'level 1 never reached its first ring offline');
  console.log(`offline: level 1 flown to score ${(await gameStatus(page)).score}`);
  await context.setOffline(false);
}, { profile });
} finally {
  fs.rmSync(profile, { recursive: true, force: true });
}
