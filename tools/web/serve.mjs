// node tools/web/serve.mjs DIR [PORT]: serves the built page on 127.0.0.1 until stopped.
import { serve } from './harness.mjs';

const dir = process.argv[2];
const port = Number(process.argv[3] || 8080);
const s = await serve(dir, port);
console.log(`Hoopwing in the browser: ${s.url}hoopwing.html   (Ctrl+C stops the server)`);
