// The game's per-frame logic in the browser against native on the same machine:
// the flight test level's scripted course (the flight test's presses) run headless
// inside the page (WebAssembly in headless Chromium) and as the desktop binary,
// the same frames, input, seed and fresh preferences on both sides. Headless runs
// draw nothing: this is scene, physics, tween, UI and audio-bookkeeping time.
//   node bench/web/frame_logic.mjs [frames [rounds]]   (after ./web or ./test --web, and ./play or ./test;
//   HW_WEB_BUILD_DIR picks the browser build, as for tools/web/build)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve, launch } from '../../tools/web/harness.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const frames = Number(process.argv[2] || 20000);  // the course, then flying on past the finish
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
// process. Two lengths: the course alone (the finish comes at frame 1044) and the
// course then flying on past the finish. Medians of the rounds, taken in turns.
const rounds = Number(process.argv[3] || 7);
const lengths = [1100, frames];
const input = path.join(os.tmpdir(), `hoopwing-course-${process.pid}.txt`);
const prefs = path.join(os.tmpdir(), `hoopwing-bench-${process.pid}.db`);
fs.writeFileSync(input, script);
const nativeRun = (n) => {
  fs.rmSync(prefs, { force: true });  // a fresh store each run, as in the page
  const out = execFileSync(path.join(root, 'build/app/hoopwing'), ['--headless', '--scene', 'FlightTest', '--frames', String(n),
    '--input', input, '--prefs', prefs, '--time-frames'], { stdio: ['ignore', 'pipe', 'ignore'] }).toString();
  const m = /frame loop: (\d+) frames in ([\d.]+) ms/.exec(out);
  if (!m) throw new Error('the native run printed no frame loop time: ' + out);
  return { perFrame: Number(m[2]) / Number(m[1]) };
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
  return { perFrame: Number(d.framesMs) / Number(d.frameCount), startup: Number(d.headlessMs) - Number(d.framesMs) };
};
const median = (a) => {
  const s = [...a].sort((x, y) => x - y);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const r = lengths.map(() => ({ native: [], web: [], startup: [] }));
for (let i = 0; i < rounds; i++) {
  for (const [k, n] of lengths.entries()) {
    r[k].native.push(nativeRun(n).perFrame);
    const w = await webRun(n);
    r[k].web.push(w.perFrame);
    r[k].startup.push(w.startup);
  }
}
await browser.close();
server.close();
fs.rmSync(input, { force: true });
fs.rmSync(prefs, { force: true });

console.log(`The flight test course, median of ${rounds} runs, the frames after the first (milliseconds a frame):`);
for (const [k, n] of lengths.entries()) {
  const nat = median(r[k].native), web = median(r[k].web);
  const spread = (a) => `${(Math.min(...a) * 1000).toFixed(2)}-${(Math.max(...a) * 1000).toFixed(2)} us`;
  console.log(`  ${String(n).padStart(6)} frames: native ${nat.toFixed(5)} (${spread(r[k].native)}), ` +
    `browser ${web.toFixed(5)} (${spread(r[k].web)}), browser / native ${(web / nat).toFixed(2)}x`);
}
console.log(`  page start-up and scene loading: ${median(r[0].startup).toFixed(0)} ms`);
