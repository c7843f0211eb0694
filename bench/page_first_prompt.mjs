// The page's first prompt from a fresh load, in headless Chromium (or
// Firefox): each of RUNS loads is a new tab of the same browser that opens
// the page from file://, and the time is the page's own clock
// (performance.now(), from the start of its navigation) at the first frame
// whose terminal shows the prompt.  Prints the median, the lowest and the
// highest, and the page's size.  Given more pages (such as an older build
// as the anchor), it loads them in turn, so that each is measured beside
// the others on a machine as busy.
//
//   node bench/page_first_prompt.mjs PAGE.html [PAGE.html ...] [--browser chromium|firefox] [--runs N]
import { launchBrowser } from '../tests/web/browser.mjs';

import { mkdtempSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? args.splice(at, 2)[1] : fallback;
};
const browserName = option('--browser', 'chromium');
const runs = Number(option('--runs', '21'));
if (args.length < 1) {
  console.error('usage: node bench/page_first_prompt.mjs PAGE.html [PAGE.html ...] [--browser chromium|firefox] [--runs N]');
  process.exit(2);
}
const files = args.map((name) => resolve(name));
const profile = mkdtempSync(join(tmpdir(), 'first-prompt-'));
const browser = await launchBrowser(browserName === 'firefox', profile);
const times = files.map(() => []);
try {
  for (let k = 0; k < runs * files.length; ++k) {
    const file = files[k % files.length];
    const page = await browser.newPage();
    await page.setViewport({ width: 860, height: 560 });
    // Each frame looks for the prompt on the terminal, from the page's start.
    await page.evaluateOnNewDocument(() => {
      const look = () => {
        const line = window.term?.buffer.active.getLine(1)?.translateToString(true) ?? '';
        if (line.includes('Введите')) window.firstPrompt = performance.now();
        else requestAnimationFrame(look);
      };
      requestAnimationFrame(look);
    });
    await page.goto(pathToFileURL(file).href);
    await page.waitForFunction(() => window.firstPrompt !== undefined, { timeout: 20000 });
    times[k % files.length].push(await page.evaluate(() => window.firstPrompt));
    await page.close();
  }
} finally {
  await browser.close();
  rmSync(profile, { recursive: true, force: true });
}
files.forEach((file, k) => {
  const sorted = times[k].sort((a, b) => a - b);
  console.log(`${file}: first prompt (${browserName}, ${runs} fresh loads): median ${sorted[runs >> 1].toFixed(0)} ms, ` +
              `${sorted[0].toFixed(0)} to ${sorted[runs - 1].toFixed(0)} ms; the page ${(statSync(file).size / 1024).toFixed(0)} KB`);
});
