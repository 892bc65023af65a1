// node tools/web/run-test-page.mjs PAGE.html [gtest arguments...]: runs a test
// binary built for the browser in headless Chromium, prints its output and exits
// with its exit code (1 when it did not finish within HW_WEB_TEST_TIMEOUT seconds).
// The page's server answers the test routes under /net/ (net-routes.mjs); a second
// server with the same routes, on another port and so another origin, is handed
// to the page as ?netOther=ORIGIN for cross-origin cases.
import path from 'node:path';
import { serve, launch } from './harness.mjs';

const file = path.resolve(process.argv[2]);
const args = process.argv.slice(3);
const timeout = Number(process.env.HW_WEB_TEST_TIMEOUT || 600) * 1000;
const server = await serve(path.dirname(file), 0, { net: true });
const other = await serve(path.dirname(file), 0, { net: true });
const browser = await launch();
let code = 1;
try {
  const page = await browser.newPage();
  page.on('console', (m) => console.log(m.text()));
  page.on('pageerror', (e) => console.log('page error: ' + e.message));
  const query = args.map((a) => 'arg=' + encodeURIComponent(a))
    .concat('netOther=' + encodeURIComponent(other.url.replace(/\/$/, ''))).join('&');
  await page.goto(server.url + path.basename(file) + '?' + query);
  await page.waitForFunction(() => window.hwExitCode !== undefined, null, { timeout, polling: 200 });
  code = await page.evaluate(() => window.hwExitCode);
} catch (e) {
  console.log('run-test-page: ' + e.message);
} finally {
  await browser.close();
  server.close();
  other.close();
}
process.exit(code);
