// The page in headless Chromium or Firefox: whole dialogues typed into its
// terminal key by key, the screen and the exit status compared with what
// the program must give.  Every reference run of tests/fixtures/runs.tsv, a
// fault of each kind, the line editing, and the key wait's statuses; the
// white space a line keeps, Backspace across a wrapped row, a held Enter at
// the end; the status in the live region and the screen reader mode; a
// phone-sized screen with its on-screen keys; and (in Chromium) the memory
// of 200 runs.
//
//   node tests/web/page_test.mjs build-web/7-3.html [--browser firefox] [--screenshot doc/web.png]
//
// Chromium is $CHROMIUM when set, else the first of chromium,
// chromium-browser and google-chrome on PATH; Firefox, driven over WebDriver
// BiDi, is $FIREFOX, else firefox-esr or firefox on PATH.  The screenshot,
// when asked for, is of the page after the first whole run.
import { launchBrowser } from './browser.mjs';

import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const started = Date.now();
const here = dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const shotAt = args.indexOf('--screenshot');
const screenshot = shotAt >= 0 ? resolve(args.splice(shotAt, 2)[1]) : null;
const browserAt = args.indexOf('--browser');
const browserName = browserAt >= 0 ? args.splice(browserAt, 2)[1] : 'chromium';
if (args.length !== 1 || !['chromium', 'firefox'].includes(browserName)) {
  console.error('usage: node page_test.mjs PAGE.html [--browser chromium|firefox] [--screenshot FILE.png]');
  process.exit(2);
}
const firefox = browserName === 'firefox';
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
const TAB = { press: 'Tab' };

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

// The white space that the scanner skips reaches the program as part of
// the line, echoed as a terminal echoes it: Tab as blanks to the next tab
// stop, vertical tab (Ctrl-K) and form feed (Ctrl-L) as ^K and ^L.  Were
// they dropped, the program would read 100 and .01.
const whiteSpace = [
  {
    name: 'Tab between the numbers reaches the program',
    keys: ['10', TAB, '0.01', ENTER, ENTER],
    shown: ['10      0.01'],
    result: { answer: '5.420931' },
    status: 13,
  },
  {
    name: 'vertical tab and form feed between and after the numbers',
    keys: ['10', { press: 'k', ctrl: true }, '0.01', { press: 'l', ctrl: true }, ENTER, ENTER],
    shown: ['10^K0.01^L'],
    result: { answer: '5.420931' },
    status: 13,
  },
  {
    // Backspace takes back all the blanks of a Tab, and the blank typed
    // after it then stands where the Tab began.
    name: 'Backspace takes back a Tab whole',
    keys: ['10', TAB, BACKSPACE, ' 0.01', ENTER, ENTER],
    shown: ['10 0.01 '],
    result: { answer: '5.420931' },
    status: 13,
  },
];

// Backspace across the boundary of a row that the line wrapped to: what is
// taken back is erased on the screen too.  The row emptied is no longer the
// line's continuation, and the Enter's line feed goes on from it.  Ones
// enough make the count's low 16 bits -1 (a count that sums nothing).
const wrappedRows = [
  ['85 ones less 10', 85, 10, ['1'.repeat(75) + ' '.repeat(5), ' '.repeat(5)]],
  ['80 ones less 1', 80, 1, ['1'.repeat(79) + ' ', '']],
].map(([name, typed, erased, rows]) => ({
  name: `Backspace across a wrapped row: ${name}`,
  keys: ['1'.repeat(typed), ...Array(erased).fill(BACKSPACE), ENTER, '0.01', ENTER, ENTER],
  screen: ['', PROMPT_COUNT, ...rows, PROMPT_PRECISION, '0.01', '', ' Ответ: i=0.000000 '].join('\n'),
  status: 13,
}));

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
  ...whiteSpace,
  ...wrappedRows,
  {
    // The Enter that ends the program, held: its repeats must not press
    // "Run again", which takes the focus only once the key is up.
    name: 'a held Enter at the key wait keeps the answer and the status',
    keys: ['10 0.01', ENTER],
    shown: ['10 0.01'],
    result: { answer: '5.420931' },
    held: 'Enter',
    status: 13,
  },
];

// On a phone-sized screen: the terminal's 80 columns fit the width, and the
// keys a phone keyboard lacks, tapped on the screen, reach the program as
// the keys themselves; "Run again" is tapped.
const tap = (key) => ({ tap: `#key-${key}` });
const phoneCases = [
  {
    name: 'phone: Tab and Esc tapped',
    keys: ['10', tap('tab'), '0.01', ENTER],
    shown: ['10      0.01'],
    result: { answer: '5.420931' },
    afterAnswer: tap('esc'),
    status: 27,
  },
  {
    name: 'phone: the arrow tapped at the key wait',
    keys: ['10 0.01', ENTER],
    shown: ['10 0.01'],
    result: { answer: '5.420931' },
    afterAnswer: tap('up'),
    status: 0,
  },
  {
    name: 'phone: Ctrl-C tapped in a line',
    keys: ['12', tap('ctrl-c')],
    screen: ['', PROMPT_COUNT, '12^C'].join('\n'),
    status: 3,
  },
];

async function pressKeys(page, keys) {
  for (const key of keys) {
    if (key.tap) {
      await page.tap(key.tap);
    } else if (typeof key === 'string') {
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

async function runCase(page, test, first, touch = false) {
  if (!first) await (touch ? page.tap('#again') : page.click('#again'));
  await page.waitForFunction(
    (prompt) => window.exitStatus === null && window.screenText().includes(prompt), {}, PROMPT_COUNT);
  await pressKeys(page, test.keys);
  if (test.afterAnswer) {
    await page.waitForFunction(() => window.screenText().includes(' Ответ: i='));
    await pressKeys(page, [test.afterAnswer]);
  }
  if (test.held) {
    await page.waitForFunction(() => window.screenText().includes(' Ответ: i='));
    await page.keyboard.down(test.held);
    await page.waitForFunction(() => window.exitStatus !== null);
    for (let k = 0; k < 3; ++k) await page.keyboard.down(test.held);  // the key's repeats
    await page.keyboard.up(test.held);
    await page.waitForFunction(() => document.activeElement === document.getElementById('again'));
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

// What the live region under the terminal says, and the screen reader
// mode's accessibility tree: in each run the wait for input, the wait for
// a key, then the exit status with what it means.
const liveRegionRuns = [
  {
    name: 'a key at the end',
    keys: ['10 0.01', ENTER],
    afterAnswer: 'q',
    said: 'Exit status: 113 (the code of the key pressed at the end).',
  },
  {
    name: 'a fault',
    keys: ['0 1', ENTER],
    said: 'Exit status: 3 (a floating-point fault ended the run; its report is in the terminal).',
  },
  {
    name: 'Ctrl-C in a line',
    keys: ['1', { press: 'c', ctrl: true }],
    said: 'Exit status: 3 (Ctrl-C ended the run).',
  },
];

async function saidIs(page, text) {
  await page.waitForFunction((t) => document.getElementById('said').textContent === t, {}, text);
}

async function liveRegionCase(page) {
  const problems = [];
  const region = await page.$eval('#said', (e) => [e.getAttribute('aria-live'), e.getAttribute('role')]);
  if (region[0] !== 'polite' || region[1] !== 'status') problems.push(`the status is not a live region: ${region}`);
  const langs = await page.evaluate(() => [document.documentElement.lang, document.getElementById('terminal').lang]);
  if (langs[0] !== 'en' || langs[1] !== 'ru') problems.push(`languages: page ${langs[0]}, terminal ${langs[1]}`);
  const heading = await page.$eval('h1', (e) => e.textContent);
  if (!heading.includes('7-3')) problems.push(`heading: ${heading}`);
  await page.click('#reader');
  for (const run of liveRegionRuns) {
    try {
      await page.click('#again');
      await saidIs(page, 'Waiting for input: type the number asked for and press Enter.');
      // The prompt is in the accessibility tree that the screen reader mode keeps.
      await page.waitForFunction(
        (p) => document.querySelector('.xterm-accessibility-tree')?.textContent.includes(p.trim()), {}, PROMPT_COUNT);
      // The keys of a line change nothing in the live region, which would
      // be read out at every key; only its end does.
      await page.evaluate(() => {
        window.saidChanges = 0;
        window.saidObserver?.disconnect();
        window.saidObserver = new MutationObserver(() => ++window.saidChanges);
        window.saidObserver.observe(document.getElementById('said'), { subtree: true, childList: true, characterData: true });
      });
      await pressKeys(page, run.keys.slice(0, -1));
      await settledScreen(page);
      const changes = await page.evaluate(() => window.saidChanges);
      if (changes !== 0) problems.push(`${run.name}: the live region changed ${changes} times while a line was typed`);
      await pressKeys(page, run.keys.slice(-1));
      if (run.afterAnswer) {
        await saidIs(page, 'Waiting for a key: press any key to end the program; its code is the exit status.');
        await page.waitForFunction(
          () => document.querySelector('.xterm-accessibility-tree').textContent.includes('Ответ: i=5.420931'));
        await pressKeys(page, [run.afterAnswer]);
      }
      await saidIs(page, run.said);
    } catch (error) {
      const said = await page.$eval('#said', (e) => e.textContent);
      problems.push(`${run.name}: ${error}; the live region says "${said}"`);
    }
  }
  await page.click('#reader');
  return problems;
}

// A line that is full refuses the next character with the bell, which the
// page shows by the terminal's frame.
async function bellCase(page) {
  await page.click('#again');
  await page.waitForFunction(() => window.screenText().includes(' Введите начальное'));
  await pressKeys(page, ['1'.repeat(127)]);
  if (await page.$eval('#terminal', (e) => e.classList.contains('bell'))) return ['the bell shows before the line is full'];
  await pressKeys(page, ['1']);
  await page.waitForFunction(() => document.getElementById('terminal').classList.contains('bell'));
  await pressKeys(page, [ENTER, '1', ENTER, ENTER]);
  await page.waitForFunction(() => window.exitStatus !== null);
  return [];
}

// The layout on a phone-sized screen, once a run has ended: the viewport is
// the screen's width, the 80 columns fit it with a legible font, and the
// buttons are touch targets of 44 by 44 pixels at least.
async function phoneLayout(page) {
  const problems = [];
  const layout = await page.evaluate(() => {
    const screen = document.querySelector('#terminal .xterm-screen').getBoundingClientRect();
    const buttons = Array.from(document.querySelectorAll('button')).map((b) => {
      const r = b.getBoundingClientRect();
      return [b.textContent, r.width, r.height];
    });
    // The layout viewport's width, a scroll bar included (Firefox draws one
    // when the passes below the terminal make the page taller than the screen).
    return { width: window.innerWidth, fits: document.documentElement.clientWidth, left: screen.left, right: screen.right,
      cols: window.term.cols, font: window.term.options.fontSize, buttons };
  });
  if (layout.width !== 390) problems.push(`the page is laid out ${layout.width} px wide`);
  if (layout.cols !== 80) problems.push(`${layout.cols} columns`);
  if (layout.left < 0 || layout.right > layout.fits || layout.right - layout.left < 340)
    problems.push(`the terminal spans ${layout.left} to ${layout.right} px`);
  if (layout.font < 7) problems.push(`font of ${layout.font} px`);
  console.log(`# phone: font ${layout.font} px, the terminal ${(layout.right - layout.left).toFixed(0)} px wide`);
  for (const [name, width, height] of layout.buttons)
    if (width < 44 || height < 44) problems.push(`button ${name} is ${width}x${height} px`);
  return problems;
}

// The resident memory of the browser's page processes (Linux), after a
// full garbage collection.
function descendants(root) {
  const parents = new Map();
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      parents.set(pid, stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
    } catch {
      // ended meanwhile
    }
  }
  const found = [String(root)];
  for (let k = 0; k < found.length; ++k)
    for (const [pid, parent] of parents) if (parent === found[k]) found.push(pid);
  return found;
}

async function rendererMemory(browser, cdp) {
  await cdp.send('HeapProfiler.collectGarbage');
  let total = 0;
  for (const pid of descendants(browser.process().pid)) {
    try {
      if (!readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer')) continue;
      total += Number(/VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))[1]) * 1024;
    } catch {
      // ended meanwhile
    }
  }
  return total;
}

// 200 whole runs, each ended and run again, in one script in the page: the
// renderer's memory grows by less than the bound.  Each run used to fetch
// the WebAssembly anew (a data: URL of 140 KB), which the browser's record
// of the page's network traffic (kept while a debugger such as this test is
// attached) held on to: about 150 KB a run, 30 MB in 200 runs.  The page
// now compiles the program once; the growth measured in 200 runs is between
// -8 and +2 MB, and the bound is 8 MB, a quarter of the old growth.
const MEMORY_RUNS = 200;
const MEMORY_BOUND = 8 * 1024 * 1024;

async function memoryCase(page, browser) {
  const cdp = await page.createCDPSession();
  const runs = (count) => page.evaluate(async (count) => {
    const settle = () => new Promise((done) => window.term.write('', done));
    const until = async (ready) => {
      while (!ready()) await new Promise((done) => setTimeout(done, 0)).then(settle);
    };
    for (let k = 0; k < count; ++k) {
      document.getElementById('again').click();
      await until(() => window.exitStatus === null && window.screenText().includes(' Введите начальное'));
      window.term.input('10 0.01\r', true);
      await until(() => window.screenText().includes(' Ответ: i=5.420931 '));
      window.term.input('\r', true);
      await until(() => window.exitStatus !== null);
      if (window.exitStatus !== 13) return `run ${k + 1} ended with ${window.exitStatus}`;
    }
    return null;
  }, count);
  const warmUp = await runs(20);
  const before = await rendererMemory(browser, cdp);
  const wrong = warmUp ?? (await runs(MEMORY_RUNS));
  const after = await rendererMemory(browser, cdp);
  await cdp.detach();
  const growth = after - before;
  console.log(`# ${MEMORY_RUNS} runs: the renderer grew by ${(growth / 1024).toFixed(0)} KB`);
  if (wrong) return [wrong];
  return growth < MEMORY_BOUND ? [] : [`${MEMORY_RUNS} runs grew the renderer by ${growth} bytes`];
}

const profile = mkdtempSync(join(tmpdir(), 'page-test-'));
const browser = await launchBrowser(firefox, profile);

let passed = 0;
let failed = 0;
let count = 0;
const pageErrors = [];

function report(name, problems) {
  problems.push(...pageErrors.splice(0));
  ++count;
  if (problems.length === 0) {
    ++passed;
    console.log(`ok ${count} - ${name}`);
  } else {
    ++failed;
    console.log(`not ok ${count} - ${name}\n  ${problems.join('\n').replaceAll('\n', '\n  ')}`);
  }
}

async function attempt(work) {
  try {
    return await work();
  } catch (error) {
    return [String(error)];
  }
}

// A page of the browser, watched for errors and for anything it loads.
async function openPage(viewport) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.setDefaultTimeout(10000);
  page.on('pageerror', (error) => pageErrors.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') pageErrors.push(`console error: ${message.text()}`);
  });
  // The page is the one file: it loads nothing else, not even a data: URL
  // (the WebAssembly is inside it, compiled once).
  page.on('request', (request) => {
    const url = request.url();
    if (url !== pageUrl) pageErrors.push(`the page loads ${url.slice(0, 100)}`);
  });
  await page.goto(pageUrl);
  await page.evaluate(`window.screenText = ${screenText.toString()}`);
  return page;
}

try {
  console.log(`# ${await browser.version()}`);
  const page = await openPage({ width: 860, height: 560 });
  for (const [index, test] of cases.entries()) {
    report(test.name, await attempt(() => runCase(page, test, index === 0)));
    if (index === 0 && screenshot) await page.screenshot({ path: screenshot, fullPage: true });
  }
  report('the live region says what the program waits for and what its status means', await attempt(() => liveRegionCase(page)));
  report('a full line shows the bell', await attempt(() => bellCase(page)));
  if (!firefox) report(`${MEMORY_RUNS} runs again keep the memory bounded`, await attempt(() => memoryCase(page, browser)));
  await page.close();

  const phone = await openPage({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });
  for (const [index, test] of phoneCases.entries()) {
    report(test.name, await attempt(() => runCase(phone, test, index === 0, true)));
    if (index === 0) report('phone: the layout fits a 390 px screen', await attempt(() => phoneLayout(phone)));
  }
} finally {
  await browser.close();
  rmSync(profile, { recursive: true, force: true });
}

console.log(`page test (${browserName}): ${((Date.now() - started) / 1000).toFixed(1)} s`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
