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
  '.json': 'application/json', '.css': 'text/css', '.ttf': 'font/ttf',
  '.webmanifest': 'application/manifest+json',
};
// A file with a content hash in its name (tools/web/package-site.mjs) never changes.
const HASHED = /\.[0-9a-f]{12}\.[A-Za-z0-9]+$/;

// What a file is sent with: its type, how long it may be kept, and the encoding of
// the copy chosen (brotli or gzip when the browser takes it and the copy is there).
export function answerFor(file, acceptEncoding = '') {
  const headers = {
    'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
    // Hashed files: kept a year, never asked again; everything else (the page, the
    // service worker, the manifest): asked again on every visit, answered 304 when unchanged.
    'Cache-Control': HASHED.test(path.basename(file)) ? 'public, max-age=31536000, immutable' : 'no-cache',
    'Vary': 'Accept-Encoding',
  };
  const accepts = (name) => new RegExp(`(^|[,\\s])${name}(;q=(?!0(\\.0*)?([,\\s]|$))[0-9.]+)?([,\\s]|$)`).test(acceptEncoding);
  for (const [name, ext] of [['br', '.br'], ['gzip', '.gz']]) {
    if (accepts(name) && fs.existsSync(file + ext)) return { file: file + ext, headers: { ...headers, 'Content-Encoding': name } };
  }
  return { file, headers };
}

// Serves the files below `root` (nothing outside it) on 127.0.0.1. port 0: any free port.
// A folder answers with its index.html. Precompressed copies (FILE.br, FILE.gz) are sent
// with Content-Encoding to a browser that takes them; every answer has an ETag, and a
// request that names the current one gets 304.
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
    let file = path.resolve(base, '.' + rel);
    if (file !== base && !file.startsWith(base + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    if (rel.endsWith('/')) file = path.join(file, 'index.html');
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404).end('not found');
        return;
      }
      const answer = answerFor(file, String(req.headers['accept-encoding'] || ''));
      fs.stat(answer.file, (err2, sent) => {
        if (err2) {
          res.writeHead(500).end();
          return;
        }
        const etag = `"${sent.size.toString(16)}-${Math.floor(sent.mtimeMs).toString(16)}"`;
        const headers = { ...answer.headers, ETag: etag };
        if (String(req.headers['if-none-match'] || '').split(/\s*,\s*/).includes(etag)) {
          res.writeHead(304, headers).end();
          return;
        }
        res.writeHead(200, { ...headers, 'Content-Length': sent.size });
        if (req.method === 'HEAD') res.end();
        else fs.createReadStream(answer.file).pipe(res);
      });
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
function launchOptions(extraArgs = []) {
  return {
    executablePath: chromiumPath(),
    headless: true,
    args: [...extraArgs, '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
      '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
      '--autoplay-policy=no-user-gesture-required', '--disable-dev-shm-usage',
      // Chromium's sandbox refuses to start as root; as anyone else it stays on.
      ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [])],
  };
}
// extraArgs: more Chromium switches (a benchmark's engine flags, say).
export async function launch(extraArgs = []) {
  return chromium.launch(launchOptions(extraArgs));
}
// The same browser with a normal profile in userDataDir (not an incognito-like
// context: installability, for one, is only judged there). Returns the context.
export async function launchProfile(userDataDir, contextOptions = {}) {
  return chromium.launchPersistentContext(userDataDir, { ...launchOptions(), ...contextOptions });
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

// Opens the game page (the site's address with its options) and waits for its first frame.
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
// browser context and keeps its console in logs (uncaught errors as "page error: ...",
// the browser's own error lines, such as a failed load, as "[console error] ...").
// With { profile: DIR } the pages share one normal profile kept in DIR instead.
// The test fails when body throws or a page logged an error; the console is
// printed then. Everything is closed at the end.
export async function pageTest(name, dir, body, { profile = null } = {}) {
  const server = await serve(dir);
  const logs = [];
  let browser = null, profileContext = null;
  if (profile) profileContext = await launchProfile(profile);
  else browser = await launch();
  const watch = (page) => {
    page.on('console', (m) => logs.push(m.type() === 'error' ? `[console error] ${m.text()}` : m.text()));
    page.on('pageerror', (e) => logs.push('page error: ' + e.message));
  };
  const newPage = async (options) => {
    const context = profileContext || await browser.newContext(options);
    const page = await context.newPage();
    watch(page);
    return { context, page };
  };
  try {
    await body({ server, logs, newPage });
    const errors = logs.filter((l) => l.startsWith('page error') || l.includes('[error]') ||
      l.startsWith('[console error]'));
    if (errors.length) throw new Error('the page logged errors:\n' + errors.join('\n'));
    console.log(`${name} test passed`);
  } catch (e) {
    console.log('--- page console ---\n' + logs.join('\n'));
    throw e;
  } finally {
    if (browser) await browser.close();
    if (profileContext) await profileContext.close();
    server.close();
  }
}
