// The page's own screens, in the page's language: the loading screen (logo, one
// bar over the wasm and the data), no WebGL2, a failed or interrupted download
// (with a retry that then starts the game), an unknown ?scene= (the menu, one
// warning); the language the player chose in the game over the browser's on the
// next visit; and the fullscreen button, which never lies over a game button.
//   node tests/web/screens_test.mjs BUILD_WEB_SITE_DIR
import assert from 'node:assert/strict';
import { pageTest, openGame, gameStatus } from '../../tools/web/harness.mjs';

const screenOf = (page) => page.evaluate(() => {
  const s = document.getElementById('screen');
  return s.hidden ? null : { what: s.dataset.screen, title: document.getElementById('message-title').textContent,
    button: document.getElementById('action').hidden ? null : document.getElementById('action').textContent,
    lang: document.documentElement.lang };
});

await pageTest('screens', process.argv[2], async ({ server, logs, newPage }) => {
  // --- No WebGL2: said in the page's language, before anything is downloaded.
  for (const [locale, title] of [['en-US', 'This browser cannot show the game'], ['tr-TR', 'Bu tarayıcı oyunu gösteremiyor'],
    ['ar-EG', 'لا يستطيع هذا المتصفح عرض اللعبة']]) {
    const { context, page } = await newPage({ locale });
    await page.addInitScript(() => {
      const real = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
        return type === 'webgl2' ? null : real.call(this, type, ...rest);
      };
    });
    const asked = [];
    page.on('request', (r) => asked.push(new URL(r.url()).pathname));
    await page.goto(server.url);
    await page.waitForFunction(() => document.getElementById('status').dataset.screen === 'nowebgl');
    assert.deepEqual(await screenOf(page), { what: 'nowebgl', title, button: null, lang: locale.slice(0, 2) });
    assert.ok(!asked.some((p) => /\.(wasm|data)$/.test(p)), 'the game was downloaded for a browser that cannot show it');
    await context.close();
  }

  // --- A failed and an interrupted download: the retry screen, and its button
  // loads the game once the network is back. Meanwhile the loading screen shows
  // the logo and its one bar.
  // (No service worker here: it would answer the downloads from its copies, past the faults.)
  const { context, page } = await newPage({ viewport: { width: 640, height: 360 }, locale: 'de-DE', serviceWorkers: 'block' });
  for (const [how, file, fault] of [
    ['failed', /\.wasm$/, (route) => route.abort('connectionreset')],
    ['interrupted', /\.data$/, async (route) => {
      const whole = await route.fetch({ headers: { ...route.request().headers(), 'accept-encoding': 'identity' } });
      const body = await whole.body();
      route.fulfill({ status: 200, body: body.subarray(0, body.length >> 1), headers: { 'content-type': 'application/octet-stream' } });
    }],
  ]) {
    await page.route(file, fault);
    await page.goto(server.url);
    await page.waitForFunction(() => document.getElementById('status').dataset.screen === 'failed', null, { timeout: 30000 });
    const shown = await screenOf(page);
    assert.deepEqual(shown, { what: 'failed', title: 'Der Download wurde unterbrochen', button: 'Nochmal versuchen', lang: 'de' }, how);
    assert.ok(logs.some((l) => l.startsWith('[Page] download failed')), `no console line for the ${how} download`);
    await page.unroute(file);
    await page.click('#action');
    await page.waitForFunction(() => ['running', 'failed'].includes(document.getElementById('status').dataset.state),
      null, { timeout: 60000 });
    assert.equal((await gameStatus(page)).state, 'running', `the retry after the ${how} download did not start the game`);
    logs.length = 0;  // the browser's lines for the refused download are the test's doing
  }
  const loader = await page.evaluate(() => ({ hidden: document.getElementById('loader').hidden,
    logo: document.querySelector('#loader .logo').textContent, bars: document.querySelectorAll('#loader #bar').length,
    value: document.getElementById('loader').getAttribute('aria-valuenow') }));
  assert.deepEqual(loader, { hidden: true, logo: 'HOOPWING', bars: 1, value: '100' }, 'the loading screen');

  // --- The fullscreen button never lies over a game button: the menu's views,
  // a level's screen. Where a corner holds a game button it moves to another.
  const covers = () => page.evaluate(() => {
    const fs = document.getElementById('fullscreen');
    if (getComputedStyle(fs).display === 'none') return { shown: false, over: 0 };
    const r = fs.getBoundingClientRect();
    let over = 0;
    for (let y = r.top; y <= r.bottom; y += 4)
      for (let x = r.left; x <= r.right; x += 4) over += Module.ccall('hw_button_at', 'number', ['number', 'number'], [x, y]);
    return { shown: true, over, corner: fs.className || 'bottom right' };
  });
  const menu = { play: [320, 125], level1: [196, 120] };
  for (const [view, click] of [['title', null], ['levels', menu.play]]) {
    if (click) await page.mouse.click(...click);
    await page.waitForTimeout(1200);  // the panel's show animation and the page's next look
    const c = await covers();
    console.log(`fullscreen button on the menu's ${view} view: ${JSON.stringify(c)}`);
    assert.equal(c.over, 0, `the fullscreen button lies over a game button on the ${view} view`);
  }
  for (const [w, h] of [[640, 360], [360, 640]]) {
    await page.setViewportSize({ width: w, height: h });
    await openGame(page, server.url + '?scene=_Level_1-10');
    await page.waitForTimeout(1200);
    const c = await covers();
    console.log(`fullscreen button on level 1 at ${w}x${h}: ${JSON.stringify(c)}`);
    assert.equal(c.over, 0, `the fullscreen button lies over a game button on level 1 at ${w}x${h}`);
  }

  // --- The language chosen in the game (settings, Türkçe) is the page's on the
  // next visit, though the browser asks for English: the loading screen (the
  // wasm held back a moment so it stays up) and the no-WebGL2 screen.
  {
    const { context, page } = await newPage({ viewport: { width: 640, height: 360 }, locale: 'en-US', serviceWorkers: 'block' });
    await openGame(page, server.url);
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
    // The game's buttons by their words (where they are shown now).
    const press = async (label) => {
      await page.waitForFunction((l) => Module.ccall('hw_text_at', 'string', ['string'], [l]) !== '', label, { timeout: 10000 });
      await page.waitForTimeout(600);  // the panel's show animation
      const at = (await page.evaluate((l) => Module.ccall('hw_text_at', 'string', ['string'], [l]), label)).split(',').map(Number);
      await page.mouse.click(at[0], at[1]);
    };
    await press('English');  // the title's language button: the settings panel
    await press('Türkçe');
    // Until the game's file system has copied the chosen language to the browser's storage.
    const storedLanguage = () => page.evaluate(() => new Promise((done) => {
      const folder = '/home/web_user/.local/share/hoopwing';
      const open = indexedDB.open(folder);
      open.onerror = () => done(null);
      open.onsuccess = () => {
        const get = open.result.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get(folder + '/language');
        get.onsuccess = () => {
          open.result.close();
          done(get.result ? new TextDecoder().decode(new Uint8Array(get.result.contents)).trim() : null);
        };
        get.onerror = () => done(null);
      };
    }));
    for (const giveUp = Date.now() + 10000; await storedLanguage() !== 'tr';) {
      assert.ok(Date.now() < giveUp, 'the chosen language never reached the browser\'s storage');
      await page.waitForTimeout(200);
    }
    await page.route(/\.wasm$/, async (route) => {
      await new Promise((done) => setTimeout(done, 1500));
      await route.continue();
    });
    await page.reload();
    await page.waitForFunction(() => document.getElementById('status').dataset.language);
    assert.deepEqual(await page.evaluate(() => ({ lang: document.documentElement.lang,
      loading: document.getElementById('loader').hidden ? null : document.getElementById('loader-text').textContent })),
    { lang: 'tr', loading: 'Yükleniyor…' }, 'the loading screen after Türkçe was chosen');
    await page.waitForFunction(() => document.getElementById('status').dataset.state === 'running', null, { timeout: 60000 });
    await page.unroute(/\.wasm$/);

    const blocked = await context.newPage();
    blocked.on('console', (m) => logs.push(m.type() === 'error' ? `[console error] ${m.text()}` : m.text()));
    await blocked.addInitScript(() => {
      const real = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
        return type === 'webgl2' ? null : real.call(this, type, ...rest);
      };
    });
    await blocked.goto(server.url);
    await blocked.waitForFunction(() => document.getElementById('status').dataset.screen === 'nowebgl' &&
      document.getElementById('status').dataset.language);
    assert.deepEqual(await screenOf(blocked), { what: 'nowebgl', title: 'Bu tarayıcı oyunu gösteremiyor', button: null, lang: 'tr' });
    await context.close();
  }

  // --- An unknown scene in the address: the menu, and one warning saying so.
  logs.length = 0;
  const status = await openGame(page, server.url + '?scene=NoSuchScene');
  assert.equal(status.scene, 'MainMenu');
  const warnings = logs.filter((l) => l.startsWith('[warning]'));
  assert.deepEqual(warnings, ['[warning] [Startup] no scene "NoSuchScene" in this build: opening MainMenu']);
  await context.close();
});
