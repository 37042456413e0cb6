// The browser edition in the system's headless Chromium, against the site served on
// 127.0.0.1: every screen equal, cell for cell, to what the program draws in memory for the
// same keys; the PC's colours in the screenshot; Alt's letters; Esc and a restart; bad input.
//
//   node tests/web/browser_test.mjs SITE_DIR WEB_SCREEN_ORACLE

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  CELL_HEIGHT, CELL_WIDTH, COLUMNS, decodePng, differences, launchChromium, oracleCells,
  openSite, pageCells, pressKey, pressKeys, screenText, settled, sleep, startServer,
} from './browser_lib.mjs';
import { fitTests } from './fit_tests.mjs';
import { offlineTests } from './offline_tests.mjs';
import { speechTests } from './speech_tests.mjs';
import { touchTests } from './touch_tests.mjs';

const [siteDir, oracle] = process.argv.slice(2);
const dataFile = path.join(siteDir, 'data.dat');
const goldenMainScreen = readFileSync('tests/e2e/golden/main_screen.txt', 'utf8').split('\n');
const glyphs = readFileSync(path.join(siteDir, 'cp437_8x16.bin'));

const PALETTE = [
  0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
  0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
];
const HOTKEY_COLUMNS = [3, 12, 19, 28, 36, 45, 52, 60, 74];
const WHITE_ON_GREY = 0x7f;
const BLACK_ON_GREY = 0x70;

// One conversion per category, as the terminal's end-to-end test types them, and two that
// overflow.
const CONVERSIONS = [
  { category: 'Length', keys: ['alt+l', 'down', 'down', 'down', 'down', 'down', 'enter', 'type:12', 'enter'] },
  { category: 'Area', keys: ['alt+a', 'down', 'down', 'down', 'enter', 'type:2', 'enter'] },
  { category: 'Volume', keys: ['alt+v', 'down', 'enter', 'type:2', 'enter'] },
  { category: 'Cubic', keys: ['alt+c', 'down', 'down', 'down', 'enter', 'type:1', 'enter'] },
  { category: 'Weight', keys: ['alt+w', 'down', 'enter', 'type:3', 'enter'] },
  { category: 'Time', keys: ['alt+t', 'down', 'down', 'down', 'down', 'down', 'enter', 'type:1', 'enter'] },
  { category: 'Speed', keys: ['alt+s', 'down', 'down', 'enter', 'type:36', 'enter'] },
  { category: 'Numbers', keys: ['alt+n', 'enter', 'type:255', 'enter'] },
  { category: 'Misc by F1 and Left', keys: ['f1', 'left', 'down', 'down', 'down', 'down', 'enter', 'type:100', 'enter'] },
  { category: 'Misc, Roman numerals', keys: ['alt+m', 'down', 'down', 'down', 'down', 'down', 'down', 'enter', 'type:1998', 'enter'] },
  // Faults that the program absorbs: exceptions thrown and caught in the middle of the loop.
  { category: 'Area, amounts too big for the picture', keys: ['alt+a', 'down', 'down', 'down', 'down', 'enter', 'type:999999999999999', 'enter', 'type:1', 'enter'] },
  { category: 'Numbers, an amount too big for the bases', keys: ['alt+n', 'enter', 'type:999999999999999', 'enter', 'type:8', 'enter'] },
];

let server;
let browser;

before(async () => {
  server = await startServer(siteDir);
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  server?.stop();
});

// A fresh visit to the site; its page and console errors fail the test at the end.
async function visit(t, viewport, beforeLoad = null) {
  const visitAt = await openSite(browser, server.url, viewport, beforeLoad);
  t.after(async () => {
    assert.deepEqual(visitAt.errors, [], 'no page or console errors');
    await visitAt.page.close();
  });
  return visitAt.page;
}

async function expectScreen(page, words, what) {
  const expected = oracleCells(oracle, dataFile, words);
  const painted = await pageCells(page);
  assert.deepEqual(differences(painted, expected), [], `${what}: the page shows what the program draws`);
  assert.deepEqual(differences(await pageCells(page, 'programCells'), painted), [],
    `${what}: the page shows the program's own cells`);
}

// Whatever came before, Esc at most three times reaches the end, and a key a new start.
async function expectRecovers(page, what) {
  assert.deepEqual(differences(await pageCells(page, 'programCells'), await pageCells(page)), [],
    `${what}: the page shows the program's cells`);
  for (let i = 0; i < 4 && (await page.evaluate(() => window.mensurator.state)) === 'running'; i++) {
    await pressKey(page, 'esc');
  }
  assert.equal(await page.evaluate(() => window.mensurator.state), 'ended', `${what}: Esc ends it`);
  await page.keyboard.press('Enter');
  await settled(page);
  await expectScreen(page, [], `${what}: a new start`);
}

function hotkeyAttributes(cells) {
  return HOTKEY_COLUMNS.map((column) => cells.attrs[column - 1]);
}

describe('the screens', () => {
  test('the start screen is the terminal\'s golden screen', async (t) => {
    const page = await visit(t);
    const text = screenText(await pageCells(page));
    assert.deepEqual(text.map((row) => row.trimEnd()), goldenMainScreen.slice(0, 25).map((row) => row.trimEnd()));
    await expectScreen(page, [], 'the start screen');
  });

  for (const conversion of CONVERSIONS) {
    test(`one conversion in ${conversion.category}, typed at a person's pace`, async (t) => {
      const page = await visit(t);
      await pressKeys(page, conversion.keys);
      await expectScreen(page, conversion.keys, conversion.category);
      await pressKeys(page, ['esc', 'esc']);
      await expectScreen(page, [...conversion.keys, 'esc', 'esc'], `${conversion.category}, back on the main screen`);
    });
  }
});

describe('the picture', () => {
  // At 2 device pixels per PC pixel every pixel of the chosen cells is its glyph's pixel in the
  // cell's PC colour, exactly.
  test('the screenshot shows the glyphs in the PC palette at whole-pixel scale', async (t) => {
    const page = await visit(t, { width: 1400, height: 1000, deviceScaleFactor: 1 });
    assert.equal(await page.evaluate(() => window.mensurator.pixelSize()), 2);
    const canvas = await page.$('#screen');
    let shot = decodePng(await canvas.screenshot({ type: 'png' }));
    let cells = await pageCells(page);
    expectPicture(shot, cells, [
      [1, 3, 'L of the menu bar, black on grey'], [2, 10, 'the blue background'],
      [3, 3, 'the info frame, blue on cyan'], [4, 5, 'the info text, red on cyan'],
      [4, 61, 'MENSURATOR, yellow on cyan'], [5, 62, 'Freeware, magenta on cyan'],
      [23, 10, 'the shadow'], [25, 3, 'the status line'],
    ]);
    // A later screen reaches the picture too.
    await pressKeys(page, ['alt+w', 'down']);
    shot = decodePng(await canvas.screenshot({ type: 'png' }));
    cells = await pageCells(page);
    expectPicture(shot, cells, [
      [1, 36, 'Weight highlighted, grey on black'], [4, 38, 'the list bar, grey on black'],
      [5, 38, 'an entry, black on grey'], [25, 3, 'the list\'s status line'],
    ]);
  });

  function expectPicture(shot, cells, chosen) {
    for (const [row, column, what] of chosen) {
      const index = (row - 1) * COLUMNS + (column - 1);
      const ch = cells.chars[index];
      const attr = cells.attrs[index];
      for (let line = 0; line < CELL_HEIGHT; line++) {
        for (let x = 0; x < CELL_WIDTH; x++) {
          const ink = glyphs[ch * CELL_HEIGHT + line] & (0x80 >> x);
          const expected = PALETTE[ink ? attr & 15 : (attr >> 4) & 7];
          const px = ((column - 1) * CELL_WIDTH + x) * 2;
          const py = ((row - 1) * CELL_HEIGHT + line) * 2;
          for (const [dx, dy] of [[0, 0], [1, 1]]) {
            assert.equal(shot.rgbAt(px + dx, py + dy).toString(16), expected.toString(16),
              `${what}: pixel ${x},${line} of row ${row} column ${column}`);
          }
        }
      }
    }
  }

  // The amount field's mark is a blinking "_": its ink pixels come and go, the cell stays.
  test('blinking cells blink', async (t) => {
    const page = await visit(t);
    await pressKeys(page, ['alt+l', 'enter']);
    const phases = await page.evaluate(async () => {
      const canvas = document.getElementById('screen');
      const context = canvas.getContext('2d');
      const seen = new Set();
      const started = performance.now();
      while (performance.now() - started < 1500 && seen.size < 2) {
        // The mark's underline on row 6, column 44.
        const [r, g, b] = context.getImageData(43 * 8 + 3, 5 * 16 + 14, 1, 1).data;
        seen.add((r << 16) | (g << 8) | b);
        await new Promise((resolve) => setTimeout(resolve, 20));
      }
      return [...seen].sort();
    });
    assert.deepEqual(phases, [0x000000, 0xaaaaaa], 'the mark shows black on grey, then only grey');
    await expectScreen(page, ['alt+l', 'enter'], 'the field while it blinks');
  });
});

describe('Alt', () => {
  test('held down, it shows the hotkey letters; let go, it hides them', async (t) => {
    const page = await visit(t);
    await pressKey(page, 'altdown');
    assert.deepEqual(hotkeyAttributes(await pageCells(page)), HOTKEY_COLUMNS.map(() => WHITE_ON_GREY));
    await expectScreen(page, ['idle', 'altdown'], 'Alt held');
    await pressKey(page, 'altup');
    assert.deepEqual(hotkeyAttributes(await pageCells(page)), HOTKEY_COLUMNS.map(() => BLACK_ON_GREY));
  });

  test('released while the page has no focus, it leaves no letters behind', async (t) => {
    const page = await visit(t);
    await pressKey(page, 'altdown');
    assert.deepEqual(hotkeyAttributes(await pageCells(page)), HOTKEY_COLUMNS.map(() => WHITE_ON_GREY));
    // Another tab in front, and the window's blur as a desktop delivers it: the Alt key's
    // release then goes elsewhere and never reaches this page.
    const other = await browser.newPage();
    await other.bringToFront();
    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    await settled(page);
    assert.deepEqual(hotkeyAttributes(await pageCells(page)), HOTKEY_COLUMNS.map(() => BLACK_ON_GREY));
    await page.bringToFront();
    await other.close();
    await page.keyboard.up('Alt'); // puppeteer's own idea of the held keys
    await settled(page);
    await expectScreen(page, [], 'back with Alt up');
  });

  test('the browser never gets F1, Alt or Backspace', async (t) => {
    const page = await visit(t);
    const kept = await page.evaluate(() => ['F1', 'Alt', 'Backspace'].map((key) => {
      const event = new KeyboardEvent('keydown', { key, code: key, cancelable: true, bubbles: true });
      window.dispatchEvent(event);
      return event.defaultPrevented;
    }));
    assert.deepEqual(kept, [true, true, true]);
    await page.keyboard.press('Escape'); // F1 opened Length; back to the main screen
    await settled(page);
  });
});

describe('the end', () => {
  test('Esc on the main screen ends the program; a key starts it again', async (t) => {
    const page = await visit(t);
    await pressKeys(page, ['down', 'down']);
    const before = await pageCells(page);
    await page.keyboard.press('Escape');
    await settled(page);
    assert.equal(await page.evaluate(() => window.mensurator.state), 'ended');
    assert.deepEqual(differences(await pageCells(page), before), [], 'the last screen stays');
    assert.match(await page.$eval('#status', (e) => e.textContent), /a key, click or tap/);
    assert.notEqual(await page.evaluate(() => window.mensurator.cursor), null);
    await page.keyboard.press('x');
    await settled(page);
    assert.equal(await page.evaluate(() => window.mensurator.state), 'running');
    await expectScreen(page, [], 'the restarted program');
  });

  test('a click starts it again too', async (t) => {
    const page = await visit(t);
    await page.keyboard.press('Escape');
    await settled(page);
    await page.click('#screen');
    await settled(page);
    assert.equal(await page.evaluate(() => window.mensurator.state), 'running');
    await expectScreen(page, [], 'restarted by a click');
  });
});

describe('bad input', () => {
  test('keys mashed as fast as they come', async (t) => {
    const page = await visit(t);
    const keys = ['ArrowDown', 'ArrowUp', 'ArrowLeft', 'ArrowRight', 'Enter', 'Backspace', 'F1',
      '1', '7', '.', ';', 'a', 'X', 'H', 'P'];
    let seed = 12345;
    const next = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
    for (let i = 0; i < 1500; i++) {
      if (next() < 0.05) {
        await page.keyboard.down('Alt');
        await page.keyboard.press('Key' + 'LAVCWTSNMQ'[Math.floor(next() * 10)]);
        await page.keyboard.up('Alt');
      } else {
        await page.keyboard.press(keys[Math.floor(next() * keys.length)]);
      }
    }
    await settled(page);
    await expectRecovers(page, 'after mashing');
  });

  test('a huge paste into the amount field', async (t) => {
    const page = await visit(t);
    await pressKeys(page, ['alt+l', 'enter']);
    await page.evaluate(() => {
      const data = new DataTransfer();
      data.setData('text/plain', '1234567890.\r\n'.repeat(200000));
      document.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    });
    await settled(page);
    await expectRecovers(page, 'after a huge paste');
  });

  test('the page hidden and shown again in the middle of a visit', async (t) => {
    const page = await visit(t);
    await pressKeys(page, ['alt+n', 'enter', 'altdown']);
    const other = await browser.newPage();
    await other.bringToFront();
    await sleep(100);
    await page.bringToFront();
    await other.close();
    await page.keyboard.up('Alt');
    await settled(page);
    await pressKeys(page, ['type:42', 'enter']);
    await expectScreen(page, ['alt+n', 'enter', 'type:42', 'enter'], 'after hiding and showing');
  });
});

// The suites of the other files, on the same browser and site.
const site = {
  get browser() { return browser; },
  get url() { return server.url; },
  siteDir,
  visit,
  expectScreen,
  expectRecovers,
  oracleCells: (words) => oracleCells(oracle, dataFile, words),
};
fitTests(site);
touchTests(site);
speechTests(site);
offlineTests(site);
