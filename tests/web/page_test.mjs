// The page in headless Chromium: whole dialogues typed into its terminal
// key by key, the screen and the exit status compared with what the
// program must give.  Every reference run of tests/fixtures/runs.tsv, a
// fault of each kind, the line editing, and the key wait's statuses.
//
//   node tests/web/page_test.mjs build-web/7-3.html [--screenshot doc/web.png]
//
// Chromium is $CHROMIUM when set, else the first of chromium,
// chromium-browser and google-chrome on PATH.  The screenshot, when asked
// for, is of the page after the first whole run.
import puppeteer from 'puppeteer-core';

import { accessSync, constants, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const started = Date.now();
const here = dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const shotAt = args.indexOf('--screenshot');
const screenshot = shotAt >= 0 ? resolve(args.splice(shotAt, 2)[1]) : null;
if (args.length !== 1) {
  console.error('usage: node page_test.mjs PAGE.html [--screenshot FILE.png]');
  process.exit(2);
}
const pageUrl = pathToFileURL(resolve(args[0])).href;

const PROMPT_COUNT = ' Введите начальное число разбиений n';
const PROMPT_PRECISION = ' Введите точность ';

// The screen as a person reads it: the terminal's rows, each row that the
// terminal wrapped joined to the one before, the empty rows at the end left
// out.  Blanks that were written stay; the cells never written do not.
function screenText() {
  const buffer = window.term.buffer.active;
  const lines = [];
  for (let y = 0; y < buffer.length; ++y) {
    const row = buffer.getLine(y);
    const text = row.translateToString(true);
    if (row.isWrapped && lines.length > 0) lines[lines.length - 1] += text;
    else lines.push(text);
  }
  return lines.join('\n').replace(/\n+$/, '');
}

// The screen of a whole run: the prompts with the lines typed in answer as
// the program echoes them (the second prompt comes after the first line,
// whether or not that line held both numbers), then the answer or the
// fault report.
function expectedScreen(shown, result) {
  const lines = ['', PROMPT_COUNT, shown[0], '', PROMPT_PRECISION, ...shown.slice(1)];
  if (result.fault) lines.push(`Floating point error: ${result.fault}.`, 'Abnormal program termination');
  else lines.push('', ` Ответ: i=${result.answer} `);
  return lines.join('\n');
}

// Keys: a string is typed character by character; {press} is a named key,
// with the Control key held when ctrl is set.
const ENTER = { press: 'Enter' };
const BACKSPACE = { press: 'Backspace' };

// tests/fixtures/runs.tsv: standard input (C escapes), the pass counts, and
// the answer or "fault: <text>".  Each input line is typed and ended by
// Enter, and the key that ends a run with an answer is Enter.
function referenceRuns() {
  const table = readFileSync(join(here, '..', 'fixtures', 'runs.tsv'), 'utf8');
  const runs = [];
  for (const row of table.split('\n')) {
    if (row === '' || row.startsWith('#')) continue;
    const [input, , written] = row.split('\t');
    const text = input.replace(/\\(.)/g, (_, c) => ({ n: '\n', t: '\t', r: '\r', '\\': '\\' })[c]);
    const shown = text.split('\n').slice(0, -1);
    const fault = written.startsWith('fault: ') ? written.slice('fault: '.length) : null;
    runs.push({
      name: `reference run ${JSON.stringify(input)}`,
      keys: shown.flatMap((line) => [line, ENTER]).concat(fault ? [] : [ENTER]),
      shown,
      result: fault ? { fault } : { answer: written },
      status: fault ? 3 : 13,
    });
  }
  if (runs.length < 10) throw new Error(`runs.tsv gave only ${runs.length} runs`);
  return runs;
}

// Dialogues of the page's own console: its line editing and faults.
const dialogues = [
  {
    // More is taken back than typed again, so an echo that did not erase
    // would show; a Backspace on an empty line does nothing.
    name: 'Backspace takes back the last character typed',
    keys: ['125', BACKSPACE, BACKSPACE, BACKSPACE, BACKSPACE, '10', ENTER, '0.0xy', BACKSPACE, BACKSPACE, '1', ENTER, ENTER],
    // The cells taken back keep the blanks that erased them.
    shown: ['10 ', '0.01 '],
    result: { answer: '5.420931' },
    status: 13,
  },
  {
    // The Cyrillic letter goes to the program as its code page 866 byte,
    // which no number begins with, and is echoed as itself.
    name: 'a precision that is not a number (Cyrillic): Domain',
    keys: ['10 ж', ENTER],
    shown: ['10 ж'],
    result: { fault: 'Domain' },
    status: 3,
  },
  {
    // The line holds 127 characters; the ones past them are refused.  The
    // count's low 16 bits are -1, and a negative count sums nothing.
    name: 'a line of 127 characters at most',
    keys: ['1'.repeat(130), ENTER, '0.01', ENTER, ENTER],
    shown: ['1'.repeat(127), '0.01'],
    result: { answer: '0.000000' },
    status: 13,
  },
];

// The key wait: one key pressed once the answer is on the screen.
const keyStatuses = [
  ['a Cyrillic letter: its code page 866 code', 'ж', 166],
  ['an ASCII letter: its code', 'q', 113],
  ['Enter', ENTER, 13],
  ['Esc', { press: 'Escape' }, 27],
  ['Backspace', BACKSPACE, 127],
  ['an arrow: an extended key', { press: 'ArrowUp' }, 0],
  ['F1: an extended key', { press: 'F1' }, 0],
  ['Ctrl-C', { press: 'c', ctrl: true }, 3],
].map(([name, key, status]) => ({
  name: `key wait: ${name} gives ${status}`,
  keys: ['10 0.01', ENTER],
  shown: ['10 0.01'],
  result: { answer: '5.420931' },
  afterAnswer: key,
  status,
}));

const cases = [
  ...referenceRuns(),
  ...dialogues,
  ...keyStatuses,
  {
    // Ctrl-C while a line is typed ends the run, as every abnormal end, with 3.
    name: 'Ctrl-C in a line ends the run with 3',
    keys: ['12', { press: 'c', ctrl: true }],
    screen: ['', PROMPT_COUNT, '12^C'].join('\n'),
    status: 3,
  },
];

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const candidate = join(dir, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  throw new Error('no Chromium: install chromium or set CHROMIUM');
}

async function pressKeys(page, keys) {
  for (const key of keys) {
    if (typeof key === 'string') {
      for (const c of key) await page.keyboard.type(c);
    } else if (key.ctrl) {
      await page.keyboard.down('Control');
      await page.keyboard.press(key.press);
      await page.keyboard.up('Control');
    } else {
      await page.keyboard.press(key.press);
    }
  }
}

// Waits until the terminal has shown everything written to it so far.
async function settledScreen(page) {
  await page.evaluate(() => new Promise((done) => window.term.write('', done)));
  return page.evaluate(screenText);
}

async function runCase(page, test, first) {
  if (!first) await page.click('#again');
  await page.waitForFunction(
    (prompt) => window.exitStatus === null && window.screenText().includes(prompt), {}, PROMPT_COUNT);
  await pressKeys(page, test.keys);
  if (test.afterAnswer) {
    await page.waitForFunction(() => window.screenText().includes(' Ответ: i='));
    await pressKeys(page, [test.afterAnswer]);
  }
  await page.waitForFunction(() => window.exitStatus !== null);
  const problems = [];
  const status = await page.evaluate(() => window.exitStatus);
  if (status !== test.status) problems.push(`exit status ${status}, expected ${test.status}`);
  const screen = await settledScreen(page);
  const expected = test.screen ?? expectedScreen(test.shown, test.result);
  if (screen !== expected) problems.push(`screen:\n${screen}\nexpected:\n${expected}`);
  const shown = await page.$eval('#status', (e) => e.textContent);
  if (shown !== `Exit status: ${test.status}`) problems.push(`under the terminal: "${shown}"`);
  return problems;
}

const profile = mkdtempSync(join(tmpdir(), 'page-test-'));
const browser = await puppeteer.launch({
  executablePath: findChromium(),
  ignoreDefaultArgs: true,
  args: [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
    ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
    'about:blank',
  ],
});

let passed = 0;
let failed = 0;
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 860, height: 560 });
  page.setDefaultTimeout(10000);
  const pageErrors = [];
  page.on('pageerror', (error) => pageErrors.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') pageErrors.push(`console error: ${message.text()}`);
  });
  // The page is the one file: it loads nothing else (the WebAssembly
  // inside it comes as a data: URL).
  page.on('request', (request) => {
    const url = request.url();
    if (url !== pageUrl && !url.startsWith('data:')) pageErrors.push(`the page loads ${url}`);
  });
  await page.goto(pageUrl);
  await page.evaluate(`window.screenText = ${screenText.toString()}`);

  for (const [index, test] of cases.entries()) {
    let problems;
    try {
      problems = await runCase(page, test, index === 0);
    } catch (error) {
      problems = [String(error)];
    }
    problems.push(...pageErrors.splice(0));
    if (problems.length === 0) {
      ++passed;
      console.log(`ok ${index + 1} - ${test.name}`);
    } else {
      ++failed;
      console.log(`not ok ${index + 1} - ${test.name}\n  ${problems.join('\n').replaceAll('\n', '\n  ')}`);
    }
    if (index === 0 && screenshot) await page.screenshot({ path: screenshot });
  }
} finally {
  await browser.close();
  rmSync(profile, { recursive: true, force: true });
}

console.log(`page test: ${((Date.now() - started) / 1000).toFixed(1)} s`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
