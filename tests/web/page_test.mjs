// The page in headless Chromium or Firefox: whole dialogues typed into its
// terminal key by key, the screen and the exit status compared with what
// the program must give.  Every reference run of tests/fixtures/runs.tsv, a
// fault of each kind, the line editing, and the key wait's statuses; the
// white space a line keeps, Backspace across a wrapped row, a held Enter at
// the end, a paste that holds the key; the dialogue's log and the status as
// a screen reader hears them (in Chromium the accessibility tree too); the
// keyboard alone, copy and paste, an input method's text; the layout on a
// wide screen and on phones 390 and 320 px wide with the on-screen keys
// tapped; both colour schemes and their contrasts; and (in Chromium) the
// memory of 200 runs.
//
//   node tests/web/page_test.mjs build-web/7-3.html [--browser chromium|firefox] [--screenshots DIR]
//
// The browser is Chromium or Firefox, found as tests/web/browser.mjs says.
// With --screenshots (in Chromium), the page after the first whole run is
// written to DIR as web.png in the dark scheme and web_light.png in the
// light one.
import { launchBrowser, testArguments } from './browser.mjs';

import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const started = Date.now();
const here = dirname(fileURLToPath(import.meta.url));
const { firefox, browserName, pageUrl, screenshots } = testArguments('page_test.mjs');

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

// Ends, by Ctrl-C, a run that a failed case before left going.
async function endLeftRun(page) {
  if (await page.evaluate(() => window.exitStatus === null)) {
    await page.evaluate(() => window.term.input('\x03', true));
    await page.waitForFunction(() => window.exitStatus !== null);
  }
}

// A new run, at its first prompt.
async function startRun(page) {
  await endLeftRun(page);
  await page.click('#again');
  await page.waitForFunction((prompt) => window.exitStatus === null && window.screenText().includes(prompt), {}, PROMPT_COUNT);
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

// The dialogue in the log that a screen reader reads (a live region, not
// shown), and the status in the live region under the terminal, with no
// setting changed: each line that the program writes, the prompts, the
// echo of a line typed, the answer and a fault report, reaches the log
// within half a second of the key that brought it, once, in its language;
// the status says each wait, the wait for a key also when the key is there
// already (the rest of a paste), and the exit status with what it means.
const PROMPT_LINES = [['ru', PROMPT_COUNT.trim()], ['ru', PROMPT_PRECISION.trim()]];
const liveRegionRuns = [
  {
    // The line is heard as the program took it, what Backspace took back
    // taken back.
    name: 'a key at the end',
    keys: ['125', BACKSPACE, BACKSPACE, '0 0.01', ENTER],
    afterAnswer: 'q',
    log: [PROMPT_LINES[0], ['ru', '10 0.01'], PROMPT_LINES[1], ['ru', 'Ответ: i=5.420931']],
    said: ['Running', 'Waiting for input', 'Running', 'Waiting for a key', 'Exit status: 113 (the code of the key pressed at the end).'],
  },
  {
    name: 'a fault',
    keys: ['10 ж', ENTER],
    log: [PROMPT_LINES[0], ['ru', '10 ж'], PROMPT_LINES[1], ['en', 'Floating point error: Domain.'], ['en', 'Abnormal program termination']],
    said: ['Running', 'Waiting for input', 'Running', 'Exit status: 3 (a floating-point fault ended the run; its report is in the terminal).'],
  },
  {
    name: 'Ctrl-C in a line',
    keys: ['1', { press: 'c', ctrl: true }],
    log: [PROMPT_LINES[0], ['ru', '1^C']],
    said: ['Running', 'Waiting for input', 'Exit status: 3 (Ctrl-C ended the run).'],
  },
  {
    // The key is the paste's last character: the program never waits for
    // it, yet the wait is said, and the status is the key's code.
    name: 'a paste that holds the key',
    paste: '10\n0.01\nq',
    log: [PROMPT_LINES[0], ['ru', '10'], PROMPT_LINES[1], ['ru', '0.01'], ['ru', 'Ответ: i=5.420931']],
    said: ['Running', 'Waiting for input', 'Running', 'Waiting for a key', 'Exit status: 113 (the code of the key pressed at the end).'],
  },
  {
    // What a paste holds past the line that faults is not what ended the run.
    name: 'a paste whose line faults, Ctrl-C after it',
    paste: '10 ж\n\x03',
    log: [PROMPT_LINES[0], ['ru', '10 ж'], PROMPT_LINES[1], ['en', 'Floating point error: Domain.'], ['en', 'Abnormal program termination']],
    said: ['Running', 'Waiting for input', 'Running', 'Exit status: 3 (a floating-point fault ended the run; its report is in the terminal).'],
  },
];

// Records what the status and the log say from now on: window.said, the
// status's texts in turn; window.heard, the log's lines as [lang, text]
// with the time each came; window.saidChanges, how often the status changed.
function listen() {
  window.said = [];
  window.heard = [];
  window.listeners?.forEach((l) => l.disconnect());
  const status = document.getElementById('said');
  const log = document.getElementById('dialogue');
  window.listeners = [
    new MutationObserver(() => window.said.push(status.textContent)),
    new MutationObserver((changes) => {
      for (const change of changes)
        for (const line of change.addedNodes) window.heard.push([line.lang, line.textContent, performance.now()]);
    }),
  ];
  window.listeners[0].observe(status, { subtree: true, childList: true, characterData: true });
  window.listeners[1].observe(log, { childList: true });
}

async function liveRegionCase(page) {
  const problems = [];
  const region = await page.$eval('#said', (e) => [e.getAttribute('aria-live'), e.getAttribute('role')]);
  if (region[0] !== 'polite' || region[1] !== 'status') problems.push(`the status is not a live region: ${region}`);
  const log = await page.$eval('#dialogue', (e) => [e.getAttribute('aria-live'), e.getAttribute('role')]);
  if (log[0] !== 'polite' || log[1] !== 'log') problems.push(`the dialogue is not a live region: ${log}`);
  const langs = await page.evaluate(() => [document.documentElement.lang, document.getElementById('terminal').lang]);
  if (langs[0] !== 'en' || langs[1] !== 'ru') problems.push(`languages: page ${langs[0]}, terminal ${langs[1]}`);
  const heading = await page.$eval('h1', (e) => e.textContent);
  if (!heading.includes('7-3')) problems.push(`heading: ${heading}`);
  for (const run of liveRegionRuns) {
    try {
      await endLeftRun(page);
      await page.evaluate(listen);
      await page.click('#again');
      // The first prompt is heard within half a second of the click.
      await page.waitForFunction(() => window.heard.length >= 1, { timeout: 500 });
      await page.waitForFunction(() => window.exitStatus === null && window.said.at(-1)?.startsWith('Waiting for input'));
      if (run.paste) {
        await page.evaluate((text) => window.term.paste(text), run.paste);
      } else {
        // The keys of a line change nothing in the status, which would be
        // read out at every key; only its end does.
        const before = await page.evaluate(() => window.said.length);
        await pressKeys(page, run.keys.slice(0, -1));
        await settledScreen(page);
        const changes = (await page.evaluate(() => window.said.length)) - before;
        if (changes !== 0) problems.push(`${run.name}: the status changed ${changes} times while a line was typed`);
        await pressKeys(page, run.keys.slice(-1));
      }
      // The line ended, the program's lines after it are heard within half a second.
      await page.waitForFunction((n) => window.heard.length >= n, { timeout: 500 }, run.log.length);
      if (run.afterAnswer) {
        await saidIs(page, 'Waiting for a key: press any key to end the program; its code is the exit status.');
        await pressKeys(page, [run.afterAnswer]);
      }
      await page.waitForFunction(() => window.exitStatus !== null);
      const [said, heard] = await page.evaluate(() => [window.said, window.heard]);
      const saidStarts = said.map((text) => run.said.find((s) => text.startsWith(s)) ?? text);
      const distinct = saidStarts.filter((s, k) => k === 0 || s !== saidStarts[k - 1]);
      if (JSON.stringify(distinct) !== JSON.stringify(run.said)) problems.push(`${run.name}: the status said ${JSON.stringify(said)}`);
      const lines = heard.map(([lang, text]) => [lang, text]);
      if (JSON.stringify(lines) !== JSON.stringify(run.log)) problems.push(`${run.name}: the log heard ${JSON.stringify(lines)}`);
    } catch (error) {
      const said = await page.$eval('#said', (e) => e.textContent);
      const heard = await page.evaluate(() => window.heard);
      problems.push(`${run.name}: ${error}; the status says "${said}", the log heard ${JSON.stringify(heard)}`);
    }
  }
  return problems;
}

async function saidIs(page, text) {
  await page.waitForFunction((t) => document.getElementById('said').textContent === t, {}, text);
}

// A line that is full refuses the next character with the bell, which the
// page shows by the terminal's frame.
async function bellCase(page) {
  await startRun(page);
  await pressKeys(page, ['1'.repeat(127)]);
  if (await page.$eval('#terminal', (e) => e.classList.contains('bell'))) return ['the bell shows before the line is full'];
  await pressKeys(page, ['1']);
  await page.waitForFunction(() => document.getElementById('terminal').classList.contains('bell'));
  await pressKeys(page, [ENTER, '1', ENTER, ENTER]);
  await page.waitForFunction(() => window.exitStatus !== null);
  return [];
}

// The accessibility tree as a screen reader reads it (Chromium's, through
// its DevTools protocol), with the answer on the screen and no setting
// changed: the dialogue's lines are in the log, in their language, and
// nothing else of the terminal is (its rows are drawn for the eye only).
async function accessibilityTreeCase(page) {
  const problems = [];
  await startRun(page);
  await pressKeys(page, ['10 0.01', ENTER]);
  await saidIs(page, 'Waiting for a key: press any key to end the program; its code is the exit status.');
  const tree = await page.accessibility.snapshot({ interestingOnly: false });
  const texts = (node, inside) => {
    const found = [];
    const here = inside || node.role === 'log';
    if (node.role === 'StaticText') found.push([here, node.name]);
    for (const child of node.children ?? []) found.push(...texts(child, here));
    return found;
  };
  const all = texts(tree, false);
  const logged = all.filter(([inside]) => inside).map(([, text]) => text);
  const expected = [PROMPT_COUNT.trim(), '10 0.01', PROMPT_PRECISION.trim(), 'Ответ: i=5.420931'];
  if (JSON.stringify(logged) !== JSON.stringify(expected)) problems.push(`the log's lines: ${JSON.stringify(logged)}`);
  const log = (function find(node) {
    if (node.role === 'log') return node;
    for (const child of node.children ?? []) {
      const found = find(child);
      if (found) return found;
    }
    return null;
  })(tree);
  if (log?.name !== "The program's dialogue") problems.push(`the log is named ${JSON.stringify(log?.name)}`);
  const outside = all.filter(([inside, text]) => !inside && /Ответ|5\.420931|10 0\.01/.test(text));
  if (outside.length > 0) problems.push(`the terminal outside the log: ${JSON.stringify(outside)}`);
  await pressKeys(page, [ENTER]);
  await page.waitForFunction(() => window.exitStatus !== null);

  // A paste that holds the key: the wait for it stays in the tree until the
  // tree has been read (here, by the test between the page's tasks), for a
  // screen reader to hear it before the exit status.
  await startRun(page);
  await page.evaluate(() => window.term.paste('10\n0.01\nq'));
  const statusText = (node) => (node.role === 'StaticText' ? node.name : '') + (node.children ?? []).map(statusText).join('');
  const said = [];
  for (let ended = false; !ended;) {
    ended = await page.evaluate(() => window.exitStatus !== null);
    const text = statusText(await page.accessibility.snapshot({ root: await page.$('#said'), interestingOnly: false }));
    if (said.at(-1) !== text) said.push(text);
  }
  const waited = said.findIndex((text) => text.startsWith('Waiting for a key'));
  if (waited < 0 || waited > said.indexOf('Exit status: 113 (the code of the key pressed at the end).'))
    problems.push(`the status in the tree: ${JSON.stringify(said)}`);
  return problems;
}

// The keyboard alone.  In a run Shift+Tab leaves the terminal backwards
// (the program never gets it, also at the key wait, where it would have
// been an escape sequence, status 0), and Shift+Tab goes on through every
// control and back into the terminal; once the run has ended, Tab goes on
// through every control too, the terminal included, and out of it again.
// Wherever the focus is, it is seen: an outline of 2 px at least (around
// the terminal when its input has the focus).
function focused() {
  const e = document.activeElement;
  const inTerminal = e?.classList.contains('xterm-helper-textarea');
  const shown = inTerminal ? document.getElementById('terminal') : e;
  const style = shown && getComputedStyle(shown);
  const visible = !!style && style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2 &&
    !/rgba\(.*, 0\)$/.test(style.outlineColor) && style.outlineColor !== 'transparent';
  const name = inTerminal ? 'terminal' : e === document.body ? 'body' : e.id || `${e.tagName} ${e.textContent.slice(0, 20)}`;
  return { name, visible, body: e === document.body, focused: document.hasFocus() };
}

async function shiftTab(page) {
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  return page.evaluate(focused);
}

// The controls met going round with key (Tab or Shift+Tab) from where the
// focus is until it is back there.  The body stands for the browser's own
// controls, between the page's last and its first; headless Firefox keeps
// the system's focus there once it has gone there, and its page draws no
// focus then, so what is seen is looked at only while the page has it.
async function goRound(page, key, problems) {
  const start = (await page.evaluate(focused)).name;
  const met = [];
  for (let k = 0; k < 40; ++k) {
    const now = key === 'Tab' ? (await page.keyboard.press('Tab'), await page.evaluate(focused)) : await shiftTab(page);
    if (!now.body && now.focused && !now.visible) problems.push(`the focus on ${now.name} is not seen`);
    if (now.name === start) return met;
    if (!now.body) met.push(now.name);
  }
  problems.push(`${key} from ${start} never came back to it: ${met.join(', ')}`);
  return met;
}

async function keyboardCase(page) {
  const problems = [];
  const seen = async (what) => {
    const now = await page.evaluate(focused);
    if (now.name !== what) problems.push(`the focus is on ${now.name}, not on ${what}`);
    else if (now.focused && !now.visible) problems.push(`the focus on ${what} is not seen`);
  };
  // A whole run, and after it Tab from the top of the page (which a click
  // gives the focus, on no control) through every control and out.
  await startRun(page);
  await seen('terminal');
  await pressKeys(page, ['10', TAB, '0.01', ENTER]);
  await page.waitForFunction(() => window.screenText().includes(' Ответ: i=5.420931 '));
  await pressKeys(page, ['q']);
  await page.waitForFunction(() => window.exitStatus === 113);
  await page.waitForFunction(() => document.activeElement === document.getElementById('again'));
  await seen('again');
  await page.click('h1');
  const forwards = await goRound(page, 'Tab', problems);
  for (const control of ['terminal', 'again'])
    if (!forwards.includes(control)) problems.push(`Tab after the run never reaches ${control}: ${forwards.join(', ')}`);

  // In a run, Shift+Tab from the terminal round the page and back.
  await startRun(page);
  await pressKeys(page, ['10']);
  const screen = await settledScreen(page);
  const backwards = await goRound(page, 'Shift+Tab', problems);
  for (const control of ['key-esc', 'key-ctrl-c', 'key-tab', 'key-up'])
    if (!backwards.includes(control)) problems.push(`Shift+Tab from the terminal never reaches ${control}: ${backwards.join(', ')}`);
  if ((await settledScreen(page)) !== screen) problems.push('Shift+Tab reached the program');
  await pressKeys(page, [' 0.01', ENTER]);
  await page.waitForFunction(() => window.screenText().includes(' Ответ: i=5.420931 '));
  const leaves = await shiftTab(page);
  if (leaves.name === 'terminal') problems.push('Shift+Tab at the key wait does not leave the terminal');
  await settledScreen(page);
  if ((await page.evaluate(() => window.exitStatus)) !== null) problems.push('Shift+Tab at the key wait ended the run');
  await page.click('#terminal');
  await pressKeys(page, ['q']);
  await page.waitForFunction(() => window.exitStatus === 113);
  return problems;
}

// Ctrl+C with text selected copies it, and the run goes on; Ctrl+V pastes
// it into the next run's line.  (Chromium's headless keyboard does what the
// keys do only when told which command they are; Firefox does it as keys.)
async function copyPasteCase(page, firefox) {
  const problems = [];
  const chord = async (code, command) => {
    await page.keyboard.down('Control');
    await page.keyboard.press(code, firefox ? {} : { commands: [command] });
    await page.keyboard.up('Control');
  };
  await startRun(page);
  await pressKeys(page, ['10 0.01', ENTER]);
  await page.waitForFunction(() => window.screenText().includes(' Ответ: i=5.420931 '));
  await page.evaluate(() => window.term.select(0, 2, 7));
  if ((await page.evaluate(() => window.term.getSelection())) !== '10 0.01') problems.push('the selection is not the line typed');
  await chord('KeyC', 'copy');
  await settledScreen(page);
  const status = await page.evaluate(() => window.exitStatus);
  if (status !== null) return [...problems, `Ctrl+C with text selected ended the run with ${status}`];
  await pressKeys(page, [ENTER]);
  await page.waitForFunction(() => window.exitStatus === 13);
  await startRun(page);
  await chord('KeyV', 'paste');
  await pressKeys(page, [ENTER]);
  try {
    await page.waitForFunction(() => window.screenText().includes(' Ответ: i=5.420931 '));
  } catch {
    return [...problems, `Ctrl+V did not paste the line copied:\n${await settledScreen(page)}`];
  }
  await pressKeys(page, [ENTER]);
  await page.waitForFunction(() => window.exitStatus !== null);
  return problems;
}

// Text that comes as an input method's (a phone keyboard's) input alone,
// without the keys' own events, and a line break that comes so: the line
// and its end reach the program.
async function inputEventsCase(page) {
  await startRun(page);
  await page.evaluate(() => document.execCommand('insertText', false, '10 0.01'));
  await page.evaluate(() => document.execCommand('insertLineBreak'));
  await page.waitForFunction(() => window.screenText().includes(' Ответ: i=5.420931 '));
  await page.evaluate(() => document.execCommand('insertParagraph'));
  await page.waitForFunction(() => window.exitStatus !== null);
  const status = await page.evaluate(() => window.exitStatus);
  return status === 13 ? [] : [`the line break at the key wait ended the run with ${status}`];
}

// The layout, once a run has ended: on a wide screen the terminal keeps its
// 80 columns; on a phone's (390 or 320 px, the page laid out at the
// screen's width) the font stays legible, 12 px at least with a character
// cell 7 px wide at least, and the rows hold as many columns as fit, 36 at
// least, with no sideways scroll of the page; the buttons are touch
// targets of 44 by 44 pixels at least.
async function layoutCase(page, width) {
  const problems = [];
  const layout = await page.evaluate(() => {
    const screen = document.querySelector('#terminal .xterm-screen').getBoundingClientRect();
    const buttons = Array.from(document.querySelectorAll('button'))
      .filter((b) => b.getClientRects().length > 0)
      .map((b) => {
        const r = b.getBoundingClientRect();
        return [b.textContent, r.width, r.height];
      });
    // The layout viewport's width, a scroll bar included (Firefox draws one
    // when the passes below the terminal make the page taller than the screen).
    return { width: window.innerWidth, fits: document.documentElement.clientWidth,
      scrolls: document.documentElement.scrollWidth, left: screen.left, right: screen.right,
      cols: window.term.cols, font: window.term.options.fontSize, cell: screen.width / window.term.cols, buttons };
  });
  if (layout.width !== width) problems.push(`the page is laid out ${layout.width} px wide`);
  if (width >= 800 && layout.cols !== 80) problems.push(`${layout.cols} columns`);
  const room = layout.fits - 20;
  if (layout.cols < Math.min(80, Math.floor(room / layout.cell))) problems.push(`${layout.cols} columns, where more fit`);
  if (layout.cols < 36) problems.push(`${layout.cols} columns`);
  if (layout.left < 0 || layout.right > layout.fits) problems.push(`the terminal spans ${layout.left} to ${layout.right} px`);
  if (layout.scrolls > layout.fits) problems.push(`the page scrolls sideways: ${layout.scrolls} px in ${layout.fits}`);
  if (layout.font < 12) problems.push(`font of ${layout.font} px`);
  if (layout.cell < 7) problems.push(`a character cell ${layout.cell} px wide`);
  console.log(`# ${width} px: ${layout.cols} columns, font ${layout.font} px, cell ${layout.cell.toFixed(2)} px`);
  if (width < 800) {
    for (const [name, w, h] of layout.buttons) if (w < 44 || h < 44) problems.push(`button ${name} is ${w}x${h} px`);
  }
  return problems;
}

// Both colour schemes: the page follows the reader's, declares it (so that
// the browser draws its own controls in it), and every text of the page
// and the terminal's has a contrast of 4.5:1 at least against its
// background; the two schemes look different.
function contrasts() {
  const channels = (colour) => colour.match(/[\d.]+/g).map(Number);
  const luminance = (colour) => {
    const [r, g, b] = channels(colour).slice(0, 3).map((v) => {
      const c = v / 255;
      return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const ratio = (a, b) => {
    const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p);
    return (x + 0.05) / (y + 0.05);
  };
  const opaque = (colour) => channels(colour).length < 4 || channels(colour)[3] === 1;
  const backgroundOf = (e) => {
    for (; e; e = e.parentElement) {
      const colour = getComputedStyle(e).backgroundColor;
      if (channels(colour).length >= 3 && (channels(colour).length < 4 || channels(colour)[3] > 0)) return colour;
    }
    return 'rgb(255, 255, 255)';
  };
  const found = [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const e = node.parentElement;
    if (!node.textContent.trim() || e.closest('script, .xterm, .unseen, #passes, button:disabled')) continue;
    if (e.getClientRects().length === 0) continue;
    const colour = getComputedStyle(e).color;
    const background = backgroundOf(e);
    found.push({ text: node.textContent.trim().slice(0, 30), ratio: ratio(colour, background), opaque: opaque(colour) && opaque(background) });
  }
  const rowsElement = document.querySelector('#terminal .xterm-rows');
  const viewport = backgroundOf(rowsElement);
  const rows = getComputedStyle(rowsElement).color;
  found.push({ text: 'the terminal', ratio: ratio(rows, viewport), opaque: opaque(rows) && opaque(viewport) });
  return {
    found,
    scheme: getComputedStyle(document.documentElement).colorScheme,
    page: getComputedStyle(document.body).backgroundColor,
    terminal: viewport,
  };
}

async function schemeCase(page, scheme, seen) {
  const problems = [];
  const got = await page.evaluate(contrasts);
  if (got.scheme !== scheme) problems.push(`the page declares the scheme "${got.scheme}"`);
  for (const { text, ratio, opaque } of got.found) {
    if (ratio < 4.5) problems.push(`"${text}": contrast ${ratio.toFixed(2)}:1`);
    if (!opaque) problems.push(`"${text}": a colour not opaque`);
  }
  for (const [other, colours] of seen)
    if (colours.page === got.page || colours.terminal === got.terminal) problems.push(`the ${scheme} scheme has the ${other} scheme's colours`);
  seen.set(scheme, got);
  console.log(`# ${scheme}: the lowest contrast ${Math.min(...got.found.map((f) => f.ratio)).toFixed(2)}:1`);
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
// Firefox in the light scheme, which its own browser for the dark one
// leaves as it is (see schemeCases).
const browser = await launchBrowser(firefox, profile, firefox ? 'light' : null);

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

// The page's own words in Russian or English.  What is shown in the
// language chosen: every text node and accessible name outside the
// terminal, the dialogue's log and the version, with the words of keys and
// file formats let through; the program's own English is lang="en".
function englishShown() {
  const allowed = new Set(['Enter', 'Tab', 'Shift', 'Ctrl', 'Esc', 'CSV', 'SVG']);
  const english = (text) => (text.match(/[A-Za-z]{3,}/g) ?? []).filter((word) => !allowed.has(word));
  const found = [];
  const outside = (e) => !e.closest('script, style, .xterm, #dialogue, #version, [lang="en"]');
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode())
    if (outside(node.parentElement) && english(node.textContent).length > 0) found.push(node.textContent.trim().slice(0, 60));
  for (const e of document.querySelectorAll('[aria-label]'))
    if ((outside(e) || e.classList.contains('xterm-helper-textarea')) && english(e.getAttribute('aria-label')).length > 0)
      found.push(`aria-label ${e.getAttribute('aria-label').slice(0, 60)}`);
  return found;
}

async function languageShown(page) {
  return page.evaluate(() => ({
    page: document.documentElement.lang,
    terminal: document.getElementById('terminal').lang,
    heading: document.querySelector('h1').textContent,
    switchTo: [document.getElementById('language').textContent, document.getElementById('language').lang],
    said: document.getElementById('said').textContent,
    passes: document.querySelector('#passes h2').textContent,
    log: Array.from(document.querySelectorAll('#dialogue p'), (p) => [p.lang, p.textContent]),
  }));
}

const RUSSIAN_HEADING = '7-3: интеграл по формуле правых прямоугольников';
const ENGLISH_HEADING = '7-3: an integral by the right-rectangle rule';

// The switch, in a run: the page's words change, the dialogue does not;
// the choice is remembered by the next page opened; before any choice the
// browser's first language decides (its own context, with nothing
// remembered).
async function languageCase(page) {
  try {
    return await switchedLanguages(page);
  } finally {
    // English again, remembered, for the cases after, whatever happened here.
    await page.evaluate(() => window.sevenThreeWords.choose('en'));
  }
}

async function switchedLanguages(page) {
  const problems = [];
  const expect = (what, got, wanted) => {
    if (JSON.stringify(got) !== JSON.stringify(wanted)) problems.push(`${what}: ${JSON.stringify(got)}, expected ${JSON.stringify(wanted)}`);
  };
  await startRun(page);
  await pressKeys(page, ['10 0.01', ENTER]);
  await saidIs(page, 'Waiting for a key: press any key to end the program; its code is the exit status.');
  const before = await languageShown(page);
  expect('in English', [before.page, before.terminal, before.heading, before.switchTo], ['en', 'ru', ENGLISH_HEADING, ['Русский', 'ru']]);
  await page.click('#language');
  const after = await languageShown(page);
  expect('in Russian', [after.page, after.terminal, after.heading, after.switchTo, after.passes],
    ['ru', 'ru', RUSSIAN_HEADING, ['English', 'en'], 'Проходы']);
  expect('the status in Russian', after.said,
    'Ожидается клавиша: нажмите любую клавишу, чтобы завершить программу; её код станет кодом завершения.');
  expect('the dialogue', after.log, before.log);
  const english = await page.evaluate(englishShown);
  if (english.length > 0) problems.push(`English shown in Russian: ${JSON.stringify(english)}`);
  await page.click('#terminal');
  await pressKeys(page, [ENTER]);
  await saidIs(page, 'Код завершения: 13 (код клавиши, нажатой в конце).');
  expect('the screen in Russian', await settledScreen(page), expectedScreen(['10 0.01'], { answer: '5.420931' }));
  // Counts that wrap, and a fault after two passes, whose report stays the program's English.
  await startRun(page);
  await pressKeys(page, ['-16384 -1', ENTER]);
  await page.waitForFunction(() => window.exitStatus !== null);
  await saidIs(page, 'Код завершения: 3 (работу прервала ошибка вычислений с плавающей точкой; сообщение о ней — в терминале).');
  await page.waitForFunction(() => document.querySelector('#passes-end [lang="en"]')?.textContent === 'Floating point error: Divide by 0.');
  const faulted = await page.evaluate(englishShown);
  if (faulted.length > 0) problems.push(`English shown in Russian after a fault: ${JSON.stringify(faulted)}`);

  // Remembered by the next page, and switched back.
  const next = await openPage({ width: 860, height: 560 });
  expect('the next page', (await languageShown(next)).page, 'ru');
  await next.click('#language');
  expect('switched back', [(await languageShown(next)).page, (await languageShown(next)).heading], ['en', ENGLISH_HEADING]);
  await next.close();
  const third = await openPage({ width: 860, height: 560 });
  expect('the page after', (await languageShown(third)).page, 'en');
  await third.close();

  // The browser's first language, nothing remembered.
  for (const [languages, wanted] of [[['ru-RU', 'en-US'], 'ru'], [['en-GB', 'ru'], 'en'], [['ru'], 'ru']]) {
    const context = await browser.createBrowserContext();
    try {
      const fresh = await openPage({ width: 860, height: 560 }, context, languages);
      const shown = await languageShown(fresh);
      expect(`navigator.languages ${languages}`, [shown.page, shown.heading], [wanted, wanted === 'ru' ? RUSSIAN_HEADING : ENGLISH_HEADING]);
      if (wanted === 'ru') {
        const english = await fresh.evaluate(englishShown);
        if (english.length > 0) problems.push(`English shown in Russian at the start: ${JSON.stringify(english)}`);
      }
    } finally {
      await context.close();
    }
  }
  return problems;
}

// A page of the browser, watched for errors and for anything it loads.
async function openPage(viewport, on = browser, languages = null) {
  const page = await on.newPage();
  await page.setViewport(viewport);
  // The browser's languages, as the page reads them.
  if (languages) await page.evaluateOnNewDocument((l) => Object.defineProperty(navigator, 'languages', { get: () => l }), languages);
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
  await page.waitForFunction((prompt) => window.screenText().includes(prompt), {}, PROMPT_COUNT);
  return page;
}

// The colour schemes, each with a whole run: Chromium's page is told the
// scheme; Firefox takes it at its start, so the dark one has a browser of
// its own.
async function schemeCases() {
  const seen = new Map();
  for (const scheme of ['dark', 'light']) {
    const ownProfile = firefox && scheme === 'dark' ? mkdtempSync(join(tmpdir(), 'page-test-')) : null;
    const own = ownProfile ? await launchBrowser(true, ownProfile, scheme) : null;
    try {
      const page = await openPage({ width: 860, height: 560 }, own ?? browser);
      if (!firefox) await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
      report(`the ${scheme} scheme: the page and the terminal follow it, every text legible`,
        await attempt(async () => [...(await runCase(page, cases[0], true)), ...(await schemeCase(page, scheme, seen))]));
      await page.close();
    } finally {
      if (own) {
        await own.close();
        rmSync(ownProfile, { recursive: true, force: true });
      }
    }
  }
}

// The page after the first whole run, in each scheme.
async function takeScreenshots(page) {
  for (const [scheme, name] of [['dark', 'web.png'], ['light', 'web_light.png']]) {
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
    await settledScreen(page);
    await page.screenshot({ path: join(screenshots, name), fullPage: true });
  }
  await page.emulateMediaFeatures([]);
}

try {
  console.log(`# ${await browser.version()}`);
  const page = await openPage({ width: 860, height: 560 });
  for (const [index, test] of cases.entries()) {
    report(test.name, await attempt(() => runCase(page, test, index === 0)));
    if (index === 0 && screenshots && !firefox) await takeScreenshots(page);
  }
  // Before Chromium's accessibility tree is asked for, which keeps the
  // renderer building it from then on.
  if (!firefox) report(`${MEMORY_RUNS} runs again keep the memory bounded`, await attempt(() => memoryCase(page, browser)));
  report('the dialogue\'s log and the status say each line, each wait and the status', await attempt(() => liveRegionCase(page)));
  if (!firefox) report('the accessibility tree holds the dialogue, in the log only', await attempt(() => accessibilityTreeCase(page)));
  report('a full line shows the bell', await attempt(() => bellCase(page)));
  report('the keyboard alone: Shift+Tab leaves the terminal, every control is reached, the focus is seen', await attempt(() => keyboardCase(page)));
  report('Ctrl+C copies the text selected and Ctrl+V pastes it', await attempt(() => copyPasteCase(page, firefox)));
  report("an input method's text and line breaks reach the program", await attempt(() => inputEventsCase(page)));
  report('a wide screen keeps the 80 columns', await attempt(() => layoutCase(page, 860)));
  report('the page in Russian or English, remembered, from the browser\'s language', await attempt(() => languageCase(page)));
  await page.close();
  await schemeCases();

  const phone = await openPage({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });
  for (const [index, test] of phoneCases.entries()) {
    report(test.name, await attempt(() => runCase(phone, test, index === 0, true)));
    if (index === 0) report('phone: the layout fits a 390 px screen', await attempt(() => layoutCase(phone, 390)));
  }
  await phone.setViewport({ width: 320, height: 640, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
  report('phone: a whole run on a 320 px screen', await attempt(() => runCase(phone, cases[0], false, true)));
  report('phone: the layout fits a 320 px screen', await attempt(() => layoutCase(phone, 320)));
} finally {
  await browser.close();
  rmSync(profile, { recursive: true, force: true });
}

console.log(`page test (${browserName}): ${((Date.now() - started) / 1000).toFixed(1)} s`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
