// For screen readers: the accessibility tree carries the screen's text (the main screen, a
// list's entries, a result row); the live region says what a visit does, step by step; the
// focused screen's label and the page's title follow it; a focus ring shows; and under
// reduced motion nothing blinks.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { isFirefox, pressKey, pressKeys } from './browser_lib.mjs';

// Every name and value in the page's accessibility tree (Chromium's DevTools protocol).
async function accessibleTexts(page) {
  const session = await page.createCDPSession();
  const { nodes } = await session.send('Accessibility.getFullAXTree');
  await session.detach();
  return nodes.filter((node) => !node.ignored)
    .map((node) => [node.name?.value, node.value?.value].filter(Boolean).join(' '))
    .filter((text) => text !== '');
}

function expectIn(texts, pattern, what) {
  assert.ok(texts.some((text) => pattern.test(text)), `${what}: ${pattern} in the tree`);
}

const LENGTH_ENTRIES = ['Millimetre', 'Centimetre', 'Decimetre', 'Metre', 'Kilometre', 'Inch',
  'Feet', 'Yard', 'Fathom', 'Chain', 'Furlong', 'Mile'];

export function speechTests(site) {
  describe('screen readers', () => {
    test('the accessibility tree holds the screen\'s text',
      { skip: isFirefox() && 'no accessibility tree over WebDriver BiDi' }, async (t) => {
        const page = await site.visit(t);
        const main = await accessibleTexts(page);
        expectIn(main, /MENSURATOR - a unit converter/, 'the main screen');
        expectIn(main, /Length\s+Area\s+Volume\s+Cubic\s+Weight\s+Time\s+Speed\s+Numbers\s+Misc/, 'the menu bar');
        expectIn(main, /Press F1 or ALT for Menu/, 'the status line');
        assert.ok(!main.some((text) => /[│┌┐└┘─║═╔╗╚╝]/.test(text)), 'no frame in the text');
        await pressKeys(page, ['alt+l']);
        const list = await accessibleTexts(page);
        for (const entry of LENGTH_ENTRIES) {
          expectIn(list, new RegExp(`(^|\\s)${entry}(\\s|$)`), `the list's ${entry}`);
        }
        expectIn(list, /Length menu, Millimetre, 1 of 12/, 'the screen\'s label');
        await pressKeys(page, ['down', 'down', 'down', 'down', 'down', 'enter', 'type:12', 'enter']);
        const results = await accessibleTexts(page);
        expectIn(results, /Inch Conversion/, 'the window\'s title');
        expectIn(results, /Millimetre\s+304\.8000/, 'a result row');
        expectIn(results, /Enter amount to convert:/, 'the prompt');
      });

    test('the live region tells a visit step by step', async (t) => {
      const page = await site.visit(t);
      await page.evaluate(() => {
        window.heard = [];
        const region = document.getElementById('announcer');
        new MutationObserver(() => {
          if (region.textContent !== '') {
            window.heard.push(region.textContent);
          }
        }).observe(region, { childList: true, characterData: true, subtree: true });
      });
      assert.equal(await page.$eval('#announcer', (e) => e.getAttribute('aria-live')), 'polite');
      const titles = [];
      const visit = [
        ['alt+l'], ['down', 'down', 'down', 'down', 'down'], ['enter'], ['type:12', 'enter'],
        ['type:12', 'enter'], ['esc'], ['left'], ['esc'],
      ];
      for (const keys of visit) {
        await pressKeys(page, keys);
        titles.push(await page.title());
      }
      const heard = await page.evaluate(() => window.heard);
      assert.deepEqual(heard, [
        'Length menu, 12 entries. Millimetre, 1 of 12',
        'Centimetre, 2 of 12', 'Decimetre, 3 of 12', 'Metre, 4 of 12', 'Kilometre, 5 of 12',
        'Inch, 6 of 12',
        'Inch Conversion. Enter amount to convert',
        'Millimetre 304.8000, Centimetre 30.4800, Decimetre 3.0480, Metre 0.3048, ' +
          'Kilometre 0.0003, Inch 12.0000, Feet 1.0000, Yard 0.3333, Fathom 0.1667, ' +
          'Chain 0.0152, Furlong 0.0015, Mile 0.0002',
        'Enter amount to convert',
        'Length menu, 12 entries. Millimetre, 1 of 12',
        'Misc menu, 8 entries. US Mpg → Km/litre, 1 of 8',
        'Main screen. Press F1 or ALT for Menu',
      ]);
      assert.deepEqual(titles, [
        'Length — MENSURATOR', 'Length — MENSURATOR', 'Length — MENSURATOR',
        'Length — MENSURATOR', 'Length — MENSURATOR', 'Length — MENSURATOR',
        'Misc — MENSURATOR', 'MENSURATOR',
      ]);
      const label = await page.$eval('#screen', (e) => e.getAttribute('aria-label'));
      assert.equal(label, 'The screen: Main screen');
    });

    test('the focused screen shows a focus ring', async (t) => {
      const page = await site.visit(t);
      const ring = await page.evaluate(() => {
        const canvas = document.getElementById('screen');
        canvas.focus();
        const style = getComputedStyle(canvas);
        return { focused: document.activeElement === canvas, style: style.outlineStyle,
          width: parseFloat(style.outlineWidth) };
      });
      assert.deepEqual(ring, { focused: true, style: 'solid', width: 3 });
    });

    test('under reduced motion the field\'s mark is steady',
      { skip: isFirefox() && 'no media emulation over WebDriver BiDi' }, async (t) => {
      const page = await site.visit(t);
      await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'reduce' }]);
      await pressKeys(page, ['alt+l', 'enter']);
      const phases = await page.evaluate(async () => {
        const context = document.getElementById('screen').getContext('2d');
        const seen = new Set();
        const started = performance.now();
        // Three half periods of the blink.
        while (performance.now() - started < 900) {
          const [r, g, b] = context.getImageData(43 * 8 + 3, 5 * 16 + 14, 1, 1).data;
          seen.add((r << 16) | (g << 8) | b);
          await new Promise((resolve) => setTimeout(resolve, 20));
        }
        return [...seen];
      });
      assert.deepEqual(phases, [0x000000], 'the mark\'s underline stays black on grey');
      await site.expectScreen(page, ['alt+l', 'enter'], 'the field, steady');
      await page.emulateMediaFeatures([{ name: 'prefers-reduced-motion', value: 'no-preference' }]);
      await pressKey(page, 'idle');
    });
  });
}
