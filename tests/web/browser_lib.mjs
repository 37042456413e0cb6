// What the browser tests and the browser benchmark share: the site served on 127.0.0.1, the
// system's headless Chromium driven over the DevTools protocol, keys in the notation of
// web_screen_oracle, and the page's cells.

import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { inflateSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';

export const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
export const COLUMNS = 80;
export const ROWS = 25;
export const CELL_WIDTH = 8;
export const CELL_HEIGHT = 16;

// The site that make web builds, served the way make serve-web serves it.
export async function startServer(siteDir) {
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
    '--directory', siteDir], { stdio: ['ignore', 'pipe', 'pipe'] });
  const port = await new Promise((resolve, reject) => {
    let seen = '';
    const timer = setTimeout(() => reject(new Error('http.server did not start: ' + seen)), 10000);
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const match = /port (\d+)/.exec(seen);
      if (match) {
        clearTimeout(timer);
        resolve(Number(match[1]));
      }
    });
    server.on('exit', (code) => reject(new Error('http.server ended with ' + code + ': ' + seen)));
  });
  server.stderr.resume(); // its request log
  return { url: `http://127.0.0.1:${port}/`, stop: () => server.kill() };
}

// The system's Chromium, never a downloaded one, with a profile of its own. With
// MENSURATOR_BROWSER=firefox, the system's Firefox ESR instead (over WebDriver BiDi).
// `extraArgs` and `defaultViewport` go to Chromium's launch as they are.
export async function launchChromium({ extraArgs = [], defaultViewport } = {}) {
  if (process.env.MENSURATOR_BROWSER === 'firefox') {
    return launchFirefox();
  }
  const profile = mkdtempSync(path.join(tmpdir(), 'mensurator-chromium-'));
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`, ...extraArgs];
  if (process.getuid?.() === 0) {
    args.push('--no-sandbox'); // Chromium refuses to run its sandbox as root
  }
  // MENSURATOR_HEADFUL=1 (under Xvfb, say) shows a real window, with real focus and blur.
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM, headless: !process.env.MENSURATOR_HEADFUL, args, userDataDir: profile,
    ...(defaultViewport === undefined ? {} : { defaultViewport }),
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

async function launchFirefox() {
  const profile = mkdtempSync(path.join(tmpdir(), 'mensurator-firefox-'));
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
    headless: true, userDataDir: profile,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A page on the site that records every page error and console error; `errors` must stay
// empty for a test to pass. `beforeLoad(page)` runs before the page loads.
export async function openSite(browser, url, viewport = { width: 1400, height: 1000 }, beforeLoad = null) {
  const page = await browser.newPage();
  if (beforeLoad !== null) {
    await beforeLoad(page);
  }
  const errors = [];
  page.on('pageerror', (error) => errors.push('page error: ' + error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') {
      errors.push('console error: ' + message.text());
    }
  });
  page.on('requestfailed', (request) => errors.push('request failed: ' + request.url()));
  if (viewport !== null) {
    await page.setViewport(viewport);
  }
  await page.goto(url);
  await page.waitForFunction(() => window.mensurator && window.mensurator.stats.frames > 0);
  await settled(page);
  return { page, errors };
}

export function settled(page) {
  return page.evaluate(() => window.mensurator.settled());
}

const PACE_MS = 30;
const NAMED_KEYS = {
  up: 'ArrowUp', down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight', f1: 'F1',
  enter: 'Enter', esc: 'Escape', bs: 'Backspace',
};

// One key of the oracle's notation, as a person presses it: the next waits until the
// program has drawn what this one did.
export async function pressKey(page, word) {
  if (NAMED_KEYS[word]) {
    await page.keyboard.press(NAMED_KEYS[word]);
  } else if (word === 'idle') {
    await sleep(PACE_MS);
  } else if (word === 'altdown') {
    await page.keyboard.down('Alt');
  } else if (word === 'altup') {
    await page.keyboard.up('Alt');
  } else if (word.startsWith('alt+')) {
    await page.keyboard.down('Alt');
    await settled(page);
    await page.keyboard.press('Key' + word.slice(4).toUpperCase());
    await settled(page);
    await page.keyboard.up('Alt');
  } else if (word.startsWith('type:')) {
    for (const ch of word.slice(5)) {
      await page.keyboard.press(ch);
      await settled(page);
      await sleep(PACE_MS);
    }
  } else {
    throw new Error('unknown key ' + word);
  }
  await settled(page);
  await sleep(PACE_MS);
}

export async function pressKeys(page, words) {
  for (const word of words) {
    await pressKey(page, word);
  }
}

export function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

// The cells as the page painted them: { chars, attrs }, 2000 each, row by row.
export async function pageCells(page, which = 'cells') {
  const bytes = await page.evaluate((name) => window.mensurator[name](), which);
  return splitCells(bytes);
}

function splitCells(bytes) {
  const chars = [];
  const attrs = [];
  for (let i = 0; i < bytes.length; i += 2) {
    chars.push(bytes[i]);
    attrs.push(bytes[i + 1]);
  }
  return { chars, attrs };
}

// What the program draws in memory for the same keys.
export function oracleCells(oracle, dataFile, words) {
  const text = execFileSync(oracle, [dataFile, ...words], { encoding: 'latin1' });
  const bytes = [];
  for (const line of text.trim().split('\n')) {
    for (let i = 0; i < line.length; i += 2) {
      bytes.push(parseInt(line.slice(i, i + 2), 16));
    }
  }
  return splitCells(bytes);
}

// The code-page-437 glyphs as Unicode, for comparing with the terminal's golden text.
const CP437_LOW = ' ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼';
const CP437_HIGH =
  'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀' +
  'αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0';
export function unicodeOf(code) {
  if (code < 32) {
    return CP437_LOW[code];
  }
  if (code === 127) {
    return '⌂';
  }
  return code < 128 ? String.fromCharCode(code) : CP437_HIGH[code - 128];
}

export function screenText(cells) {
  const rows = [];
  for (let row = 0; row < ROWS; row++) {
    rows.push(cells.chars.slice(row * COLUMNS, (row + 1) * COLUMNS).map(unicodeOf).join(''));
  }
  return rows;
}

// A readable account of the cells where two screens differ.
export function differences(actual, expected) {
  const found = [];
  for (let i = 0; i < ROWS * COLUMNS && found.length < 20; i++) {
    if (actual.chars[i] !== expected.chars[i] || actual.attrs[i] !== expected.attrs[i]) {
      const at = `row ${Math.floor(i / COLUMNS) + 1} column ${(i % COLUMNS) + 1}`;
      found.push(`${at}: ${JSON.stringify(unicodeOf(actual.chars[i]))}/${hex(actual.attrs[i])}` +
        ` instead of ${JSON.stringify(unicodeOf(expected.chars[i]))}/${hex(expected.attrs[i])}`);
    }
  }
  return found;
}

function hex(value) {
  return value === undefined ? '??' : value.toString(16).padStart(2, '0');
}

export function readGlyphSheet(file) {
  return readFileSync(file);
}

// An 8-bit RGB or RGBA PNG, as Chromium writes its screenshots: { width, height, rgbAt(x, y) }.
export function decodePng(buffer) {
  const SIGNATURE_BYTES = 8;
  let offset = SIGNATURE_BYTES;
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString('ascii', offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const bitDepth = body[8];
      const colourType = body[9];
      const interlaced = body[12];
      if (bitDepth !== 8 || (colourType !== 2 && colourType !== 6) || interlaced) {
        throw new Error('unsupported PNG form');
      }
      channels = colourType === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const value = raw[y * (stride + 1) + 1 + x];
      const left = x >= channels ? pixels[y * stride + x - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const upLeft = y > 0 && x >= channels ? pixels[(y - 1) * stride + x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) predicted = paeth(left, up, upLeft);
      pixels[y * stride + x] = (value + predicted) & 0xff;
    }
  }
  return {
    width,
    height,
    rgbAt(x, y) {
      const at = y * stride + x * channels;
      return (pixels[at] << 16) | (pixels[at + 1] << 8) | pixels[at + 2];
    },
  };
}

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a);
  const pb = Math.abs(p - b);
  const pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Whether the browser under test is Firefox, where the DevTools protocol's emulations
// (touch, the accessibility tree, network conditions) do not exist.
export function isFirefox() {
  return process.env.MENSURATOR_BROWSER === 'firefox';
}

// The centre of a cell (row and column from 1) in the page's CSS pixels, at any scroll.
export async function cellCentre(page, row, column) {
  const box = await page.$eval('#screen', (canvas) => {
    const rect = canvas.getBoundingClientRect();
    return { left: rect.left, top: rect.top, width: rect.width, height: rect.height };
  });
  return {
    x: box.left + ((column - 0.5) * box.width) / COLUMNS,
    y: box.top + ((row - 0.5) * box.height) / ROWS,
  };
}

// What the user does (`act`), once the page has counted it in its stats under `name` and the
// program has done what it asked.
async function counted(page, name, act) {
  const before = await page.evaluate((which) => window.mensurator.stats[which], name);
  await act();
  await page.waitForFunction((which, count) => window.mensurator.stats[which] > count, {}, name,
    before);
  await settled(page);
}

function pressPoint(page, { x, y }, mouse) {
  return mouse ? page.mouse.click(x, y) : page.touchscreen.tap(x, y);
}

// A tap on a cell (a click with `mouse`), once the page has passed it to the program and the
// program has done what it asked.
export async function tapCell(page, row, column, { mouse = false } = {}) {
  const centre = await cellCentre(page, row, column);
  await counted(page, 'taps', () => pressPoint(page, centre, mouse));
}

// A finger put on the cell and moved up (positive) or down by a number of rows, in steps.
export async function swipeRows(page, row, column, rows) {
  const start = await cellCentre(page, row, column);
  const rowHeight = (await cellCentre(page, row + 1, column)).y - start.y;
  await counted(page, 'swipes', async () => {
    await page.touchscreen.touchStart(start.x, start.y);
    const STEPS = 4;
    for (let step = 1; step <= STEPS; step++) {
      await page.touchscreen.touchMove(start.x, start.y - (rows * rowHeight * step) / STEPS);
    }
    await page.touchscreen.touchEnd();
  });
}

// A press of the key bar's button with the accessible name, by touch or by a click.
export async function pressBarButton(page, label, { mouse = false } = {}) {
  const button = await page.$(`#keybar button[aria-label="${label}"]`);
  if (button === null) {
    throw new Error('no key bar button ' + label);
  }
  const box = await button.boundingBox();
  const centre = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  await counted(page, 'controls', () => pressPoint(page, centre, mouse));
}

// Text from an on-screen keyboard: inserted into the focused input as an input method
// would insert it, with no key events.
export async function insertText(page, text) {
  const session = await page.createCDPSession();
  await session.send('Input.insertText', { text });
  await session.detach();
  await settled(page);
}
