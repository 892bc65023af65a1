// The page's own screens, in the page's language: the loading screen (logo, one
// bar over the wasm and the data), no WebGL2, a failed or interrupted download
// (with a retry that then starts the game), an unknown ?scene= (the menu, one
// warning); and the fullscreen button, which never lies over a game button.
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

  // --- An unknown scene in the address: the menu, and one warning saying so.
  logs.length = 0;
  const status = await openGame(page, server.url + '?scene=NoSuchScene');
  assert.equal(status.scene, 'MainMenu');
  const warnings = logs.filter((l) => l.startsWith('[warning]'));
  assert.deepEqual(warnings, ['[warning] [Startup] no scene "NoSuchScene" in this build: opening MainMenu']);
  await context.close();
});
