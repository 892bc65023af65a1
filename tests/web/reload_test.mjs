// Saved progress survives a reload: a preference written through the game's store
// (and flushed, which copies the folder to IndexedDB) is read back after the page
// is loaded again in the same browser profile.
//   node tests/web/reload_test.mjs BUILD_WEB_APP_DIR
import assert from 'node:assert/strict';
import { pageTest } from '../../tools/web/harness.mjs';

await pageTest('reload', process.argv[2], async ({ server, logs, newPage }) => {
  const { page } = await newPage({ viewport: { width: 480, height: 270 } });
  const open = async () => {
    await page.goto(server.url + '?scene=FlightTest');
    await page.waitForFunction(() => document.getElementById('status').dataset.state === 'running', null,
      { timeout: 60000 });
  };
  const get = (key) => page.evaluate((k) => Module.ccall('hw_pref_get', 'string', ['string'], [k]), key);
  const set = (key, value) =>
    page.evaluate(([k, v]) => Module.ccall('hw_pref_set', 'number', ['string', 'string'], [k, v]), [key, value]);
  const saved = () => page.waitForFunction(() => {
    const s = Module.hwStorage;
    return s && !s.busy && !s.again && s.saves > 0;
  }, null, { timeout: 20000 });

  await open();
  assert.equal(await get('web.reloadTest'), '', 'a fresh profile has no value');
  const value = 'kept-' + Date.now();
  assert.equal(await set('web.reloadTest', value), 1);
  await saved();
  assert.equal(await page.evaluate(() => Module.hwStorage.error), '');

  await page.reload();
  await page.waitForFunction(() => document.getElementById('status').dataset.state === 'running', null,
    { timeout: 60000 });
  assert.equal(await get('web.reloadTest'), value, 'the value did not survive the reload');

  // A second write replaces it, also across a reload.
  assert.equal(await set('web.reloadTest', value + '-2'), 1);
  await page.waitForFunction((n) => !Module.hwStorage.busy && Module.hwStorage.saves >= n, 1, { timeout: 20000 });
  await open();
  assert.equal(await get('web.reloadTest'), value + '-2');
  const errors = logs.filter((l) => l.includes('[error]') || l.includes('[Storage]'));
  assert.deepEqual(errors, []);
});
