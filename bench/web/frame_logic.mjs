// The game's per-frame logic in the browser against native on the same machine:
// the flight test level's scripted course (the flight test's presses) run headless
// inside the page (WebAssembly in headless Chromium) and as the desktop binary,
// the same frames, input, seed and fresh preferences on both sides. Headless runs
// draw nothing: this is scene, physics, tween, UI and audio-bookkeeping time.
//   node bench/web/frame_logic.mjs [rounds]   (after ./web or ./test --web, and ./play or ./test;
//   HW_WEB_BUILD_DIR picks the browser build, as for tools/web/build)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve, launch } from '../../tools/web/harness.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const pattern = [[40, 26], [40, 26], [40, 30], [30, 40], [26, 40], [26, 40], [36, 36], [40, 28], [40, 28], [30, 40],
  [26, 44], [36, 36], [36, 36], [36, 36], [36, 36], [36, 36], [36, 36], [36, 36], [36, 36], [36, 36]];
let script = '5 down Space\n7 up Space\n';
let f = 100;
for (const [hold, release] of pattern) {
  script += `${f} down Space\n${f + hold} up Space\n`;
  f += hold + release;
}

// Each side times its own frame loop (--time-frames natively, the page's
// frames-ms): the frames after the first, without start-up, scene loading or the
// process. Three lengths: the course alone (the finish comes at frame 1044), the
// course then 19,000 frames flying on past the finish, and 200,000 frames. The
// browser compiles the game's code in tiers while it runs (a fast first version,
// an optimised one for what runs often), so the first thousands of frames run
// mostly unoptimised code: the course shows that cold cost, the difference of
// the two long runs the cost of a frame once the code is warm. Medians of the
// rounds, taken in turns; the spread is each figure's fastest and slowest run.
const rounds = Number(process.argv[2] || 5);
const lengths = [1100, 20000, 200000];
const input = path.join(os.tmpdir(), `hoopwing-course-${process.pid}.txt`);
const prefs = path.join(os.tmpdir(), `hoopwing-bench-${process.pid}.db`);
fs.writeFileSync(input, script);
// Each run gives the milliseconds of its frame loop and the frames in it.
const nativeRun = (n) => {
  fs.rmSync(prefs, { force: true });  // a fresh store each run, as in the page
  const out = execFileSync(path.join(root, 'build/app/hoopwing'), ['--headless', '--scene', 'FlightTest', '--frames', String(n),
    '--input', input, '--prefs', prefs, '--time-frames'], { stdio: ['ignore', 'pipe', 'ignore'] }).toString();
  const m = /frame loop: (\d+) frames in ([\d.]+) ms/.exec(out);
  if (!m) throw new Error('the native run printed no frame loop time: ' + out);
  return { ms: Number(m[2]), frames: Number(m[1]) };
};
const server = await serve(path.resolve(root, process.env.HW_WEB_BUILD_DIR || 'build-web', 'app'));
const browser = await launch();
const webRun = async (n) => {
  const page = await browser.newPage();
  const q = new URLSearchParams({ headless: '1', scene: 'FlightTest', frames: String(n), input: script });
  await page.goto(server.url + 'hoopwing.html?' + q);
  await page.waitForFunction(() => document.getElementById('status').dataset.state === 'finished', null,
    { timeout: 120000 });
  const d = await page.evaluate(() => ({ ...document.getElementById('status').dataset }));
  await page.close();
  if (!(Number(d.frameCount) > 0)) throw new Error('the page reported no frame loop time: ' + JSON.stringify(d));
  return { ms: Number(d.framesMs), frames: Number(d.frameCount), startup: Number(d.headlessMs) - Number(d.framesMs) };
};
const median = (a) => {
  const s = [...a].sort((x, y) => x - y);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const runs = { native: [], web: [] };
for (let i = 0; i < rounds; i++) {
  const round = { native: [], web: [] };
  for (const n of lengths) {
    round.native.push(nativeRun(n));
    round.web.push(await webRun(n));
  }
  runs.native.push(round.native);
  runs.web.push(round.web);
}
await browser.close();
server.close();
fs.rmSync(input, { force: true });
fs.rmSync(prefs, { force: true });

// Microseconds a frame of each round: over a whole run, or between two runs.
const over = (side, k) => runs[side].map((r) => (r[k].ms / r[k].frames) * 1000);
const between = (side, a, b) => runs[side].map((r) => ((r[b].ms - r[a].ms) / (r[b].frames - r[a].frames)) * 1000);
const row = (label, nat, web) => {
  const spread = (a) => `${Math.min(...a).toFixed(2)}-${Math.max(...a).toFixed(2)}`;
  console.log(`  ${label.padEnd(34)} native ${median(nat).toFixed(2).padStart(6)} (${spread(nat)})   ` +
    `browser ${median(web).toFixed(2).padStart(6)} (${spread(web)})   ${(median(web) / median(nat)).toFixed(2)}x`);
};
console.log(`The flight test course, microseconds a frame, median of ${rounds} rounds (fastest-slowest):`);
row('the course (frames 1-1099, cold)', over('native', 0), over('web', 0));
row('frames 1-19999', over('native', 1), over('web', 1));
row('frames 20000-199999 (warm)', between('native', 1, 2), between('web', 1, 2));
console.log(`  page start-up and scene loading: ${median(runs.web.map((r) => r[0].startup)).toFixed(0)} ms`);
