// The game's per-frame logic in the browser against native on the same machine:
// the flight test level's scripted course (the flight test's presses) run headless
// for N frames, once inside the page (WebAssembly in headless Chromium) and once
// as the desktop binary. Headless runs draw nothing: this is scene, physics,
// tween, UI and audio-bookkeeping time, scene loading included.
//   node bench/web/frame_logic.mjs [frames]   (after ./web or ./test --web, and ./play or ./test)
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

// Each side runs `frames` and a short run of `base` frames; the difference is the
// frames' own cost (start-up and scene loading cancel out).
const rounds = 5;
const base = 10;
const input = path.join(os.tmpdir(), `hoopwing-course-${process.pid}.txt`);
fs.writeFileSync(input, script);
const nativeRun = (n) => {
  const t = process.hrtime.bigint();
  execFileSync(path.join(root, 'build/app/hoopwing'), ['--headless', '--scene', 'FlightTest', '--frames', String(n),
    '--input', input, '--prefs', path.join(os.tmpdir(), `hoopwing-bench-${process.pid}.db`)], { stdio: 'ignore' });
  return Number(process.hrtime.bigint() - t) / 1e6;
};
const server = await serve(path.join(root, 'build-web/app'));
const browser = await launch();
const webRun = async (n) => {
  const page = await browser.newPage();
  const q = new URLSearchParams({ headless: '1', scene: 'FlightTest', frames: String(n), input: script });
  await page.goto(server.url + 'hoopwing.html?' + q);
  await page.waitForFunction(() => document.getElementById('status').dataset.state === 'finished', null,
    { timeout: 120000 });
  const ms = Number(await page.evaluate(() => document.getElementById('status').dataset.headlessMs));
  await page.close();
  return ms;
};
const best = (a) => Math.min(...a);
const r = { native: [[], []], web: [[], []] };
for (let i = 0; i < rounds; i++) {
  r.native[0].push(nativeRun(base));
  r.native[1].push(nativeRun(frames));
  r.web[0].push(await webRun(base));
  r.web[1].push(await webRun(frames));
}
await browser.close();
server.close();
fs.rmSync(input, { force: true });

const perFrame = (side) => (best(r[side][1]) - best(r[side][0])) / (frames - base);
console.log(`${frames} frames of the flight test course, best of ${rounds}, less a ${base}-frame run:`);
console.log(`  native  ${perFrame("native").toFixed(4)} ms a frame  (start-up and scene: ${best(r.native[0]).toFixed(0)} ms, process included)`);
console.log(`  browser ${perFrame('web').toFixed(4)} ms a frame  (start-up and scene: ${best(r.web[0]).toFixed(0)} ms)`);
console.log(`  browser / native: ${(perFrame('web') / perFrame('native')).toFixed(2)}x`);
