// The game's per-frame logic in the browser against native on the same machine,
// on a level frame: level 1 flown to its finish by the recorded course (the
// autopilot's presses, tests/game/run/level01_course.txt), run headless inside
// the page (WebAssembly in headless Chromium) and as the desktop binary, the same
// frames, input and fresh preferences on both sides. Headless runs draw nothing:
// this is scene, physics, tween, UI and audio-bookkeeping time of a level frame
// (rings, coins, obstacles, the combo), not of the craft falling past an ended
// course.
//   node bench/web/frame_logic.mjs [rounds]   (after ./web or ./test --web, and ./play or ./test;
//   HW_WEB_BUILD_DIR picks the browser build, as for tools/web/build)
//
// The browser compiles the game's code in tiers while it runs (a fast first
// version, an optimised one for what runs often), and one level is over before
// much of it is optimised: "cold" is the page as a player gets it; "warm" is the
// same run with every function compiled optimised from the start (V8's
// --no-liftoff --no-wasm-lazy-compilation: compiled before the first frame), the cost
// of a level frame once the code is warm.
// The preference store's disk work (a level saves its best progress as it
// grows, ten times a second on a fresh store) is not frame logic on either side:
// the desktop hands it to its sync thread, the page runs it after the frame, in
// the next turn of its event loop (SyncMode::Deferred); a headless page run has
// no turn between frames, so its store commits once at the end, untimed.
// Each side times its own frame loop (--time-frames natively, the page's
// frames-ms): the frames after the first, without start-up, scene loading or the
// process. Medians of the rounds, taken in turns; the spread is each figure's
// fastest and slowest run.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve, launch } from '../../tools/web/harness.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const script = fs.readFileSync(path.join(root, 'tests/game/run/level01_course.txt'), 'utf8');
const lastPress = Math.max(...script.split('\n').filter((l) => /^\d+ /.test(l)).map((l) => Number(l.split(' ')[0])));
const frames = lastPress + 30;  // to the finish line, which the course reaches just after its last press
const rounds = Number(process.argv[2] || 3);
const input = path.join(os.tmpdir(), `hoopwing-course-${process.pid}.txt`);
const prefs = path.join(os.tmpdir(), `hoopwing-bench-${process.pid}.db`);
fs.writeFileSync(input, script);

const nativeRun = () => {
  fs.rmSync(prefs, { force: true });  // a fresh store each run, as in the page
  const out = execFileSync(path.join(root, 'build/app/hoopwing'), ['--headless', '--scene', '_Level_1-10', '--frames',
    String(frames), '--input', input, '--prefs', prefs, '--time-frames'], { stdio: ['ignore', 'pipe', 'ignore'] }).toString();
  const m = /frame loop: (\d+) frames in ([\d.]+) ms/.exec(out);
  if (!m) throw new Error('the native run printed no frame loop time: ' + out);
  return { ms: Number(m[2]), frames: Number(m[1]) };
};
const server = await serve(path.resolve(root, process.env.HW_WEB_BUILD_DIR || 'build-web', 'app'));
const browsers = { cold: await launch(), warm: await launch(['--js-flags=--no-liftoff --no-wasm-lazy-compilation']) };
const webRun = async (kind) => {
  const page = await browsers[kind].newPage();
  const q = new URLSearchParams({ headless: '1', scene: '_Level_1-10', frames: String(frames), input: script });
  await page.goto(server.url + 'hoopwing.html?' + q);
  await page.waitForFunction(() => document.getElementById('status').dataset.state === 'finished', null,
    { timeout: 300000 });
  const d = await page.evaluate(() => ({ ...document.getElementById('status').dataset }));
  await page.close();
  if (!(Number(d.frameCount) > 0)) throw new Error('the page reported no frame loop time: ' + JSON.stringify(d));
  return { ms: Number(d.framesMs), frames: Number(d.frameCount) };
};
const median = (a) => {
  const s = [...a].sort((x, y) => x - y);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const us = { native: [], cold: [], warm: [] };
for (let i = 0; i < rounds; i++) {
  for (const [side, run] of [['native', nativeRun], ['cold', () => webRun('cold')], ['warm', () => webRun('warm')]]) {
    const r = await run();
    us[side].push((r.ms / r.frames) * 1000);
  }
}
for (const b of Object.values(browsers)) await b.close();
server.close();
fs.rmSync(input, { force: true });
fs.rmSync(prefs, { force: true });

const spread = (a) => `${Math.min(...a).toFixed(1)}-${Math.max(...a).toFixed(1)}`;
console.log(`Level 1 flown to its finish by the recorded course (${frames} frames), microseconds a frame, ` +
  `median of ${rounds} rounds (fastest-slowest):`);
console.log(`  native            ${median(us.native).toFixed(1).padStart(7)} (${spread(us.native)})`);
for (const kind of ['cold', 'warm']) {
  console.log(`  browser, ${kind}     ${median(us[kind]).toFixed(1).padStart(7)} (${spread(us[kind])})   ` +
    `${(median(us[kind]) / median(us.native)).toFixed(2)}x native`);
}
