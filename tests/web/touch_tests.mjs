// Touch on phone and tablet screens, portrait and landscape: a whole conversion by taps and
// by the key bar, a swipe on the info panel, every screen equal to the program's own for the
// keys a person would press; and touch gone wrong. Firefox has no touch emulation; there the
// same conversion is done with clicks.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import {
  insertText, isFirefox, pageCells, pressBarButton, settled, swipeRows, tapCell,
} from './browser_lib.mjs';

const PHONES_AND_TABLETS = [
  { name: 'phone, portrait', viewport: { width: 390, height: 844, deviceScaleFactor: 3 } },
  { name: 'phone, landscape', viewport: { width: 844, height: 390, deviceScaleFactor: 3 } },
  { name: 'tablet, portrait', viewport: { width: 820, height: 1180, deviceScaleFactor: 2 } },
  { name: 'tablet, landscape', viewport: { width: 1180, height: 820, deviceScaleFactor: 2 } },
];
const TOUCH = { isMobile: true, hasTouch: true };

// The cells tapped: Length's word on the menu bar; Inch, the sixth row of Length's list;
// the result window's "ESC to end"; a blank row below every window.
const LENGTH_TITLE = [1, 5];
const INCH_ROW = [8, 7];
const ESC_TO_END = [20, 40];
const BELOW_EVERYTHING = [24, 40];
const INCH = ['alt+l', 'down', 'down', 'down', 'down', 'down', 'enter'];

async function boxOf(page, selector) {
  return page.$eval(selector, (element) => {
    const rect = element.getBoundingClientRect();
    return { left: rect.left, top: rect.top, right: rect.right, bottom: rect.bottom,
      width: rect.width, height: rect.height, shown: getComputedStyle(element).display !== 'none' };
  });
}

async function focusedId(page) {
  return page.evaluate(() => document.activeElement?.id ?? '');
}

export function touchTests(site) {
  describe('touch', { skip: isFirefox() && 'Firefox has no touch emulation' }, () => {
    for (const { name, viewport } of PHONES_AND_TABLETS) {
      test(`${name}: a whole conversion by taps alone`, async (t) => {
        const page = await site.visit(t, { ...viewport, ...TOUCH });
        await expectLayout(page, viewport);
        await tapCell(page, ...LENGTH_TITLE);
        await site.expectScreen(page, ['alt+l'], 'Length opened by a tap');
        await tapCell(page, ...INCH_ROW);
        await site.expectScreen(page, INCH, 'Inch chosen by a tap');
        assert.equal(await focusedId(page), 'amount', 'the tap raised the keyboard');
        assert.equal(await page.$eval('#amount', (input) => input.inputMode), 'decimal');
        await insertText(page, '12');
        await site.expectScreen(page, [...INCH, 'type:12'], 'typed on the on-screen keyboard');
        await insertText(page, '\n');
        const converted = [...INCH, 'type:12', 'enter'];
        await site.expectScreen(page, converted, 'the results');
        await tapCell(page, ...ESC_TO_END);
        await site.expectScreen(page, [...converted, 'esc'], 'back in the list by a tap');
        assert.notEqual(await focusedId(page), 'amount', 'the keyboard went with the field');
        await tapCell(page, ...BELOW_EVERYTHING);
        await site.expectScreen(page, [...converted, 'esc', 'esc'], 'back on the main screen');
      });

      test(`${name}: the same conversion by the key bar`, async (t) => {
        const page = await site.visit(t, { ...viewport, ...TOUCH });
        await pressBarButton(page, 'Length');
        await site.expectScreen(page, ['alt+l'], 'Length by its letter');
        for (let i = 0; i < 5; i++) {
          await pressBarButton(page, 'Down');
        }
        await pressBarButton(page, 'Enter');
        await site.expectScreen(page, INCH, 'Inch by the arrows and Enter');
        const keyboardKey = await (await page.$('#keybar button[aria-label="Keyboard"]')).boundingBox();
        await page.touchscreen.tap(keyboardKey.x + keyboardKey.width / 2, keyboardKey.y + keyboardKey.height / 2);
        await page.waitForFunction(() => document.activeElement?.id === 'amount');
        await insertText(page, '123');
        await pressBarButton(page, 'Backspace');
        await pressBarButton(page, 'Enter');
        const converted = [...INCH, 'type:123', 'bs', 'enter'];
        await site.expectScreen(page, converted, 'the results');
        await pressBarButton(page, 'Escape');
        await pressBarButton(page, 'Right');
        await site.expectScreen(page, [...converted, 'esc', 'right'], 'Area by the arrow');
        await pressBarButton(page, 'Escape');
        await pressBarButton(page, 'Menu (F1)');
        await site.expectScreen(page, [...converted, 'esc', 'right', 'esc', 'f1'], 'F1');
      });
    }

    test('a swipe scrolls the info panel, up and down', async (t) => {
      const page = await site.visit(t, { ...PHONES_AND_TABLETS[0].viewport, ...TOUCH });
      await swipeRows(page, 15, 20, 4);
      await site.expectScreen(page, ['down', 'down', 'down', 'down'], 'four rows up');
      await swipeRows(page, 8, 20, -3);
      await site.expectScreen(page, ['down', 'down', 'down', 'down', 'up', 'up', 'up'], 'three back');
      await swipeRows(page, 8, 60, 5);
      await site.expectScreen(page, ['down', 'down', 'down', 'down', 'up', 'up', 'up'],
        'a swipe beside the panel moves nothing');
    });

    test('the letters of hexadecimal and Roman numerals raise a keyboard of letters', async (t) => {
      const page = await site.visit(t, { ...PHONES_AND_TABLETS[0].viewport, ...TOUCH });
      await tapCell(page, 1, 62); // Numbers
      await tapCell(page, 6, 62); // Hexadecimal, the fourth entry
      const look = await page.$eval('#amount', (input) => [input.inputMode, input.autocapitalize]);
      assert.deepEqual(look, ['text', 'characters']);
      await insertText(page, 'ff\n');
      await site.expectScreen(page, ['alt+n', 'down', 'down', 'down', 'enter', 'type:ff', 'enter'],
        'FF in hexadecimal');
    });

    describe('touch gone wrong', () => {
      test('taps on frames, shadows, blanks and between rows change nothing', async (t) => {
        const page = await site.visit(t, { ...PHONES_AND_TABLETS[1].viewport, ...TOUCH });
        for (const [row, column] of [[1, 1], [3, 3], [22, 30], [23, 10], [2, 40], [1, 10], [12, 53]]) {
          await tapCell(page, row, column);
        }
        await site.expectScreen(page, [], 'the main screen after taps on nothing');
        assert.notEqual(await focusedId(page), 'amount', 'no keyboard raised');
        await tapCell(page, ...LENGTH_TITLE);
        for (const [row, column] of [[2, 3], [9, 16], [15, 8], [16, 10], [7, 18]]) {
          await tapCell(page, row, column);
        }
        await site.expectScreen(page, ['alt+l'], 'the list after taps on its frame and shadow');
        // On the line between two rows of the list: one of the two, never anything else.
        const box = await boxOf(page, '#screen');
        const before = await page.evaluate(() => window.mensurator.stats.taps);
        await page.touchscreen.tap(box.left + (6 * box.width) / 80, box.top + (7 * box.height) / 25);
        await page.waitForFunction((count) => window.mensurator.stats.taps > count, {}, before);
        await settled(page);
        const kilometre = [...INCH.slice(0, 5), 'enter'];
        const painted = JSON.stringify(await pageCells(page));
        const chosen = [kilometre, INCH].filter((keys) => painted === JSON.stringify(site.oracleCells(keys)));
        assert.equal(chosen.length, 1, 'a tap between Kilometre and Inch chose one of them');
      });

      test('two fingers at once are no tap', async (t) => {
        const page = await site.visit(t, { ...PHONES_AND_TABLETS[0].viewport, ...TOUCH });
        const session = await page.createCDPSession();
        const box = await boxOf(page, '#screen');
        const at = (row, column) => ({ x: box.left + ((column - 0.5) * box.width) / 80,
          y: box.top + ((row - 0.5) * box.height) / 25 });
        const fingers = [{ ...at(1, 5), id: 1 }, { ...at(1, 20), id: 2 }];
        await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers });
        await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
        await session.detach();
        // A tap after them: had the two fingers been a tap, it would have come first.
        await tapCell(page, ...BELOW_EVERYTHING);
        assert.equal(await page.evaluate(() => window.mensurator.stats.taps), 1);
        await site.expectScreen(page, [], 'nothing opened');
      });

      test('a tap while the program works through a paste', async (t) => {
        const page = await site.visit(t, { ...PHONES_AND_TABLETS[0].viewport, ...TOUCH });
        await tapCell(page, ...LENGTH_TITLE);
        await tapCell(page, ...INCH_ROW);
        await page.evaluate(() => {
          const data = new DataTransfer();
          data.setData('text/plain', '1.5'.repeat(20000));
          document.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true }));
        });
        await tapCell(page, ...ESC_TO_END);
        await site.expectRecovers(page, 'after a tap in the middle of a paste');
      });

      test('soft-keyboard text of any length and script, and a composition', async (t) => {
        const page = await site.visit(t, { ...PHONES_AND_TABLETS[0].viewport, ...TOUCH });
        await tapCell(page, ...LENGTH_TITLE);
        await tapCell(page, ...INCH_ROW);
        await insertText(page, 'Ωμέγα 漢字 😀 \u200f١٢٣ abc;-+ ');
        await site.expectScreen(page, INCH, 'nothing the field refuses reached it');
        await insertText(page, '3,5');
        await site.expectScreen(page, [...INCH, 'type:3.5'], 'a comma is the decimal point');
        await insertText(page, '7'.repeat(50000));
        await site.expectScreen(page, [...INCH, 'type:3.5777777777777'], 'fifteen characters at most');
        // An input method composes, then commits the text whole.
        const session = await page.createCDPSession();
        await insertText(page, '\n');
        await session.send('Input.imeSetComposition', { text: '4', selectionStart: 1, selectionEnd: 1 });
        await session.send('Input.imeSetComposition', { text: '42', selectionStart: 2, selectionEnd: 2 });
        await session.send('Input.insertText', { text: '42' });
        await session.detach();
        await settled(page);
        await site.expectScreen(page, [...INCH, 'type:3.5777777777777', 'enter', 'type:42'],
          'the composition typed once');
        assert.equal(await page.$eval('#amount', (input) => input.value), '', 'the input emptied');
      });

      test('turned in the middle of typing, and hidden with the keyboard up', async (t) => {
        const { viewport } = PHONES_AND_TABLETS[0];
        const page = await site.visit(t, { ...viewport, ...TOUCH });
        await tapCell(page, ...LENGTH_TITLE);
        await tapCell(page, ...INCH_ROW);
        await insertText(page, '1');
        await page.setViewport({ width: viewport.height, height: viewport.width,
          deviceScaleFactor: viewport.deviceScaleFactor, ...TOUCH });
        await page.waitForFunction(() => window.innerWidth > window.innerHeight);
        await settled(page);
        await insertText(page, '2');
        await site.expectScreen(page, [...INCH, 'type:12'], 'typing goes on after the turn');
        const field = await page.$eval('#amount', (input) => input.getBoundingClientRect().left);
        const cell = await page.$eval('#screen', (canvas) => {
          const rect = canvas.getBoundingClientRect();
          return rect.left + (43 * rect.width) / 80;
        });
        assert.ok(Math.abs(field - cell) < 1, 'the input moved with the field');
        const other = await site.browser.newPage();
        await other.bringToFront();
        await page.evaluate(() => document.dispatchEvent(new Event('visibilitychange')));
        await page.bringToFront();
        await other.close();
        await insertText(page, '\n');
        await site.expectScreen(page, [...INCH, 'type:12', 'enter'], 'the results after coming back');
      });
    });
  });

  describe('clicks', () => {
    // The same taps as a mouse makes them, in either browser.
    test('a whole conversion by clicks and the keyboard', async (t) => {
      const page = await site.visit(t);
      await tapCell(page, ...LENGTH_TITLE, { mouse: true });
      await tapCell(page, ...INCH_ROW, { mouse: true });
      await site.expectScreen(page, INCH, 'Inch chosen by clicks');
      assert.equal(await focusedId(page), 'screen', 'a click keeps the focus on the screen');
      await page.keyboard.type('12');
      await page.keyboard.press('Enter');
      await settled(page);
      await tapCell(page, ...ESC_TO_END, { mouse: true });
      await tapCell(page, ...BELOW_EVERYTHING, { mouse: true });
      await site.expectScreen(page, [...INCH, 'type:12', 'enter', 'esc', 'esc'], 'back by clicks');
    });

    test('the key bar on demand, by clicks', async (t) => {
      const page = await site.visit(t);
      assert.equal((await boxOf(page, '#keybar')).shown, false, 'no key bar at first');
      await page.click('#show-keybar');
      assert.equal((await boxOf(page, '#keybar')).shown, true, 'shown on demand');
      await pressBarButton(page, 'Numbers', { mouse: true });
      await pressBarButton(page, 'Enter', { mouse: true });
      await site.expectScreen(page, ['alt+n', 'enter'], 'Numbers, Decimal by the key bar');
    });
  });
}

// On a touch screen the key bar is there, its buttons big enough to hit, beside the screen in
// landscape and below it in portrait; the heading and the help make room; the whole screen
// is in view.
async function expectLayout(page, viewport) {
  const screen = await boxOf(page, '#screen');
  const bar = await boxOf(page, '#keybar');
  assert.equal(bar.shown, true, 'the key bar shows');
  assert.equal((await boxOf(page, 'h1')).shown, false, 'the heading gives way');
  assert.equal((await boxOf(page, '#help')).shown, false, 'the help gives way');
  if (viewport.width > viewport.height) {
    assert.ok(bar.left >= screen.right - 0.5, 'the bar beside the screen');
  } else {
    assert.ok(bar.top >= screen.bottom - 0.5, 'the bar below the screen');
  }
  assert.ok(screen.left >= 0 && screen.top >= 0 && screen.right <= viewport.width + 0.5 &&
    screen.bottom <= viewport.height + 0.5, 'the whole screen in view');
  const buttons = await page.$$eval('#keybar button', (all) => all.map((button) => {
    const rect = button.getBoundingClientRect();
    return { label: button.getAttribute('aria-label'), width: rect.width, height: rect.height };
  }));
  assert.equal(buttons.length, 8 + 1 + 9, 'eight keys, the keyboard and nine letters');
  for (const button of buttons) {
    assert.ok(button.label, 'every button named for screen readers');
    assert.ok(button.width >= 44 && button.height >= 44, `${button.label} at least 44 px`);
  }
}
