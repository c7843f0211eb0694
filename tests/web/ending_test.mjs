// How a run ends, in headless Chromium or Firefox, where no key is held at
// its end: a run ended by a paste or by an on-screen key leaves the focus
// on "Run again" at once (a key held at the end is the page's test's); a
// paste of the size the program takes a key press in, or more, is a line
// and the rest of it, and the run waits for its key after the answer.
//
//   node tests/web/ending_test.mjs build-web/7-3.html [--browser chromium|firefox]
import { ANSWER, pastedRun, runTest, same, startRun } from './harness.mjs';

// The most characters the program takes from one key press; a longer one
// comes to it in pieces of this size.
const KEY_PRESS_CHARS = 1024;

const focusOnAgain = (page) =>
  page.waitForFunction(() => document.activeElement === document.getElementById('again'), { timeout: 3000 })
    .then(() => null, async () => `the focus is on ${await page.evaluate(() => {
      const e = document.activeElement;
      return e?.classList.contains('xterm-helper-textarea') ? 'the terminal' : e?.id || e?.tagName;
    })}, not on "Run again"`);

// Types a line key by key and ends it with Enter.
async function typeLine(page, line) {
  for (const c of line) await page.keyboard.type(c);
  await page.keyboard.press('Enter');
}

const answered = (page) => page.waitForFunction((answer) => window.screenText().includes(answer), {}, ANSWER);

// Each way a run ends with no key held: the status, and the focus on "Run
// again" as soon as the run has ended.  The on-screen keys are clicked
// (mouse) or tapped (a phone's page).
const endings = [
  ['a paste that holds the key', 113, (page) => pastedRun(page, '10\n0.01')],
  ['a paste whose line faults', 3, (page) => pastedRun(page, '10 ж', true)],
  ['the on-screen Esc clicked at the key wait', 27, async (page) => {
    await startRun(page);
    await typeLine(page, '10 0.01');
    await answered(page);
    await page.click('#key-esc');
  }],
  ['the on-screen Ctrl-C clicked in a line', 3, async (page) => {
    await startRun(page);
    await page.keyboard.type('12');
    await page.waitForFunction(() => window.screenText().endsWith('12'));
    await page.click('#key-ctrl-c');
  }],
  ['the on-screen arrow tapped at the key wait on a phone', 0, async (page) => {
    await startRun(page);
    await page.evaluate(() => window.term.paste('10 0.01\n'));
    await answered(page);
    await page.tap('#key-up');
  }, { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 }],
];

// A paste of '10 0.01', blanks and the line's Enter, size characters in
// all: the line keeps its first 127 and refuses the others; the rest of
// the paste is the line's, so the run waits for its key after the answer.
const pasteSizes = [KEY_PRESS_CHARS - 1, KEY_PRESS_CHARS, KEY_PRESS_CHARS + 1, 2 * KEY_PRESS_CHARS];

await runTest('ending_test.mjs', async (test) => {
  const pages = new Map();
  const pageFor = async (viewport) => {
    const key = JSON.stringify(viewport ?? null);
    if (!pages.has(key)) pages.set(key, await test.openPage(viewport));
    // In front: a page behind another draws no frames, which the waits poll on.
    await pages.get(key).bringToFront();
    return pages.get(key);
  };

  for (const [name, status, end, viewport] of endings) {
    await test.check(`the focus on "Run again" after ${name}`, async (problems) => {
      const page = await pageFor(viewport);
      await end(page);
      await page.waitForFunction(() => window.exitStatus !== null);
      same(problems, 'exit status', await page.evaluate(() => window.exitStatus), status);
      const focus = await focusOnAgain(page);
      if (focus) problems.push(focus);
    });
  }

  for (const size of pasteSizes) {
    await test.check(`a paste of ${size} characters ending with the line's Enter waits for the key`, async (problems) => {
      const page = await pageFor();
      await startRun(page);
      const line = '10 0.01';
      const paste = line + ' '.repeat(size - line.length - 1) + '\n';
      await page.evaluate((text) => window.term.paste(text), paste);
      await answered(page);
      await page.waitForFunction(() => document.getElementById('status').textContent === 'Waiting for a key');
      await page.keyboard.press('q');
      await page.waitForFunction(() => window.exitStatus !== null);
      same(problems, 'exit status', await page.evaluate(() => window.exitStatus), 113);
      const screen = await page.evaluate(() => window.screenText());
      if (!screen.includes(`${ANSWER}5.420931`)) problems.push(`no answer:\n${screen}`);
    });
  }
});
