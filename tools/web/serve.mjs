// node tools/web/serve.mjs [DIR] [PORT]: serves the site (build-web/site, see
// tools/web/package-site.mjs) on 127.0.0.1 until stopped, as a web server should:
// precompressed copies with Content-Encoding, hashed files kept a year, the page
// asked again on every visit.
import { serve } from './harness.mjs';

const dir = process.argv[2] || 'build-web/site';
const port = Number(process.argv[3] || 8080);
const s = await serve(dir, port);
console.log(`Hoopwing in the browser: ${s.url}   (Ctrl+C stops the server)`);
