// The game page in headless Chromium as a player meets it: it opens on the main
// menu, clicks on the drawn buttons (Play, Level 1, Start) load level 1, a tap
// starts the run and scripted taps fly it through rings; the page's status
// element and console say so. One screenshot is checked loosely (how many
// colours, not which pixels).
//   node tests/web/page_test.mjs BUILD_WEB_APP_DIR
import assert from 'node:assert/strict';
import { pageTest, openGame, gameStatus, waitForStatus } from '../../tools/web/harness.mjs';

// The menu is laid out for 1280x720 and scaled to the screen: on a 640x360 page
// every button sits at half its layout position (CSS pixels, y down).
const menu = { play: [320, 101], level1: [196, 120], start: [413, 157] };
await pageTest('page', process.argv[2], async ({ server, logs, newPage }) => {
  const { page } = await newPage({ viewport: { width: 640, height: 360 } });
  const t0 = Date.now();
  const first = await openGame(page, server.url);
  const firstFrame = logs.find((l) => l.includes('[Web] first frame'));
  assert.ok(firstFrame, 'no first-frame line');
  console.log(firstFrame.replace(/^\[info\] /, ''), `(page load to first frame: ${Date.now() - t0} ms)`);
  assert.equal(first.scene, 'MainMenu', 'the page does not open on the main menu');
  assert.equal(first.run, 'none');
  // A desktop page: no touch screen (so key hints), no notch.
  assert.deepEqual([first.touch, first.insets], ['0', '0,0,0,0'], 'the desktop page reports a phone');

  // Each click opens the next panel; the start button loads the level behind the
  // loading screen (at least four seconds).
  for (const [x, y] of [menu.play, menu.level1, menu.start]) {
    await page.waitForTimeout(700);
    await page.mouse.click(x, y);
  }
  await waitForStatus(page, (s) => s.scene === '_Level_1-10' && s.run === 'waiting', 30000);
  assert.ok(logs.some((l) => l.includes('LoadSceneRoutine start. scene=_Level_1-10')), 'level 1 was not loaded from the menu');

  // A tap starts the craft, the run 1.5 s later; then short taps (in 60 Hz frames
  // after the first tap, on the wall clock) keep it in the first rings' band.
  const tap = [320, 260];
  await page.mouse.click(...tap);
  const start = Date.now();
  const until = async (frame) => {
    const at = start + (frame * 1000) / 60;
    while (Date.now() < at) await page.waitForTimeout(4);
  };
  await waitForStatus(page, (s) => s.run === 'flying', 5000);
  assert.ok(logs.includes('[info] WaitForInputAfterRevival'), 'no run-start line in the console');
  for (let i = 0, f = 95; i < 8; ++i, f += 40) {
    await until(f);
    await page.mouse.down();
    await until(f + 20);
    await page.mouse.up();
  }
  await waitForStatus(page, (s) => Number(s.score) >= 1, 3000);
  const status = await gameStatus(page);
  const rings = logs.filter((l) => /\[RingSfx\] Playing: Ring \d+ /.test(l)).length;
  assert.ok(rings >= 1, 'the status counts a ring the console does not');
  console.log(`level 1 from the menu: run ${status.run}, score ${status.score}, ${rings} ring sounds`);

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
});
