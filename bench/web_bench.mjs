// The browser edition measured in the system's headless Chromium, against the site served on
// 127.0.0.1: page load to first frame beside a trivial page that draws one canvas (a first
// visit, and again from the service worker's copy), key and
// tap to painted frame, what the screen-reader mirror and the key bar cost a frame, the CPU
// of an idle page on the main screen and in the amount field (beside an empty page's), and
// the site's size gzipped. Given a second site (an earlier build), it measures that one in
// the same run and prints its figures beside.
//
//   node bench/web_bench.mjs build-web [BASELINE_SITE]   (make bench-web [WEB_BASELINE=DIR])

import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

import {
  launchChromium, openSite, pressKeys, settled, sleep, startServer, tapCell,
} from '../tests/web/browser_lib.mjs';

const siteDir = process.argv[2] || 'build-web';
const baselineDir = process.argv[3] || null;
const LOADS = 20;
const KEYS = 300;
const TAPS = 100;
const KEY_PACE_MS = 40;
const IDLE_SECONDS = 10;
// V8 keeps optimising the WebAssembly in the background for a while after the load; the idle
// measurement starts after it.
const WARM_UP_MS = 3000;
const siteFrame = () => window.mensurator && window.mensurator.stats.firstFrameMs;
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

function percentile(values, fraction) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil(fraction * sorted.length) - 1)];
}

const ms = (value) => (value === null ? 'n/a' : value.toFixed(1) + ' ms');
const percent = (share) => (share === null ? 'n/a' : (share * 100).toFixed(2) + '%');

// A page that draws one canvas and nothing else: what any page costs to its first frame.
function writeTrivialSite() {
  const dir = mkdtempSync(path.join(tmpdir(), 'mensurator-trivial-'));
  writeFileSync(path.join(dir, 'index.html'), `<!doctype html><meta charset="utf-8">
<canvas id="c" width="640" height="400"></canvas>
<script>
  const context = document.getElementById('c').getContext('2d', { alpha: false });
  context.fillStyle = '#0000aa';
  context.fillRect(0, 0, 640, 400);
  window.firstFrameMs = performance.now();
</script>`);
  return dir;
}

// From the start of the navigation to the first frame the page drew (performance.now() counts
// from the navigation's start), each load in a browser context of its own: nothing cached, no
// service worker. The pages load by turns, so that whatever else the machine does weighs on
// each alike.
async function firstFrames(browser, pages) {
  const times = pages.map(() => []);
  for (let i = 0; i < LOADS; i++) {
    for (const [at, { url, frameOf }] of pages.entries()) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.goto(url);
      await page.waitForFunction(frameOf);
      times[at].push(await page.evaluate(frameOf));
      await context.close();
    }
  }
  return times;
}

// The same, again and again in one browser context after a first visit: from the service
// worker's copy of the site (and the browser's cache of the compiled code).
async function repeatFrames(browser, url) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(siteFrame);
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      while (!navigator.serviceWorker.controller) {
        await new Promise((resolve) => setTimeout(resolve, 10));
      }
    });
    const times = [];
    for (let i = 0; i < LOADS; i++) {
      await page.reload();
      await page.waitForFunction(siteFrame);
      times.push(await page.evaluate(siteFrame));
    }
    return times;
  } finally {
    await context.close();
  }
}

// The time from an event to the animation frame after the program has drawn what it did and
// gone back to sleep: the frame that shows the change. Counted from the event's time stamp,
// and from its dispatch to the page (the browser may hold an event back for a frame first).
async function hookLatencies(page, eventType) {
  await page.evaluate((type) => {
    window.benchLatencies = [];
    window.benchPending = null;
    window.addEventListener(type, (event) => {
      window.benchPending ??= { stamp: event.timeStamp, dispatched: performance.now() };
    }, true);
    const host = window.Module.mensuratorHost;
    const nextEvent = host.nextEvent.bind(host);
    host.nextEvent = () => {
      if (window.benchPending !== null) {
        const event = window.benchPending;
        const drawnAt = performance.now();
        window.benchPending = null;
        requestAnimationFrame(() => window.benchLatencies.push({
          frame: performance.now() - event.stamp,
          fromDispatch: performance.now() - event.dispatched,
          drawn: drawnAt - event.stamp,
          drawnFromDispatch: drawnAt - event.dispatched,
        }));
      }
      return nextEvent();
    };
  }, eventType);
}

async function keyLatencies(page) {
  await hookLatencies(page, 'keydown');
  const before = await page.evaluate(() => ({ ...window.mensurator.stats }));
  for (let i = 0; i < KEYS; i++) {
    await page.keyboard.press(i % 2 === 0 ? 'ArrowDown' : 'ArrowUp');
    await settled(page);
    await sleep(KEY_PACE_MS);
  }
  await sleep(100);
  const after = await page.evaluate(() => ({ ...window.mensurator.stats }));
  const frames = after.frames - before.frames;
  const reportMs = after.reportMs === undefined ? null : (after.reportMs - before.reportMs) / frames;
  return { latencies: await page.evaluate(() => window.benchLatencies), reportMs };
}

// Taps on Length's title (Alt+L opens the list) and below the list (Esc closes it), by turns,
// from the finger's lifting.
async function tapLatencies(page) {
  await hookLatencies(page, 'pointerup');
  for (let i = 0; i < TAPS; i++) {
    await (i % 2 === 0 ? tapCell(page, 1, 5) : tapCell(page, 24, 40));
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

// Every file of the site but data.dat (the info text, not the program) and the icons.
function siteSizes(dir) {
  const skipped = new Set(['data.dat']);
  return readdirSync(dir).filter((name) => !skipped.has(name) && !name.endsWith('.png')).sort()
    .map((name) => {
      const bytes = readFileSync(path.join(dir, name));
      return { name, raw: bytes.length, gzipped: gzipSync(bytes, { level: 9 }).length };
    });
}

async function measureSite(browser, dir, loads) {
  const server = await startServer(dir);
  try {
    const figures = { dir, loads };
    figures.repeatLoads = existsSync(path.join(dir, 'sw.js')) ? await repeatFrames(browser, server.url) : null;
    const { page } = await openSite(browser, server.url);
    const keys = await keyLatencies(page);
    await page.close();
    figures.keys = keys.latencies;
    figures.reportMs = keys.reportMs;
    const tapping = await openSite(browser, server.url, PHONE);
    const taps = await tapping.page.evaluate(() => window.mensurator.stats.taps !== undefined)
      ? await tapLatencies(tapping.page) : null;
    await tapping.page.close();
    figures.taps = taps;
    figures.idleMain = await idleCpu(server.url, []);
    figures.idleField = [await idleCpu(server.url, ['alt+l', 'enter']),
      await idleCpu(server.url, ['alt+l', 'enter'])];
    figures.sizes = siteSizes(dir);
    return figures;
  } finally {
    server.stop();
  }
}

function report(figures, trivial, empty) {
  const lines = [];
  const loadP50 = percentile(figures.loads, 0.5);
  lines.push(`load to first frame (${LOADS} cold loads): p50 ${ms(loadP50)}, max ${ms(Math.max(...figures.loads))};` +
    ` ${(loadP50 / trivial).toFixed(2)}x the trivial page's ${ms(trivial)}`);
  if (figures.repeatLoads) {
    const repeatP50 = percentile(figures.repeatLoads, 0.5);
    lines.push(`  visited before (${LOADS} reloads, from the service worker): p50 ${ms(repeatP50)},` +
      ` ${(repeatP50 / trivial).toFixed(2)}x the trivial page's`);
  }
  const p50 = (list, key) => ms(percentile(list.map((l) => l[key]), 0.5));
  const p99 = (list, key) => ms(percentile(list.map((l) => l[key]), 0.99));
  lines.push(`key to painted frame (${figures.keys.length} keys, info panel scrolls): p50 ${p50(figures.keys, 'frame')},` +
    ` p99 ${p99(figures.keys, 'frame')}; key to canvas drawn p50 ${p50(figures.keys, 'drawn')},` +
    ` p99 ${p99(figures.keys, 'drawn')}`);
  if (figures.taps) {
    lines.push(`tap to painted frame (${figures.taps.length} taps, a list opened and closed, phone): p50` +
      ` ${p50(figures.taps, 'frame')}, p99 ${p99(figures.taps, 'frame')}; from the finger's lifting reaching the page` +
      ` p50 ${p50(figures.taps, 'fromDispatch')}, p99 ${p99(figures.taps, 'fromDispatch')};` +
      ` to canvas drawn from there p50 ${p50(figures.taps, 'drawnFromDispatch')}`);
  } else {
    lines.push('tap to painted frame: n/a (no taps)');
  }
  lines.push(`mirror and key bar, the page's side a frame: ${ms(figures.reportMs)}`);
  lines.push(`idle CPU over ${IDLE_SECONDS} s, renderer processes (/proc): main screen ${percent(figures.idleMain.renderer)},` +
    ` amount field ${figures.idleField.map((m) => percent(m.renderer)).join(' and ')}` +
    ` (an empty page ${percent(empty)})`);
  lines.push(`idle main-thread task time: main screen ${percent(figures.idleMain.task)},` +
    ` amount field ${figures.idleField.map((m) => percent(m.task)).join(' and ')}`);
  for (const file of figures.sizes) {
    lines.push(`  ${file.name.padEnd(22)} ${String(file.raw).padStart(8)} bytes, gzipped ${String(file.gzipped).padStart(7)}`);
  }
  const total = figures.sizes.reduce((sum, file) => sum + file.gzipped, 0);
  lines.push(`site gzipped (all but data.dat and the icons): ${(total / 1024).toFixed(1)} KiB`);
  return lines;
}

const trivialDir = writeTrivialSite();
const trivialServer = await startServer(trivialDir);
const browser = await launchChromium();
try {
  console.log(`Chromium ${await browser.version()}`);
  const dirs = baselineDir === null ? [siteDir] : [siteDir, baselineDir];
  const servers = await Promise.all(dirs.map((dir) => startServer(dir)));
  const [trivialLoads, ...siteLoads] = await firstFrames(browser, [
    { url: trivialServer.url, frameOf: () => window.firstFrameMs },
    ...servers.map((server) => ({ url: server.url, frameOf: siteFrame })),
  ]);
  servers.forEach((server) => server.stop());
  const trivial = percentile(trivialLoads, 0.5);
  const empty = await emptyPageCpu();
  const sites = [];
  for (const [at, dir] of dirs.entries()) {
    sites.push(await measureSite(browser, dir, siteLoads[at]));
  }
  for (const figures of sites) {
    console.log(`\n== ${figures.dir}`);
    for (const line of report(figures, trivial, empty)) {
      console.log(line);
    }
  }
} finally {
  await browser.close();
  trivialServer.stop();
  rmSync(trivialDir, { recursive: true, force: true });
}
