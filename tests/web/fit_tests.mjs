// The screen's size and place at a table of windows, browser zoom levels and pixel ratios:
// whole device pixels per PC pixel where they fill most of the space, the exact fit
// otherwise; centred when it fits, from the top left edge when it does not, every cell then
// reachable by scrolling; a change of pixel ratio without a resize refits it.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { isFirefox, launchChromium, openSite, settled, tapCell } from './browser_lib.mjs';

const WIDTH = 640;
const HEIGHT = 400;
const TOUCH = { isMobile: true, hasTouch: true };

// `scale` is the device pixels per PC pixel, or 'fill' for the exact fit (the canvas as wide
// or as high as its space); `anchor` is 'centre' or 'top left'. Browser zoom is a window of
// the same device size with fewer CSS pixels at a higher ratio: 700x500 at 2 is a 1400x1000
// window at 200%.
const FITS = [
  { name: '1400x1000', viewport: { width: 1400, height: 1000, deviceScaleFactor: 1 }, scale: 2, anchor: 'centre' },
  { name: '2100x1400', viewport: { width: 2100, height: 1400, deviceScaleFactor: 1 }, scale: 3, anchor: 'centre' },
  { name: '1000x700, exact fit', viewport: { width: 1000, height: 700, deviceScaleFactor: 1 }, scale: 'fill', anchor: 'centre' },
  { name: '1400x1000 at ratio 2', viewport: { width: 1400, height: 1000, deviceScaleFactor: 2 }, scale: 4, anchor: 'centre' },
  { name: '1400x1000 zoomed to 200%', viewport: { width: 700, height: 500, deviceScaleFactor: 2 }, scale: 2, anchor: 'centre' },
  { name: '1400x1000 zoomed to 300%', viewport: { width: 467, height: 333, deviceScaleFactor: 3 }, scale: 3, anchor: 'top left' },
  { name: '500x350, too small', viewport: { width: 500, height: 350, deviceScaleFactor: 1 }, scale: 1, anchor: 'top left' },
  { name: 'phone 390x844', viewport: { width: 390, height: 844, deviceScaleFactor: 3, ...TOUCH }, scale: 'fill', anchor: 'centre', touch: true },
  { name: 'phone 844x390', viewport: { width: 844, height: 390, deviceScaleFactor: 3, ...TOUCH }, scale: 'fill', anchor: 'centre', touch: true },
  { name: 'tablet 820x1180', viewport: { width: 820, height: 1180, deviceScaleFactor: 2, ...TOUCH }, scale: 'fill', anchor: 'centre', touch: true },
];

// The canvas and its stage as the page lays them out, in CSS pixels, and the ratio.
function layout(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen').getBoundingClientRect();
    const stage = document.getElementById('stage');
    const style = getComputedStyle(stage);
    const box = stage.getBoundingClientRect();
    return {
      ratio: window.devicePixelRatio,
      canvas: { left: canvas.left, top: canvas.top, width: canvas.width, height: canvas.height },
      space: {
        left: box.left + parseFloat(style.paddingLeft),
        top: box.top + parseFloat(style.paddingTop),
        width: stage.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight),
        height: stage.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom),
      },
    };
  });
}

const near = (a, b, what) => assert.ok(Math.abs(a - b) < 0.02, `${what}: ${a} instead of ${b}`);

function expectFit(shape, fit, what) {
  const { ratio, canvas, space } = shape;
  near(canvas.width / canvas.height, WIDTH / HEIGHT, `${what}: the screen's proportions`);
  if (fit.scale === 'fill') {
    const fills = Math.min(space.width / canvas.width, space.height / canvas.height);
    near(fills, 1, `${what}: the exact fit fills its space`);
  } else {
    near(canvas.width * ratio, WIDTH * fit.scale, `${what}: device pixels wide`);
    near(canvas.height * ratio, HEIGHT * fit.scale, `${what}: device pixels high`);
  }
  // Its edges on whole device pixels.
  near(Math.round(canvas.left * ratio), canvas.left * ratio, `${what}: left edge on a device pixel`);
  near(Math.round(canvas.top * ratio), canvas.top * ratio, `${what}: top edge on a device pixel`);
  if (fit.anchor === 'centre') {
    assert.ok(Math.abs(canvas.left + canvas.width / 2 - (space.left + space.width / 2)) <= 1 &&
      Math.abs(canvas.top + canvas.height / 2 - (space.top + space.height / 2)) <= 1,
    `${what}: centred`);
  } else {
    near(canvas.left, space.left, `${what}: from the left edge`);
    near(canvas.top, space.top, `${what}: from the top edge`);
  }
}

// Refitting follows events of the window; waits until the canvas has settled at its size.
async function fitted(page) {
  await page.waitForFunction(() => new Promise((resolve) => {
    const before = document.getElementById('screen').style.width;
    requestAnimationFrame(() => requestAnimationFrame(() =>
      resolve(document.getElementById('screen').style.width === before)));
  }));
}

export function fitTests(site) {
  describe('the fit', () => {
    test('at a table of windows, zoom levels and pixel ratios', async (t) => {
      const page = await site.visit(t, FITS[0].viewport);
      await site.expectScreen(page, [], 'the start screen');
      for (const fit of FITS) {
        if (fit.touch && isFirefox()) {
          continue; // no touch emulation there
        }
        await page.setViewport(fit.viewport);
        await page.waitForFunction((width) => window.innerWidth === width, {}, fit.viewport.width);
        await fitted(page);
        expectFit(await layout(page), fit, fit.name);
      }
      await site.expectScreen(page, [], 'the same screen after every fit');
    });

    // A window moved to a monitor of another pixel ratio, as macOS does it: the ratio changes,
    // the window's size in CSS pixels does not, and no resize event comes. The browser's
    // emulation of a ratio tells no media query of it, so the test tells the page's queries
    // for the resolution, as the browser would.
    test('a change of pixel ratio without a resize refits the screen', async (t) => {
      const page = await site.visit(t, { width: 720, height: 620, deviceScaleFactor: 1 }, (p) =>
        p.evaluateOnNewDocument(() => {
          const matchMedia = window.matchMedia.bind(window);
          window.resolutionQueries = [];
          window.matchMedia = (query) => {
            const list = matchMedia(query);
            if (query.startsWith('(resolution')) {
              window.resolutionQueries.push(list);
            }
            return list;
          };
        }));
      expectFit(await layout(page), { scale: 1, anchor: 'centre' }, 'at ratio 1');
      await page.evaluate(() => {
        window.resizes = 0;
        window.addEventListener('resize', () => window.resizes++);
      });
      await page.setViewport({ width: 720, height: 620, deviceScaleFactor: 1.5 });
      await page.waitForFunction(() => window.devicePixelRatio === 1.5);
      await page.evaluate(() => {
        for (const list of window.resolutionQueries.filter((query) => !query.matches)) {
          list.dispatchEvent(new MediaQueryListEvent('change', { media: list.media, matches: false }));
        }
      });
      await fitted(page);
      expectFit(await layout(page), { scale: 'fill', anchor: 'centre' }, 'at ratio 1.5');
      assert.equal(await page.evaluate(() => window.resizes), 0, 'no resize event came');
    });

    // The same on a headless screen of two monitors: the window moved onto the second.
    test('moved to a monitor of another pixel ratio, the screen refits',
      { skip: isFirefox() && 'Chromium\'s headless screens' }, async (t) => {
        const browser = await launchChromium({ defaultViewport: null, extraArgs: [
          '--screen-info={1600x1200}{1600x1200 devicePixelRatio=1.5}', '--window-size=720,720'] });
        t.after(() => browser.close());
        const { page, errors } = await openSite(browser, site.url, null);
        expectFit(await layout(page), { scale: 1, anchor: 'centre' }, 'on the first monitor');
        const session = await page.createCDPSession();
        const { windowId } = await session.send('Browser.getWindowForTarget');
        await session.send('Browser.setWindowBounds', { windowId, bounds: { left: 1700, top: 100 } });
        await session.detach();
        await page.waitForFunction(() => window.devicePixelRatio === 1.5);
        await fitted(page);
        const shape = await layout(page);
        const scale = (shape.canvas.width * shape.ratio) / WIDTH;
        assert.ok(Number.isInteger(Math.round(scale * 1000) / 1000) ||
          Math.abs(Math.min(shape.space.width / shape.canvas.width, shape.space.height / shape.canvas.height) - 1) < 0.02,
        `on the second monitor, whole device pixels or the exact fit (${scale} device pixels a PC pixel)`);
        assert.notEqual(scale, 1.5, 'not left at the old size');
        assert.deepEqual(errors, []);
      });

    test('every cell is reachable in a 500x350 window', async (t) => {
      const page = await site.visit(t, { width: 500, height: 350, deviceScaleFactor: 1 });
      const reach = async (row, column) => page.evaluate((r, c) => {
        const canvas = document.getElementById('screen');
        const stage = document.getElementById('stage');
        const box = canvas.getBoundingClientRect();
        const cell = { x: box.left + ((c - 0.5) * box.width) / 80, y: box.top + ((r - 0.5) * box.height) / 25 };
        const view = stage.getBoundingClientRect();
        return cell.x >= view.left && cell.x <= view.left + stage.clientWidth &&
          cell.y >= view.top && cell.y <= view.top + stage.clientHeight &&
          cell.x >= 0 && cell.y >= 0;
      }, row, column);
      assert.ok(await reach(1, 1), 'the top left cell in view at first');
      assert.ok(await reach(1, 3), 'the menu bar in view at first');
      await page.evaluate(() => {
        const stage = document.getElementById('stage');
        stage.scrollTo(stage.scrollWidth, stage.scrollHeight);
      });
      assert.ok(await reach(25, 80), 'the bottom right cell in view, scrolled');
      await page.evaluate(() => document.getElementById('stage').scrollTo(0, 0));
      await tapCell(page, 1, 5, { mouse: true });
      await settled(page);
      await site.expectScreen(page, ['alt+l'], 'the menu bar clicked');
    });
  });
}
