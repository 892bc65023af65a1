// The game page behaves like a game on a phone: holding a finger on the screen
// climbs as a held key does; the page refuses the gestures that are not the
// game's (long-press menu, selection, dragging, pinch, scroll); a hidden tab
// pauses the run and suspends the sound; the canvas and the game's screen follow
// the page's size and pixel ratio.
//   node tests/web/phone_test.mjs BUILD_WEB_APP_DIR
//
// Headless Chromium keeps every page visible (neither a second tab in front,
// a minimised window nor Page.setWebLifecycleState changes visibilityState), so
// the page is told it is hidden the way a browser does it: document.hidden and
// visibilityState report "hidden" and a visibilitychange event is dispatched.
import assert from 'node:assert/strict';
import { pageTest, openGame, gameStatus, waitForStatus, craftHeight, gameFrames } from '../../tools/web/harness.mjs';

const wait = (ms) => new Promise((r) => setTimeout(r, ms));
await pageTest('phone', process.argv[2], async ({ server, logs, newPage }) => {
  const { context, page } = await newPage({ viewport: { width: 640, height: 360 }, deviceScaleFactor: 2, hasTouch: true });
  const cdp = await context.newCDPSession(page);
  const opened = await openGame(page, server.url + '?scene=FlightTest');
  // A touch screen is known from the first frame, before any touch.
  assert.equal(opened.touch, '1', 'the first frame does not know the phone takes touches');

  // --- Safe area: the page's env(safe-area-inset-*) reach the game (a notch at
  // the top and a home bar below, then the phone on its side).
  for (const insets of [{ top: 47, bottom: 34, left: 0, right: 0 }, { top: 0, bottom: 21, left: 47, right: 47 }]) {
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets });
    const want = [insets.left, insets.top, insets.right, insets.bottom].join(',');
    await waitForStatus(page, new Function('s', `return s.insets === '${want}'`), 5000);
  }
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: {} });
  await waitForStatus(page, (s) => s.insets === '0,0,0,0', 5000);

  // --- Gestures: the canvas takes no browser touch handling; menus, selection,
  // dragging, pinch and scrolling are refused wherever they start.
  const style = await page.evaluate(() => {
    const c = getComputedStyle(document.getElementById('canvas'));
    const b = getComputedStyle(document.body);
    return { canvasTouch: c.touchAction, bodyTouch: b.touchAction, select: b.userSelect, overscroll: b.overscrollBehaviorY };
  });
  assert.deepEqual(style, { canvasTouch: 'none', bodyTouch: 'none', select: 'none', overscroll: 'none' });
  const refused = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const touch = () => new TouchEvent('touchmove', { cancelable: true, bubbles: true,
      touches: [new Touch({ identifier: 9, target: canvas, clientX: 10, clientY: 10 })] });
    const events = {
      contextmenu: () => new MouseEvent('contextmenu', { cancelable: true, bubbles: true }),
      selectstart: () => new Event('selectstart', { cancelable: true, bubbles: true }),
      dragstart: () => new Event('dragstart', { cancelable: true, bubbles: true }),
      gesturestart: () => new Event('gesturestart', { cancelable: true, bubbles: true }),
      touchmove: touch,
      'wheel+ctrl': () => new WheelEvent('wheel', { cancelable: true, bubbles: true, ctrlKey: true, deltaY: 40 }),
    };
    const out = {};
    for (const [name, make] of Object.entries(events)) {
      const e = make();
      canvas.dispatchEvent(e);
      out[name] = e.defaultPrevented;
    }
    return out;
  });
  assert.deepEqual(refused, { contextmenu: true, selectstart: true, dragstart: true, gesturestart: true, touchmove: true,
    'wheel+ctrl': true });

  // --- Touch: a tap starts the craft (the run 1.5 s later), a held finger climbs
  // as a held key does. Each from a fresh start of the flight test level: after a
  // short fall, the held input lifts the craft half a unit above where the press
  // began; let go, it slows and falls below where it was let go. (Within 3 s each:
  // software rendering may run the page at a few frames a second.)
  const finger = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const at = [{ x: 320, y: 260, id: 1 }];
  const tap = async (press, release) => {
    await press();
    await wait(50);
    await release();
    await waitForStatus(page, (s) => s.run === 'flying', 5000);
  };
  const until = async (test) => {
    const t = Date.now();
    let h = await craftHeight(page);
    while (Date.now() - t < 3000 && !test(h)) {
      await wait(20);
      h = await craftHeight(page);
    }
    return { h, ms: Date.now() - t };
  };
  const climb = async (press, release) => {
    await wait(400);
    const from = await craftHeight(page);
    await press();
    const up = await until((h) => h >= from + 0.5);
    const released = await craftHeight(page);
    await release();
    const down = await until((h) => h < released - 0.1);
    return { rise: up.h - from, ms: up.ms, fall: released - down.h, fallMs: down.ms };
  };
  for (const [how, press, release] of [
    ['touch', () => finger('touchStart', at), () => finger('touchEnd', [])],
    ['key', () => page.keyboard.down('Space'), () => page.keyboard.up('Space')],
  ]) {
    if (how !== 'touch') await openGame(page, server.url + '?scene=FlightTest');
    await tap(press, release);
    const c = await climb(press, release);
    console.log(`held ${how}: climbed ${c.rise.toFixed(2)} in ${c.ms} ms, then fell ${c.fall.toFixed(2)} in ${c.fallMs} ms`);
    assert.ok(c.rise >= 0.5, `a held ${how} does not climb (${c.rise.toFixed(2)} in ${c.ms} ms)`);
    assert.ok(c.fall > 0.1, `the craft does not fall after the ${how} is let go`);
    assert.equal((await gameStatus(page)).run, 'flying');
  }

  // --- Size: the canvas fills the page, its drawing buffer is the CSS size times
  // the pixel ratio (at most 2), and the game's screen is the drawing buffer.
  const sizes = () => page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { css: [r.width, r.height], buffer: [c.width, c.height], game: document.getElementById('status').dataset.size };
  });
  const follows = async (w, h, deviceRatio) => {
    const ratio = Math.min(deviceRatio, 2);
    const want = { css: [w, h], buffer: [w * ratio, h * ratio], game: `${w * ratio}x${h * ratio}` };
    try {
      await page.waitForFunction((wantText) => {
        const c = document.getElementById('canvas');
        const r = c.getBoundingClientRect();
        return JSON.stringify({ css: [r.width, r.height], buffer: [c.width, c.height],
          game: document.getElementById('status').dataset.size }) === wantText;
      }, JSON.stringify(want), { timeout: 5000 });
    } catch {
      assert.deepEqual(await sizes(), want, `the page at ${w}x${h}, ratio ${ratio}`);
    }
  };
  const table = [
    [640, 360, 2],  // as opened
    [800, 450, 2],  // a larger window
    [360, 640, 2],  // a phone turned upright
    [360, 640, 3],  // a denser screen: drawn at ratio 2
    [390, 844, 3],  // a phone at ratio 3: 780x1688, not 1170x2532
    [700, 400, 1],
  ];
  for (const [w, h, ratio] of table) {
    await cdp.send('Emulation.setDeviceMetricsOverride', { width: w, height: h, deviceScaleFactor: ratio, mobile: false });
    await follows(w, h, ratio);
  }

  // --- A hidden tab, on level 1 (the flight test level has no pause): the run
  // pauses at once (the game's pause on a lost focus), no frame runs and the sound
  // is suspended until the tab is back; the run then waits in the pause menu, and
  // the pause key resumes it.
  await openGame(page, server.url + '?scene=_Level_1-10');
  await waitForStatus(page, (s) => s.run === 'waiting');
  await tap(() => finger('touchStart', at), () => finger('touchEnd', []));
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  const audio = () => page.evaluate(() => Object.values(AL.contexts).filter((c) => c && c.audioCtx).map((c) => c.audioCtx.state));
  assert.ok((await audio()).length > 0, 'the game has no audio context');
  await page.waitForFunction(() => Object.values(AL.contexts).every((c) => !c || c.audioCtx.state === 'running'));
  await setHidden(true);
  assert.equal((await gameStatus(page)).run, 'held', 'hiding the page did not pause the run');
  assert.ok(logs.includes('[info] [GameManager] Window lost focus: pausing'));
  await page.waitForFunction(() => Object.values(AL.contexts).every((c) => !c || c.audioCtx.state === 'suspended'),
    null, { timeout: 5000 });
  const hiddenAt = { height: await craftHeight(page), frames: await gameFrames(page) };
  await wait(700);
  assert.deepEqual({ height: await craftHeight(page), frames: await gameFrames(page) }, hiddenAt,
    'frames ran while the page was hidden');
  await setHidden(false);
  await page.waitForFunction(() => Object.values(AL.contexts).every((c) => !c || c.audioCtx.state === 'running'),
    null, { timeout: 5000 });
  await wait(300);
  assert.equal((await gameStatus(page)).run, 'held', 'the run went on by itself after the page came back');
  assert.ok(await gameFrames(page) > hiddenAt.frames, 'no frames run after the page came back');
  await page.keyboard.press('p');
  await waitForStatus(page, (s) => s.run === 'flying', 3000);

});
