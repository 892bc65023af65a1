// What a drawn frame of the page costs WebGL, and how often the page draws: level 1
// (or another scene) in headless Chromium at 1280x720, every WebGL2 call counted
// by wrapping the context's methods before the game starts. Prints, per frame the
// game ran, the calls of any kind, the draws, the uniform writes and the texture
// binds, with the browser's animation-frame rate and the game's frame rate over
// the measured seconds. Software WebGL in headless Chromium: the rates say what
// this machine manages, not a phone.
//   node bench/web/render_counts.mjs [SCENE] [SECONDS]   (after ./web or ./test --web;
//   HW_WEB_BUILD_DIR picks the browser build, as for tools/web/build)
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve, launch, waitForStatus } from '../../tools/web/harness.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const scene = process.argv[2] || '_Level_1-10';
const seconds = Number(process.argv[3] || 10);

// Runs in the page before its scripts: counts every WebGL2 method call by kind,
// and the animation-frame callbacks.
function installCounters() {
  const counts = { calls: 0, draws: 0, uniforms: 0, textureBinds: 0, rafs: 0 };
  window.__glCounts = counts;
  const proto = WebGL2RenderingContext.prototype;
  for (const name of Object.getOwnPropertyNames(proto)) {
    const d = Object.getOwnPropertyDescriptor(proto, name);
    if (!d || typeof d.value !== 'function' || name === 'constructor') continue;
    const real = d.value;
    const draw = name.startsWith('draw') && name !== 'drawBuffers';
    const uniform = name.startsWith('uniform') && name !== 'uniformBlockBinding';
    const bind = name === 'bindTexture';
    proto[name] = function (...args) {
      counts.calls++;
      if (draw) counts.draws++;
      else if (uniform) counts.uniforms++;
      else if (bind) counts.textureBinds++;
      return real.apply(this, args);
    };
  }
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (fn) => raf((t) => {
    counts.rafs++;
    fn(t);
  });
}

const server = await serve(path.resolve(root, process.env.HW_WEB_BUILD_DIR || 'build-web', 'app'));
const browser = await launch();
try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 });
  const page = await context.newPage();
  await page.addInitScript(installCounters);
  await page.goto(server.url + 'hoopwing.html?' + new URLSearchParams({ scene }));
  // The test runs in the page, where `scene` is not known: it goes in as text.
  const ready = new Function('s', `return s.state === 'running' && s.scene === ${JSON.stringify(scene)};`);
  await waitForStatus(page, ready, 60000);
  await page.waitForTimeout(3000);  // the environment scene and the first uploads
  const read = () => page.evaluate(() => ({
    ...window.__glCounts,
    frames: Module.ccall('hw_frames', 'number', [], []),
    now: performance.now(),
  }));
  const a = await read();
  await page.waitForTimeout(seconds * 1000);
  const b = await read();
  const rafs = b.rafs - a.rafs;
  const frames = b.frames - a.frames;
  // Per frame the game ran (a call the frame rate's target skips draws nothing).
  const per = (k) => (frames > 0 ? (b[k] - a[k]) / frames : 0).toFixed(1);
  const s = (b.now - a.now) / 1000;
  console.log(`${scene}: per game frame ${per('calls')} WebGL calls, ${per('draws')} draws, ` +
    `${per('uniforms')} uniform writes, ${per('textureBinds')} texture binds; ` +
    `${(rafs / s).toFixed(1)} animation frames/s, ${(frames / s).toFixed(1)} game frames/s over ${s.toFixed(1)} s`);
} finally {
  await browser.close();
  server.close();
}
