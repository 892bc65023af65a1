// Answers for test pages that use the network, under /net/ of the test server
// (same origin as the page, so no cross-origin rules apply unless a test asks):
//   /net/ok                      200 {"id":3}
//   /net/echo?...                200, the path and query as received
//   /net/bytes?n=N[&chunked=1]   N bytes of "x"; chunked: no Content-Length, sent in pieces
//   /net/slow?ms=N[&drip=1]      the answer "late" after N ms; drip: status and headers
//                                at once, the body after N ms
//   /net/status/CODE             that status, body "status CODE"
//   /net/redirect?to=PATH        302 to PATH
//   /net/loop                    302 to itself
//   /net/cors?allow=1            200 "cors"; with allow=1 it may be read from any origin
//   /net/promo?id=N              a promotion record titled "Promo N" whose picture is
//                                /net/picture.png?w=48&h=24 on this server
//   /net/picture.png?w=W&h=H     a W x H checkerboard PNG
//   /net/stats?of=T              {"received":R,"served":S,"aborted":A}: requests with ?tag=T
//                                received, answered, and closed by the client before
//                                their answer was finished
// Sizes and delays are capped, so no request keeps the server busy for long.
import zlib from 'node:zlib';

const MAX_BYTES = 16 * 1024 * 1024;
const MAX_DELAY_MS = 10000;

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, 'ascii');
  data.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}

// An RGBA checkerboard of 4-pixel squares, dark blue and white.
export function checkerPng(w, h) {
  const rows = Buffer.alloc(h * (1 + 4 * w));
  for (let y = 0; y < h; y++) {
    const row = y * (1 + 4 * w);
    rows[row] = 0;  // no filter
    for (let x = 0; x < w; x++) {
      const light = ((x >> 2) + (y >> 2)) % 2 === 0;
      rows.set(light ? [255, 255, 255, 255] : [20, 40, 120, 255], row + 1 + 4 * x);
    }
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(w, 0);
  ihdr.writeUInt32BE(h, 4);
  ihdr.set([8, 6, 0, 0, 0], 8);  // 8 bits, RGBA
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', ihdr),
    chunk('IDAT', zlib.deflateSync(rows)), chunk('IEND', Buffer.alloc(0))]);
}

function int(params, name, fallback, max) {
  const v = Number.parseInt(params.get(name) ?? '', 10);
  return Number.isFinite(v) && v >= 0 ? Math.min(v, max) : fallback;
}

// Makes the handler for one server; counts are kept per server.
export function makeNetRoutes() {
  const stats = new Map();  // tag -> {received, served, aborted}
  const count = (tag) => {
    if (!stats.has(tag)) stats.set(tag, { received: 0, served: 0, aborted: 0 });
    return stats.get(tag);
  };

  // True when the request was one of the /net/ routes (answered or being answered).
  return function handle(req, res) {
    const url = new URL(req.url, 'http://x');
    if (!url.pathname.startsWith('/net/')) return false;
    const p = url.searchParams;
    const tag = p.get('tag');
    if (tag) {
      count(tag).received++;
      res.on('close', () => {
        if (res.writableFinished) count(tag).served++;
        else count(tag).aborted++;
      });
    }
    const send = (code, body, type = 'text/plain', extra = {}) => {
      const data = Buffer.isBuffer(body) ? body : Buffer.from(body);
      res.writeHead(code, { 'Content-Type': type, 'Content-Length': data.length, 'Cache-Control': 'no-store', ...extra });
      res.end(data);
    };
    const route = url.pathname.slice('/net/'.length);
    if (route === 'ok') {
      send(200, '{"id":3}', 'application/json');
    } else if (route === 'echo') {
      send(200, url.pathname + url.search);
    } else if (route === 'bytes') {
      const n = int(p, 'n', 0, MAX_BYTES);
      if (p.get('chunked') !== '1') {
        send(200, Buffer.alloc(n, 'x'), 'application/octet-stream');
        return true;
      }
      res.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Cache-Control': 'no-store' });
      const piece = Buffer.alloc(16 * 1024, 'x');
      let left = n;
      const more = () => {
        while (left > 0 && !res.destroyed) {
          const k = Math.min(left, piece.length);
          left -= k;
          if (!res.write(piece.subarray(0, k))) {
            res.once('drain', more);
            return;
          }
        }
        if (!res.destroyed) res.end();
      };
      more();
    } else if (route === 'slow') {
      const ms = int(p, 'ms', 1000, MAX_DELAY_MS);
      if (p.get('drip') === '1') {
        res.writeHead(200, { 'Content-Type': 'text/plain', 'Content-Length': 4, 'Cache-Control': 'no-store' });
        res.write('l');
      }
      const timer = setTimeout(() => {
        if (res.destroyed) return;
        if (res.headersSent) res.end('ate');
        else send(200, 'late');
      }, ms);
      res.on('close', () => clearTimeout(timer));
    } else if (route.startsWith('status/')) {
      const code = Number.parseInt(route.slice('status/'.length), 10);
      if (code >= 200 && code <= 599) send(code, 'status ' + code);
      else send(400, 'bad status');
    } else if (route === 'redirect') {
      const to = p.get('to') || '';
      // Only paths on this server, so the route cannot send the browser elsewhere.
      if (!to.startsWith('/') || to.startsWith('//')) send(400, 'bad target');
      else send(302, '', 'text/plain', { Location: to });
    } else if (route === 'loop') {
      send(302, '', 'text/plain', { Location: '/net/loop' });
    } else if (route === 'cors') {
      send(200, 'cors', 'text/plain', p.get('allow') === '1' ? { 'Access-Control-Allow-Origin': '*' } : {});
    } else if (route === 'promo') {
      const id = int(p, 'id', 0, 1e9);
      const origin = 'http://' + req.headers.host;
      send(200, JSON.stringify({ id, promo_title: 'Promo ' + id, promo_thumbnail: origin + '/net/picture.png?w=48&h=24',
        promo_link: 'https://games.example/promo' + id }), 'application/json');
    } else if (route === 'picture.png') {
      send(200, checkerPng(Math.max(1, int(p, 'w', 8, 512)), Math.max(1, int(p, 'h', 8, 512))), 'image/png');
    } else if (route === 'stats') {
      send(200, JSON.stringify(stats.get(p.get('of') || '') || { received: 0, served: 0, aborted: 0 }), 'application/json');
    } else {
      send(404, 'no such route');
    }
    return true;
  };
}
