// The browser build's size and speed: what the page costs to download (raw and gzip), the time
// from navigation to a hall that takes input (first start, and a start with a saved game), and
// the page's memory once the hall is up. Run by `scripts/bench web`; WG_BENCH_RUNS sets the
// number of starts (5), each in a fresh browser, and the medians are printed.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { PAGE_DIR, launch, servePage, sleep } from '../tests/web/harness.mjs';

const RUNS = Number(process.env.WG_BENCH_RUNS || 5);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const mib = (bytes) => `${(bytes / 1048576).toFixed(2)} MiB`;

console.log('transfer sizes (file, gzip -6):');
let total = 0, totalGzip = 0;
for (const name of ['wordgrove.html', 'wordgrove.js', 'wordgrove.wasm', 'wordgrove.data']) {
  const bytes = fs.readFileSync(path.join(PAGE_DIR, name));
  const gzip = zlib.gzipSync(bytes, { level: 6 }).length;
  total += bytes.length;
  totalGzip += gzip;
  console.log(`  ${name.padEnd(16)} ${mib(bytes.length).padStart(10)} ${mib(gzip).padStart(10)}`);
}
console.log(`  ${'all'.padEnd(16)} ${mib(total).padStart(10)} ${mib(totalGzip).padStart(10)}`);

const served = await servePage();
// Until the hall answers and its first dialog is up: the state the player first touches.
async function start(page, url) {
  const begin = Date.now();
  await page.goto(url);
  for (;;) {
    const state = await page.evaluate(() => (window.wordgrove ? window.wordgrove.ask('state') : ''));
    if (/screens UI\/HallBoard/.test(state)) break;
    if (Date.now() - begin > 60000) throw new Error(`no hall after a minute: ${state}`);
    await sleep(10);
  }
  return Date.now() - begin;
}

const first = [], again = [], wasmMemory = [], jsHeap = [];
try {
  for (let run = 0; run < RUNS; ++run) {
    const { browser, close } = await launch();
    try {
      const page = await browser.newPage();
      await page.setViewport({ width: 540, height: 960 });
      const url = `${served.url}?arg=--now&arg=2026-12-24T10:00:00`;
      first.push(await start(page, url));
      await sleep(2000);
      const metrics = await page.metrics();
      jsHeap.push(metrics.JSHeapUsedSize);
      wasmMemory.push(await page.evaluate(() => Module.HEAP8.length));
      await page.evaluate(() => window.wordgrove.saved());
      again.push(await start(page, url));
    } finally {
      await close();
    }
  }
} finally {
  served.stop();
}
console.log(`navigation to an interactive hall, median of ${RUNS}: first start ${median(first)} ms ` +
  `(${first.join(', ')}), with a saved game ${median(again)} ms (${again.join(', ')})`);
console.log(`page memory with the hall up: wasm ${mib(median(wasmMemory))}, JavaScript heap ${mib(median(jsHeap))}`);
