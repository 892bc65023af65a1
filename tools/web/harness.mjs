// Shared by the browser tests and the test-page runner: a static file server on
// 127.0.0.1 and headless Chromium (the system's, driven through playwright-core).
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { makeNetRoutes } from './net-routes.mjs';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.json': 'application/json', '.css': 'text/css',
};

// Serves the files below `root` (nothing outside it) on 127.0.0.1. port 0: any free port.
// With { net: true } it also answers the test routes under /net/ (net-routes.mjs).
export function serve(root, port = 0, { net = false } = {}) {
  const base = path.resolve(root);
  const netRoute = net ? makeNetRoutes() : () => false;
  const server = http.createServer((req, res) => {
    if (netRoute(req, res)) return;
    let rel;
    try {
      rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    const file = path.resolve(base, '.' + rel);
    if (file !== base && !file.startsWith(base + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404).end('not found');
        return;
      }
      res.writeHead(200, {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Content-Length': st.size, 'Cache-Control': 'no-cache',
      });
      fs.createReadStream(file).pipe(res);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() });
    });
  });
}

export function chromiumPath() {
  for (const p of [process.env.HW_CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser']) {
    if (p && fs.existsSync(p)) return p;
  }
  throw new Error('no chromium found (apt-get install chromium, or set HW_CHROMIUM)');
}

// WebGL2 in software (SwiftShader) without a GPU or display. Host names do not
// resolve (only 127.0.0.1 is reached), so a page under test that fetches from the
// internet (the game's promotion banner) fails at once and sends nothing out.
export async function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--no-sandbox',
      '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
      '--autoplay-policy=no-user-gesture-required', '--disable-dev-shm-usage'],
  });
}

// The game page's status element (its data-* attributes: state, scene, run, score, size, ...).
export function gameStatus(page) {
  return page.evaluate(() => ({ ...document.getElementById('status').dataset }));
}

// Waits until the status satisfies test(status) (a function run in the page), or throws after timeout ms.
export async function waitForStatus(page, test, timeout = 30000) {
  try {
    await page.waitForFunction(`(${test})({ ...document.getElementById('status').dataset })`, null,
      { timeout, polling: 20 });
  } catch (e) {
    throw new Error(`status never reached ${test}; it is ${JSON.stringify(await gameStatus(page))}`);
  }
}

// Opens the game page (PATH is hoopwing.html with its address options) and waits for its first frame.
export async function openGame(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => ['running', 'failed'].includes(document.getElementById('status').dataset.state),
    null, { timeout: 60000 });
  const status = await gameStatus(page);
  if (status.state !== 'running') throw new Error('the game did not start: ' + (status.error || ''));
  return status;
}

// The craft's height in the world (NaN without a craft).
export function craftHeight(page) {
  return page.evaluate(() => Module.ccall('hw_craft_height', 'number', [], []));
}

// How many frames the game has run.
export function gameFrames(page) {
  return page.evaluate(() => Module.ccall('hw_frames', 'number', [], []));
}

// Runs one page test: serves DIR, starts Chromium and calls
// body({ server, logs, newPage }). newPage(contextOptions) opens a page in a new
// browser context and keeps its console in logs (uncaught errors as "page error: ...").
// The test fails when body throws or a page logged an error; the console is
// printed then. Everything is closed at the end.
export async function pageTest(name, dir, body) {
  const server = await serve(dir);
  const browser = await launch();
  const logs = [];
  const newPage = async (options) => {
    const context = await browser.newContext(options);
    const page = await context.newPage();
    page.on('console', (m) => logs.push(m.text()));
    page.on('pageerror', (e) => logs.push('page error: ' + e.message));
    return { context, page };
  };
  try {
    await body({ server, logs, newPage });
    const errors = logs.filter((l) => l.startsWith('page error') || l.includes('[error]'));
    if (errors.length) throw new Error('the page logged errors:\n' + errors.join('\n'));
    console.log(`${name} test passed`);
  } catch (e) {
    console.log('--- page console ---\n' + logs.join('\n'));
    throw e;
  } finally {
    await browser.close();
    server.close();
  }
}
