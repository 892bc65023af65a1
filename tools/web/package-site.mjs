// Makes the site a web server hands out: the game page and every file it loads,
// with a content hash in each loaded file's name, a brotli and a gzip copy
// beside every file, the web app manifest, the icons and the service worker.
//   node tools/web/package-site.mjs --app BUILD_WEB/app --fontdir DIR [--font FILE]... --icons DIR --out BUILD_WEB/site
//
// index.html (the page) and the unhashed files (sw.js, manifest.webmanifest)
// must be revalidated on every visit; the hashed ones never change and may be
// kept for a year (README: "The browser build on a web server"). The page finds
// the hashed names in the file table written into it (window.HW_FILES).
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { promisify } from 'node:util';

const brotli = promisify(zlib.brotliCompress);
const gzip = promisify(zlib.gzip);

function args() {
  const a = { fonts: [] };
  const argv = process.argv.slice(2);
  for (let i = 0; i < argv.length; i += 2) {
    const key = argv[i].replace(/^--/, '');
    if (key === 'font') a.fonts.push(argv[i + 1]);
    else a[key] = argv[i + 1];
  }
  for (const need of ['app', 'fontdir', 'icons', 'out']) {
    if (!a[need]) throw new Error(`package-site: --${need} is missing`);
  }
  return a;
}

const a = args();
const out = path.resolve(a.out);
fs.rmSync(out, { recursive: true, force: true });
fs.mkdirSync(path.join(out, 'fonts'), { recursive: true });

const files = {};  // logical name -> { url, size }
function hashed(logical, bytes) {
  const hash = crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 12);
  const ext = path.extname(logical);
  const url = `${logical.slice(0, logical.length - ext.length)}.${hash}${ext}`;
  fs.writeFileSync(path.join(out, url), bytes);
  files[logical] = { url, size: bytes.length };
  return url;
}

for (const name of ['hoopwing.js', 'hoopwing.wasm', 'hoopwing.data']) {
  hashed(name, fs.readFileSync(path.join(a.app, name)));
}
// The complete fonts: fetched only when a text needs a glyph outside the packed cut.
for (const font of a.fonts) hashed(`fonts/${font}`, fs.readFileSync(path.join(a.fontdir, font)));
const icons = {};
for (const icon of ['icon-192.png', 'icon-512.png', 'icon-maskable-512.png', 'apple-touch-icon.png', 'favicon-32.png']) {
  icons[icon] = hashed(icon, fs.readFileSync(path.join(a.icons, icon)));
}

const manifest = {
  id: './',
  name: 'Hoopwing',
  short_name: 'Hoopwing',
  description: 'A one-touch flying game: hold to climb, let go to dive, fly through the rings.',
  start_url: './',
  scope: './',
  display: 'fullscreen',
  orientation: 'any',
  theme_color: '#0f1729',
  background_color: '#0f1729',
  icons: [
    { src: icons['icon-192.png'], sizes: '192x192', type: 'image/png', purpose: 'any' },
    { src: icons['icon-512.png'], sizes: '512x512', type: 'image/png', purpose: 'any' },
    { src: icons['icon-maskable-512.png'], sizes: '512x512', type: 'image/png', purpose: 'maskable' },
  ],
};
fs.writeFileSync(path.join(out, 'manifest.webmanifest'), JSON.stringify(manifest, null, 1) + '\n');

// The service worker keeps every hashed file the game starts with (not the
// complete fonts: those come when asked for, and are kept then).
const startFiles = ['hoopwing.js', 'hoopwing.wasm', 'hoopwing.data', 'favicon-32.png', 'icon-192.png', 'icon-512.png',
  'icon-maskable-512.png', 'apple-touch-icon.png'].map((n) => files[n].url);
const version = crypto.createHash('sha256').update(startFiles.join('\n')).digest('hex').slice(0, 12);
const sw = fs.readFileSync(new URL('./service-worker.js', import.meta.url), 'utf8')
  .replace('/*HW_VERSION*/', JSON.stringify(version))
  .replace('/*HW_START_FILES*/', JSON.stringify(startFiles));
fs.writeFileSync(path.join(out, 'sw.js'), sw);

// The page: the file table, the icons and the manifest.
let html = fs.readFileSync(path.join(a.app, 'hoopwing.html'), 'utf8');
const table = {};
for (const [k, v] of Object.entries(files)) table[k] = v;
const head = [
  `<link rel="icon" type="image/png" sizes="32x32" href="${icons['favicon-32.png']}">`,
  `<link rel="apple-touch-icon" href="${icons['apple-touch-icon.png']}">`,
  '<link rel="manifest" href="manifest.webmanifest">',
  `<meta name="theme-color" content="${manifest.theme_color}">`,
  `<script>window.HW_FILES = ${JSON.stringify(table)};</script>`,
].join('\n');
if (!html.includes('<!--HW_HEAD-->')) throw new Error('package-site: the page has no <!--HW_HEAD--> mark');
html = html.replace('<!--HW_HEAD-->', head);
fs.writeFileSync(path.join(out, 'index.html'), html);

// A brotli and a gzip copy beside every file.
const all = [];
(function walk(dir) {
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) walk(p);
    else all.push(p);
  }
})(out);
await Promise.all(all.map(async (p) => {
  const bytes = fs.readFileSync(p);
  const [br, gz] = await Promise.all([
    brotli(bytes, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length, [zlib.constants.BROTLI_PARAM_LGWIN]: 24 } }),
    gzip(bytes, { level: 9 }),
  ]);
  fs.writeFileSync(p + '.br', br);
  fs.writeFileSync(p + '.gz', gz);
}));
let raw = 0, brTotal = 0;
for (const p of all) {
  raw += fs.statSync(p).size;
  brTotal += fs.statSync(p + '.br').size;
}
console.log(`site: ${all.length} files, ${(raw / 1e6).toFixed(2)} MB, ${(brTotal / 1e6).toFixed(2)} MB with brotli`);
