// The browser edition measured in the system's headless Chromium, against the site served on
// 127.0.0.1: page load to first frame, key to painted frame, the CPU of an idle page (beside
// an empty page's, measured in the same run), and the site's size gzipped.
//
//   node bench/web_bench.mjs build-web        (make web first; make bench-web does both)

import { readFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

import {
  launchChromium, openSite, pressKeys, settled, sleep, startServer,
} from '../tests/web/browser_lib.mjs';

const siteDir = process.argv[2] || 'build-web';
const LOADS = 20;
const KEYS = 300;
const KEY_PACE_MS = 40;
const IDLE_SECONDS = 10;
// V8 keeps optimising the WebAssembly in the background for a while after the load; the idle
// measurement starts after it.
const WARM_UP_MS = 3000;

function percentile(values, fraction) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil(fraction * sorted.length) - 1)];
}

function ms(value) {
  return value.toFixed(1) + ' ms';
}

// From the start of the navigation to the first frame the page drew (performance.now() counts
// from the navigation's start).
async function firstFrames(browser, url) {
  const times = [];
  for (let i = 0; i < LOADS; i++) {
    const { page } = await openSite(browser, url);
    times.push(await page.evaluate(() => window.mensurator.stats.firstFrameMs));
    await page.close();
  }
  return times;
}

// From a keydown's time stamp to the animation frame after the program has drawn what the
// key did and gone back to sleep: the frame that shows the change.
async function keyLatencies(page, keys) {
  await page.evaluate(() => {
    window.benchLatencies = [];
    let pendingKeyAt = null;
    window.addEventListener('keydown', (event) => { pendingKeyAt = event.timeStamp; }, true);
    const host = window.Module.mensuratorHost;
    const nextEvent = host.nextEvent.bind(host);
    host.nextEvent = () => {
      if (pendingKeyAt !== null) {
        const keyAt = pendingKeyAt;
        const drawnAt = performance.now();
        pendingKeyAt = null;
        requestAnimationFrame(() => window.benchLatencies.push(
          { frame: performance.now() - keyAt, drawn: drawnAt - keyAt }));
      }
      return nextEvent();
    };
  });
  for (let i = 0; i < keys; i++) {
    await page.keyboard.press(i % 2 === 0 ? 'ArrowDown' : 'ArrowUp');
    await settled(page);
    await sleep(KEY_PACE_MS);
  }
  await sleep(100);
  return page.evaluate(() => window.benchLatencies);
}

// CPU time of every renderer process over the interval, as a share of one core, from
// /proc/PID/stat (user and system time in clock ticks of 10 ms).
const CLOCK_TICKS_PER_SECOND = 100;

function processTicks(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    const USER_TIME = 11;
    const SYSTEM_TIME = 12;
    return Number(fields[USER_TIME]) + Number(fields[SYSTEM_TIME]);
  } catch {
    return 0; // a process that ended meanwhile
  }
}

async function rendererCpu(browser, seconds) {
  const session = await browser.target().createCDPSession();
  const { processInfo } = await session.send('SystemInfo.getProcessInfo');
  await session.detach();
  const renderers = processInfo.filter((p) => p.type === 'renderer').map((p) => p.id);
  const sample = () => renderers.reduce((sum, pid) => sum + processTicks(pid), 0);
  const before = sample();
  await sleep(seconds * 1000);
  const after = sample();
  return (after - before) / CLOCK_TICKS_PER_SECOND / seconds;
}

// The main thread's busy time in the page (the Performance domain's TaskDuration).
async function pageTaskShare(page, seconds) {
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  const task = async () => (await session.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'TaskDuration').value;
  const before = await task();
  await sleep(seconds * 1000);
  const after = await task();
  await session.detach();
  return (after - before) / seconds;
}

// Each in a browser of its own, so that no renderer of an earlier page is still winding down.
async function idleCpu(url, keys) {
  const browser = await launchChromium();
  try {
    const { page } = await openSite(browser, url);
    await pressKeys(page, keys);
    await sleep(WARM_UP_MS);
    // One after the other: the Performance domain's own bookkeeping costs the renderer CPU.
    const renderer = await rendererCpu(browser, IDLE_SECONDS);
    const task = await pageTaskShare(page, IDLE_SECONDS);
    return { renderer, task };
  } finally {
    await browser.close();
  }
}

async function emptyPageCpu() {
  const browser = await launchChromium();
  try {
    const page = await browser.newPage();
    await page.goto('about:blank');
    await sleep(WARM_UP_MS);
    return await rendererCpu(browser, IDLE_SECONDS);
  } finally {
    await browser.close();
  }
}

function siteSizes() {
  const files = ['mensurator.wasm', 'mensurator.js', 'host.js', 'index.html', 'cp437_8x16.bin'];
  return files.map((name) => {
    const bytes = readFileSync(path.join(siteDir, name));
    return { name, raw: bytes.length, gzipped: gzipSync(bytes, { level: 9 }).length };
  });
}

const percent = (share) => (share * 100).toFixed(2) + '% of a core';

const server = await startServer(siteDir);
const browser = await launchChromium();
try {
  console.log(`Chromium ${await browser.version()}, site ${siteDir} on ${server.url}`);

  const loads = await firstFrames(browser, server.url);
  console.log(`page load to first frame (${LOADS} loads): p50 ${ms(percentile(loads, 0.5))},` +
    ` max ${ms(Math.max(...loads))}`);

  const { page } = await openSite(browser, server.url);
  const latencies = await keyLatencies(page, KEYS);
  await page.close();
  const frames = latencies.map((l) => l.frame);
  const drawn = latencies.map((l) => l.drawn);
  console.log(`key to painted frame (${latencies.length} keys, info panel scrolls):` +
    ` p50 ${ms(percentile(frames, 0.5))}, p99 ${ms(percentile(frames, 0.99))},` +
    ` max ${ms(Math.max(...frames))}`);
  console.log(`  of which key to canvas drawn (the program and the painting):` +
    ` p50 ${ms(percentile(drawn, 0.5))}, p99 ${ms(percentile(drawn, 0.99))}`);

  const idleMain = await idleCpu(server.url, []);
  const idleField = await idleCpu(server.url, ['alt+l', 'enter']);
  const empty = await emptyPageCpu();
  console.log(`idle CPU over ${IDLE_SECONDS} s, renderer processes (/proc): main screen ${percent(idleMain.renderer)},` +
    ` amount field with its blinking mark ${percent(idleField.renderer)};` +
    ` an empty page ${percent(empty)} (baseline, same run)`);
  console.log(`idle main-thread task time: main screen ${percent(idleMain.task)},` +
    ` amount field ${percent(idleField.task)}`);

  const sizes = siteSizes();
  for (const file of sizes) {
    console.log(`  ${file.name.padEnd(16)} ${String(file.raw).padStart(8)} bytes, gzipped ${String(file.gzipped).padStart(7)}`);
  }
  const total = sizes.reduce((sum, file) => sum + file.gzipped, 0);
  console.log(`site gzipped (wasm + JS + page + font): ${(total / 1024).toFixed(1)} KiB`);
} finally {
  await browser.close();
  server.stop();
}
