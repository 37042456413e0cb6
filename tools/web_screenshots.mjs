// The README's screenshots of the browser edition on a phone: the site as make web built it
// (build-web/, or the folder given) in the system's headless Chromium with a phone's screen
// and touch, Length's Inch converted by taps and the on-screen keyboard's text, upright and
// turned, written to docs/screenshots/ as PNG.
//
//   node tools/web_screenshots.mjs [SITE_DIR]

import { writeFileSync } from 'node:fs';
import path from 'node:path';

import {
  insertText, launchChromium, openSite, settled, startServer, tapCell,
} from '../tests/web/browser_lib.mjs';

const siteDir = process.argv[2] || 'build-web';
const OUT = 'docs/screenshots';
// A phone of 390x844 CSS pixels, at two device pixels to each to keep the files small.
const SHOTS = [
  { file: 'phone-portrait.png', viewport: { width: 390, height: 844 } },
  { file: 'phone-landscape.png', viewport: { width: 844, height: 390 } },
];

const server = await startServer(siteDir);
const browser = await launchChromium();
try {
  for (const { file, viewport } of SHOTS) {
    const { page, errors } = await openSite(browser, server.url,
      { ...viewport, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
    await tapCell(page, 1, 5); // Length
    await tapCell(page, 8, 7); // Inch
    await insertText(page, '12\n');
    await settled(page);
    // The field's input keeps the focus, as it would with a phone's keyboard up; the ring
    // of the screen's focus would not show then either.
    writeFileSync(path.join(OUT, file), await page.screenshot({ type: 'png' }));
    if (errors.length > 0) {
      throw new Error(errors.join('\n'));
    }
    await page.close();
    console.log(path.join(OUT, file));
  }
} finally {
  await browser.close();
  server.stop();
}
