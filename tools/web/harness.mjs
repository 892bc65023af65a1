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
