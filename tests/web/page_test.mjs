// The game page in headless Chromium: it loads, the canvas fills the page at the
// device pixel ratio, the page refuses the phone gestures that are not the game's,
// a click starts the flight test level and held presses fly it through a ring;
// one screenshot is checked loosely (how many colours, not which pixels).
//   node tests/web/page_test.mjs BUILD_WEB_APP_DIR
import assert from 'node:assert/strict';
import { serve, launch } from '../../tools/web/harness.mjs';

const dir = process.argv[2];
const server = await serve(dir);
const browser = await launch();
const logs = [];
const t0 = Date.now();
try {
  const context = await browser.newContext({ viewport: { width: 640, height: 360 }, deviceScaleFactor: 2 });
  const page = await context.newPage();
  page.on('console', (m) => logs.push(m.text()));
  page.on('pageerror', (e) => logs.push('page error: ' + e.message));
  await page.goto(server.url + 'hoopwing.html?scene=FlightTest');
  await page.waitForFunction(() => ['running', 'failed'].includes(document.getElementById('status').dataset.state),
    null, { timeout: 60000 });
  const status = await page.evaluate(() => ({ ...document.getElementById('status').dataset }));
  assert.equal(status.state, 'running', 'the game did not start: ' + (status.error || ''));
  const firstFrame = logs.find((l) => l.includes('[Web] first frame'));
  assert.ok(firstFrame, 'no first-frame line');
  console.log(firstFrame.replace(/^\[info\] /, ''), `(page load to first frame: ${Date.now() - t0} ms)`);

  // The canvas fills the page; its drawing buffer is CSS size times the pixel ratio.
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { w: c.width, h: c.height, cssW: r.width, cssH: r.height, touch: getComputedStyle(c).touchAction,
      select: getComputedStyle(document.body).userSelect };
  });
  assert.deepEqual([canvas.cssW, canvas.cssH], [640, 360]);
  assert.deepEqual([canvas.w, canvas.h], [1280, 720]);
  assert.equal(status.size, '1280x720');
  assert.equal(canvas.touch, 'none');
  assert.equal(canvas.select, 'none');
  // No long-press menu, no text selection.
  const refused = await page.evaluate(() => ['contextmenu', 'selectstart'].map((type) => {
    const e = new Event(type, { cancelable: true, bubbles: true });
    document.getElementById('canvas').dispatchEvent(e);
    return e.defaultPrevented;
  }));
  assert.deepEqual(refused, [true, true]);

  // A click starts the craft; the level starts 1.5 s later; then holds and releases
  // (in 60 Hz frames after the click) follow the first rings.
  await page.mouse.move(320, 240);
  await page.mouse.down();
  await page.waitForTimeout(40);
  await page.mouse.up();
  const start = Date.now();
  const until = async (frame) => {
    const at = start + (frame * 1000) / 60;
    while (Date.now() < at) await page.waitForTimeout(4);
  };
  let f = 95;
  for (const [hold, release] of [[40, 26], [40, 26], [40, 30]]) {
    await until(f);
    await page.mouse.down();
    await until(f + hold);
    await page.mouse.up();
    f += hold + release;
  }
  await page.waitForTimeout(300);
  assert.ok(logs.includes('[info] WaitForInputAfterRevival'), 'the run did not start');
  const ring = logs.find((l) => /\[RingSfx\] Playing: Ring \d+ /.test(l));
  assert.ok(ring, 'no ring was passed');
  console.log('run started; ' + logs.filter((l) => /\[RingSfx\] Playing: Ring \d+ /.test(l)).length + ' rings passed');

  // The picture: sky, ground, craft, rings and text give many colours; a blank,
  // black or single-colour canvas does not.
  const png = await page.screenshot();
  const colours = await page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const seen = new Map();
    for (let i = 0; i < d.length; i += 4) {
      const k = ((d[i] >> 4) << 8) | ((d[i + 1] >> 4) << 4) | (d[i + 2] >> 4);
      seen.set(k, (seen.get(k) || 0) + 1);
    }
    const counts = [...seen.values()].sort((a, b) => b - a);
    return { distinct: seen.size, largestShare: counts[0] / (d.length / 4) };
  }, png.toString('base64'));
  console.log(`screenshot: ${colours.distinct} colours, the commonest covers ${(colours.largestShare * 100).toFixed(0)}%`);
  assert.ok(colours.distinct >= 40, 'too few colours on screen: ' + colours.distinct);
  assert.ok(colours.largestShare < 0.6, 'one colour covers most of the screen');
  const errors = logs.filter((l) => l.startsWith('page error') || l.includes('[error]'));
  assert.deepEqual(errors, []);
  console.log('page test passed');
} catch (e) {
  console.log('--- page console ---\n' + logs.join('\n'));
  throw e;
} finally {
  await browser.close();
  server.close();
}
