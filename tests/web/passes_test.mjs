// The passes beside the page's terminal, in headless Chromium or Firefox:
// after each reference run of tests/fixtures/runs.tsv the table holds one
// row per pass with the numbers that `7-3 --passes` writes (tests/fixtures/
// passes.tsv); the notes and the line under the table tell how the
// refinement ended, as soon as it has; the two pictures draw the pass
// picked and its four series, with legends, axis titles, names and
// captions that say what they show; the saved CSV and SVG files stand on
// their own; the table is a grid picked with the keyboard; every text is
// legible in the light and the dark scheme; a phone's width takes the
// table and the pictures without a sideways scroll.
//
//   node tests/web/passes_test.mjs build-web/7-3.html [--browser chromium|firefox] [--screenshots DIR]
//
// The browser is Chromium or Firefox, found as tests/web/browser.mjs says.
// With --screenshots, pictures of the table, of f with the rectangles and
// of the convergence, in the dark scheme, are written to DIR as passes_table.png,
// passes_rectangles.png and passes_convergence.png.
import { caseReport, launchBrowser, testArguments } from './browser.mjs';

import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const started = Date.now();
const here = dirname(fileURLToPath(import.meta.url));
const { firefox, pageUrl, screenshots: shots } = testArguments('passes_test.mjs');
const COLUMNS = ['n', 'sum', 'difference', 'error', 'method', 'rounding', 'order', 'predicted', 'extrapolated'];
const NOTE = COLUMNS.length;  // the index of a row's note

function unescape(input) {
  return input.replace(/\\(.)/g, (_, c) => ({ n: '\n', t: '\t', r: '\r', '\\': '\\' })[c]);
}

// The reference runs, each with the rows the command line writes for it.
function referenceRuns() {
  const expected = new Map();
  for (const line of readFileSync(join(here, '..', 'fixtures', 'passes.tsv'), 'utf8').split('\n')) {
    if (line === '' || line.startsWith('#')) continue;
    const [input, ...fields] = line.split('\t');
    if (!expected.has(input)) expected.set(input, []);
    expected.get(input).push(fields);
  }
  const runs = [];
  for (const row of readFileSync(join(here, '..', 'fixtures', 'runs.tsv'), 'utf8').split('\n')) {
    if (row === '' || row.startsWith('#')) continue;
    const [input, passes, written] = row.split('\t');
    runs.push({
      input,
      lines: unescape(input).split('\n').slice(0, -1),
      fault: written.startsWith('fault: ') ? written.slice('fault: '.length) : null,
      count: passes === '-' ? 0 : passes.split(',').length,
      rows: expected.get(input) ?? [],
    });
  }
  return runs;
}

const endText = (page) => page.$eval('#passes-end', (e) => e.textContent);

// One whole run: each line typed and ended by Enter, then, unless the run
// faults, Enter as the key that ends it.  Returns the line under the table
// as it was while the answer waited for the key (null for a fault).
async function run(page, lines, faults, first) {
  if (!first) await page.$eval('#again', (button) => button.click());
  await page.waitForFunction(() => window.exitStatus === null && window.term.buffer.active.getLine(1)?.translateToString(true).includes('n'));
  for (const line of lines) {
    await page.keyboard.type(line);
    await page.keyboard.press('Enter');
  }
  let whileAnswered = null;
  if (!faults) {
    await page.waitForFunction(() => {
      const b = window.term.buffer.active;
      for (let y = 0; y < b.length; ++y) if (b.getLine(y).translateToString(true).includes('i=')) return true;
      return false;
    });
    whileAnswered = await endText(page);
    await page.keyboard.press('Enter');
  }
  await page.waitForFunction(() => window.exitStatus !== null);
  await page.waitForFunction(() => document.getElementById('passes-end').textContent !== '' &&
                                   !document.getElementById('passes-end').textContent.startsWith('Running'));
  return whileAnswered;
}

const rows = (page) => page.evaluate(() => window.sevenThreePasses.passes());
// The rows as the command line writes its columns (tests/fixtures/passes.tsv):
// no error, the difference in 6 digits, a blank as "-".
const terminalRows = (page) => page.evaluate(() => window.sevenThreePasses.passes().map((r) =>
  [r[0], r[1], window.sevenThreePasses.formatG(Number(r[2]), 6), r[4], r[5], r[6] || '-', r[7] || '-', r[8] || '-']));
const count = (page, selector) => page.$$eval(selector, (found) => found.length);
const picture = (page, id) => page.$eval(id, (e) => e.innerHTML);
const texts = (page, selector) => page.$$eval(selector, (found) => found.map((e) => e.textContent));
const pickRow = (page, k) => page.click(`#passes-table tbody tr:nth-child(${k})`);

const cases = caseReport();
const check = cases.check;

function same(problems, what, got, expected) {
  if (JSON.stringify(got) !== JSON.stringify(expected)) problems.push(`${what}: ${JSON.stringify(got)}, expected ${JSON.stringify(expected)}`);
}

function includes(problems, what, text, part) {
  if (!text.includes(part)) problems.push(`${what}: ${JSON.stringify(text)} lacks ${JSON.stringify(part)}`);
}

// Run in the page: every text of the panel that is shown, HTML and SVG,
// whose contrast against what is behind it is below 4.5:1, as WCAG
// computes it from the relative luminances.
function lowContrast() {
  const parse = (colour) => {
    const p = colour.match(/rgba?\(([^)]*)\)/)[1].split(/[\s,/]+/).filter(Boolean).map(Number);
    return { rgb: p.slice(0, 3), alpha: p.length > 3 ? p[3] : 1 };
  };
  const luminance = (rgb) => rgb.map((v) => {
    const c = v / 255;
    return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  }).reduce((sum, c, k) => sum + c * [0.2126, 0.7152, 0.0722][k], 0);
  const ratio = (a, b) => {
    const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
    return (hi + 0.05) / (lo + 0.05);
  };
  const behind = (element) => {
    for (let e = element; e; e = e.parentElement) {
      const c = parse(getComputedStyle(e).backgroundColor);
      if (c.alpha > 0) return c.rgb;
    }
    return [255, 255, 255];
  };
  const shown = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
  const low = [];
  const judge = (what, colour, background) => {
    const r = ratio(parse(colour).rgb, background);
    if (r < 4.5) low.push(`${what}: ${r.toFixed(2)}:1`);
  };
  for (const e of document.querySelectorAll('#passes *')) {
    if (e.namespaceURI === 'http://www.w3.org/2000/svg' || !shown(e) || e.disabled) continue;
    const own = Array.from(e.childNodes).some((n) => n.nodeType === Node.TEXT_NODE && n.textContent.trim() !== '');
    if (own) judge(`${e.tagName} ${JSON.stringify(e.textContent.slice(0, 30))}`, getComputedStyle(e).color, behind(e));
    const before = getComputedStyle(e, '::before');
    if (before.content !== 'none' && before.content !== 'normal' && before.display !== 'none') {
      judge(`${e.tagName}::before ${before.content}`, before.color, behind(e));
    }
  }
  for (const svg of document.querySelectorAll('#passes svg')) {
    const background = parse(getComputedStyle(svg.querySelector('rect.background')).fill).rgb;
    for (const t of svg.querySelectorAll('text')) judge(`${svg.id} text ${JSON.stringify(t.textContent)}`, getComputedStyle(t).fill, background);
  }
  return low;
}

// Run in the page: what is wrong with the layout of the panel's texts and
// pictures at the page's width: a sideways scroll, a picture wider than
// the screen, text smaller than 10 px or outside its picture, tick labels
// that touch, rows lower than 24 px, notes cut off, a card's empty note.
function layoutProblems() {
  const problems = [];
  const width = document.documentElement.clientWidth;
  if (document.documentElement.scrollWidth > width) problems.push(`the page scrolls sideways: ${document.documentElement.scrollWidth} px in ${width}`);
  for (const svg of document.querySelectorAll('#passes svg')) {
    const box = svg.getBoundingClientRect();
    if (box.left < 0 || box.right > width) problems.push(`${svg.id} spans ${box.left} to ${box.right} px of ${width}`);
    const labels = [];
    for (const t of svg.querySelectorAll('text')) {
      const r = t.getBoundingClientRect();
      if (r.height < 10) problems.push(`${svg.id}: ${JSON.stringify(t.textContent)} ${r.height} px high`);
      if (r.left < box.left - 0.5 || r.right > box.right + 0.5 || r.top < box.top - 0.5 || r.bottom > box.bottom + 0.5) {
        problems.push(`${svg.id}: ${JSON.stringify(t.textContent)} outside the picture`);
      }
      if (t.classList.contains('tick')) labels.push([t.textContent, r]);
    }
    for (let a = 0; a < labels.length; ++a) {
      for (let b = a + 1; b < labels.length; ++b) {
        const [p, q] = [labels[a][1], labels[b][1]];
        const apart = p.right + 2 <= q.left || q.right + 2 <= p.left || p.bottom + 1 <= q.top || q.bottom + 1 <= p.top;
        if (!apart) problems.push(`${svg.id}: the tick labels ${labels[a][0]} and ${labels[b][0]} touch`);
      }
    }
  }
  const table = document.getElementById('passes-table').parentElement.getBoundingClientRect();
  for (const row of document.querySelectorAll('#passes-table tbody tr')) {
    const r = row.getBoundingClientRect();
    if (r.height < 24) problems.push(`row ${row.cells[0].textContent} is ${r.height} px high`);
    const note = row.cells[row.cells.length - 1];
    const n = note.getBoundingClientRect();
    if (note.textContent && (note.scrollWidth > note.clientWidth + 1 || n.right > Math.min(table.right, width) + 0.5)) {
      problems.push(`the note of row ${row.cells[0].textContent} is cut off: ${JSON.stringify(note.textContent)}`);
    }
    // A card of a pass without a note has no line for one.
    if (!note.textContent && getComputedStyle(note).display !== 'table-cell' && note.getClientRects().length > 0) {
      problems.push(`row ${row.cells[0].textContent}'s card shows an empty note`);
    }
  }
  return problems;
}

// Parses CSV as RFC 4180 writes it: fields split by commas, quoted where
// they hold a comma, a quote or a line end, lines ended by CR LF.
function parseCsv(text) {
  const records = [];
  let record = [], fieldText = '', quoted = false;
  for (let k = 0; k < text.length; ++k) {
    const c = text[k];
    if (quoted) {
      if (c === '"' && text[k + 1] === '"') { fieldText += '"'; ++k; } else if (c === '"') quoted = false;
      else fieldText += c;
    } else if (c === '"') {
      quoted = true;
    } else if (c === ',') {
      record.push(fieldText);
      fieldText = '';
    } else if (c === '\r' && text[k + 1] === '\n') {
      record.push(fieldText);
      records.push(record);
      record = [];
      fieldText = '';
      ++k;
    } else {
      fieldText += c;
    }
  }
  if (fieldText !== '' || record.length) throw new Error('the last line has no CR LF');
  return records;
}

const profile = mkdtempSync(join(tmpdir(), 'passes-test-'));
const browser = await launchBrowser(firefox, profile);

// A page of the test's own, which fails the test on an error of its own
// and on any address it loads but the page's file and data.
async function openPage(inBrowser, errors) {
  const page = await inBrowser.newPage();
  await page.setViewport({ width: 1000, height: 1400 });
  page.setDefaultTimeout(15000);
  page.on('pageerror', (error) => errors.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(`console error: ${message.text()}`);
  });
  page.on('request', (request) => {
    const url = request.url();
    if (url !== pageUrl && !url.startsWith('data:')) errors.push(`the page loads ${url}`);
  });
  await page.goto(pageUrl);
  return page;
}

// The page in a colour scheme: Chromium's emulated on the same page;
// Firefox, which puppeteer cannot tell, started again with a profile that
// sets it.
async function inScheme(page, scheme, errors) {
  if (!firefox) {
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
    return { page, close: async () => {} };
  }
  const dir = mkdtempSync(join(tmpdir(), 'passes-test-scheme-'));
  const other = await launchBrowser(true, dir, scheme);
  const opened = await openPage(other, errors);
  return {
    page: opened,
    close: async () => {
      await other.close();
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

try {
  const pageErrors = [];
  const page = await openPage(browser, pageErrors);
  let first = true;
  const runOnce = async (lines, faults) => {
    const whileAnswered = await run(page, lines, faults, first);
    first = false;
    return whileAnswered;
  };

  // Every reference run: one row per pass, the command line's numbers; the
  // first pass's difference is its sum less 0; the line under the table
  // says how the run ended.
  for (const test of referenceRuns()) {
    const problems = [];
    try {
      await runOnce(test.lines, test.fault);
      const got = await rows(page);
      same(problems, 'rows', await terminalRows(page), test.rows);
      if (got.length !== test.count) problems.push(`${got.length} rows for ${test.count} passes`);
      if (got.length && got[0][2] !== got[0][1].replace(/^-/, '')) problems.push(`the first difference ${got[0][2]} is not |${got[0][1]} - 0|`);
      const end = await endText(page);
      if (test.fault && test.fault !== 'Overflow') includes(problems, 'end', end, `faulted after 0 passes: Floating point error: ${test.fault}.`);
      const last = Number(test.rows.at(-1)?.[0]);
      if (last > 16383 !== end.startsWith(`Stopped by the count after ${test.count === 1 ? '1 pass:' : `${test.count} passes,`}`)) problems.push(`end: ${end}`);
      if (!test.fault && last <= 16383 && test.count > 1) includes(problems, 'end', end, `The last two passes agree to the precision: ${test.count} passes.`);
    } catch (error) {
      problems.push(String(error));
    }
    problems.push(...pageErrors.splice(0));
    check(`the table of reference run ${JSON.stringify(test.input)}`, problems);
  }

  // How the refinement ended, said in the notes and under the table as soon
  // as it has, while the answer waits for its key: after one pass the test
  // compares the sum with 0; a run stopped by the count after one pass had
  // no two passes to compare.
  {
    const ONE_PASS = 'its sum is within the precision of 0, the value the test compares the first pass with: the answer';
    const cases = [
      { input: '-5 0.01', notes: ['a count below 1 sums no rectangles; ' + ONE_PASS + '; the answer\u2019s error, -5.42, is 542 times the ' +
                                  'precision: a first sum within the precision of 0 is no answer right to it'],
        end: '1 pass: its sum is within the precision of 0, the value the test compares the first pass with.' },
      { input: '1 0.03', notes: [ONE_PASS + '; the answer\u2019s error, -5.4, is 180 times the precision: a first sum within the ' +
                                 'precision of 0 is no answer right to it'],
        end: '1 pass: its sum is within the precision of 0, the value the test compares the first pass with. The answer\u2019s error ' +
             'is -5.4, 180 times the precision: a first sum within the precision of 0 is not an answer right to the precision.' },
      { input: '10 6', notes: [ONE_PASS], end: '1 pass: its sum is within the precision of 0' },
      { input: '32767 1', notes: ['stopped by the count: 2 \u00d7 32767 would pass 32767; the rounding error first exceeds the method\u2019s in size'],
        end: 'Stopped by the count after 1 pass: its sum is farther from 0, the value the test compares the first pass with, ' +
             'than the precision, and doubling 32767 would pass 32767.' },
      { input: '10 0.01', notes: ['', '', 'agrees with the pass before to the precision: the answer'],
        end: 'The last two passes agree to the precision: 3 passes.' },
      { input: '10 1e11', notes: [], end: 'No pass: before the first, the test compares the starting value 1e11 with the precision' },
      // Two passes agree, and the answer is far from right: said beside it.
      { input: '100 1e-9',
        notes: ['', '', '', '', '', 'the rounding error first exceeds the method\u2019s in size', '', '',
                'agrees with the pass before to the precision: the answer; the answer\u2019s error, -3.48e-05, is 3.48e+04 times the ' +
                'precision: two passes that agree are no answer right to it'],
        end: 'The last two passes agree to the precision: 9 passes. The answer\u2019s error is -3.48e-05, 3.48e+04 times the precision: ' +
             'two passes that agree are not an answer right to the precision.' },
    ];
    for (const c of cases) {
      const problems = [];
      const whileAnswered = await runOnce([c.input], false);
      same(problems, 'notes', (await rows(page)).map((r) => r[NOTE]), c.notes);
      if (!whileAnswered.startsWith(c.end)) problems.push(`under the table with the answer: ${JSON.stringify(whileAnswered)}`);
      if (!(await endText(page)).startsWith(c.end)) problems.push(`under the table at the end: ${JSON.stringify(await endText(page))}`);
      if (c.notes.length < 2 && (await endText(page)).includes('two passes')) problems.push('one pass, and "two passes" said');
      problems.push(...pageErrors.splice(0));
      check(`the notes and the end of ${JSON.stringify(c.input)}`, problems);
    }
  }

  // The pictures of a short run: the rectangles of the pass picked, each
  // drawn; the convergence's four series with the precision's line, the
  // legend and the axis titles; the pass picked ringed above every mark.
  {
    const problems = [];
    await runOnce(['10 0.01'], false);
    same(problems, 'rectangles of the first pass', await count(page, '#passes-f rect.rectangle'), 10);
    same(problems, 'curves', await count(page, '#passes-f path.curve'), 1);
    for (const [series, selector] of [['difference', 'circle.difference'], ['error', 'rect.error'], ['method', 'path.method'], ['rounding', 'path.rounding']]) {
      same(problems, `marks of ${series}`, await count(page, `#passes-convergence ${selector}`), 3);
    }
    same(problems, 'precision lines', await count(page, '#passes-convergence line.precision'), 1);
    same(problems, 'legend', await texts(page, '#passes-convergence text.legend'), ['difference', '|error|', 'method', 'rounding', 'predicted']);
    same(problems, 'predicted lines', await count(page, '#passes-convergence path.predicted-line'), 1);
    same(problems, 'axis titles of f', await texts(page, '#passes-f text.axis-title'), ['t', 'f(t)']);
    same(problems, 'axis titles of the convergence', await texts(page, '#passes-convergence text.axis-title'), ['n', 'error, in size']);
    same(problems, 'rings', await count(page, '#passes-convergence circle.ring'), 4);
    const ringsLast = await page.$eval('#passes-convergence', (svg) => {
      const children = Array.from(svg.children);
      const lastMark = Math.max(...['difference', 'error', 'method', 'rounding'].map((c) => children.findLastIndex((e) => e.classList.contains(c))));
      return children.findIndex((e) => e.classList.contains('ring')) > lastMark;
    });
    if (!ringsLast) problems.push('a mark is drawn over the rings');
    const [f, convergence] = [await picture(page, '#passes-f'), await picture(page, '#passes-convergence')];
    await pickRow(page, 2);
    same(problems, 'rectangles of the second pass', await count(page, '#passes-f rect.rectangle'), 20);
    if ((await picture(page, '#passes-f')) === f) problems.push('f did not change with the pass picked');
    if ((await picture(page, '#passes-convergence')) === convergence) problems.push('the convergence did not mark the pass picked');
    same(problems, 'rows picked', await page.$$eval('#passes-table tbody tr', (r) => r.map((e) => e.getAttribute('aria-selected'))), ['false', 'true', 'false']);
    const caption = await page.$eval('#passes-convergence-caption', (e) => e.textContent);
    includes(problems, 'caption', caption, 'At the pass picked, n = 20, the method\u2019s error dominates: |method| ');
    includes(problems, 'caption', caption, 'f(0) \u2248 f(b) (0.01479 and 0.01495), so the rule\u2019s first-order term');
    // At 20, from 10: the order of a large error, not yet near 2; the
    // extrapolated value shown, the rounding being small.
    includes(problems, 'caption', caption, 'Predicted from the ends (the terms in h, h\u00b2 and h\u2074): -5.65e-03, the method\u2019s error -5.19e-03.');
    includes(problems, 'caption', caption, 'The observed order, 5.06, is not near 2: the terms of higher order in 1/n still lead.');
    includes(problems, 'caption', caption, 'The extrapolated value, (4\u00b7sum(n) \u2212 sum(n/2))/3, which assumes order 2, is shown: 5.47035774');
    if (caption.includes('falls about 4')) problems.push('the caption says the error falls 4\u00d7 at a pass where it does not');
    same(problems, 'f of one rectangle', (await page.$eval('#passes-f-caption', (e) => e.textContent)).startsWith('The 20 rectangles of the pass'), true);
    problems.push(...pageErrors.splice(0));
    check('the pictures: series, legend, axis titles, rings and captions, and a change of pick', problems);
  }

  // The deep run: the rounding overtakes the method's error at n = 1024,
  // noted once, and the caption says so of that pass; the tick labels from
  // 1 to 100000 do not touch.
  {
    const problems = [];
    await runOnce(['1 1e-9'], false);
    const table = await rows(page);
    same(problems, 'counts', table.map((r) => Number(r[0])), [1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 8192, 16384]);
    for (const r of table) {
      const [error, method, rounding] = [Number(r[3]), Number(r[4]), Number(r[5])];
      if (Math.abs(method + rounding - error) > 0.011 * Math.max(Math.abs(method), Math.abs(rounding))) problems.push(`${r[0]}: ${method} + ${rounding} is not ${error}`);
    }
    same(problems, 'the passes noted for the rounding', table.filter((r) => r[NOTE].includes('rounding')).map((r) => r[0]), ['1024']);
    same(problems, 'the note', table[10][NOTE], 'the rounding error first exceeds the method\u2019s in size');
    await pickRow(page, 11);
    const at1024 = await page.$eval('#passes-convergence-caption', (e) => e.textContent);
    includes(problems, 'caption', at1024, 'At the pass picked, n = 1024, the rounding error dominates: |rounding| ');
    includes(problems, 'caption', at1024, 'The observed order, 1.98, is near 2: the error falls about 4\u00d7 per doubling, as n\u207b\u00b2.');
    includes(problems, 'caption', at1024, 'No extrapolated value: from n = 1024 the rounding error exceeds a tenth of the method\u2019s');
    // The columns: the order near 2 in the middle and drifting down at the
    // end, the extrapolated value up to 512 and none beyond.
    same(problems, 'orders', table.map((r) => r[6]), ['', '1.71', '-1.04', '3.02', '4.37', '', '0.84', '1.81', '1.95', '1.98', '1.98', '1.96',
                                                      '1.92', '1.85', '1.74']);
    same(problems, 'extrapolated', table.map((r) => r[8] !== ''), [false, ...Array(9).fill(true), ...Array(5).fill(false)]);
    same(problems, 'predicted', table.slice(7).map((r) => r[7]), table.slice(7).map((r) => r[4]));
    await pickRow(page, 15);
    const at16384 = await page.$eval('#passes-convergence-caption', (e) => e.textContent);
    includes(problems, 'caption', at16384, 'The observed order, 1.74, is below 2 and drifting toward 1: the first-order term is 33% of the method\u2019s error');
    await pickRow(page, 9);
    includes(problems, 'caption', await page.$eval('#passes-convergence-caption', (e) => e.textContent),
             'The extrapolated value, (4\u00b7sum(n) \u2212 sum(n/2))/3, which assumes order 2, is shown: 5.41954041, its error 3.30e-06');
    same(problems, 'predicted lines', await count(page, '#passes-convergence path.predicted-line'), 1);
    await pickRow(page, 1);
    same(problems, 'f of one rectangle', await page.$eval('#passes-f-caption', (e) => e.textContent.split(':')[0]), 'The 1 rectangle of the pass');
    problems.push(...(await page.evaluate(layoutProblems)));
    problems.push(...pageErrors.splice(0));
    check('the deep run: the rounding noted where it overtakes, the captions, the layout', problems);
  }

  // Beyond the few: a step outline, not rectangles.
  {
    const problems = [];
    await runOnce(['1000', '1e-6'], false);
    same(problems, 'rectangles', await count(page, '#passes-f rect.rectangle'), 0);
    same(problems, 'outlines', await count(page, '#passes-f path.outline'), 1);
    const f = await picture(page, '#passes-f');
    await pickRow(page, 6);
    if ((await picture(page, '#passes-f')) === f) problems.push('the outline did not change with the pass picked');
    problems.push(...pageErrors.splice(0));
    check('many rectangles are drawn as a step outline', problems);
  }

  // The names: each picture an image named by what it shows, the table a
  // grid named by its heading, the pass picked selected and announced, the
  // rows picked with the arrow keys.
  {
    const problems = [];
    await runOnce(['1', '1e-4'], false);
    await page.focus('#passes-table tbody tr[tabindex="0"]');
    for (let k = 0; k < 3; ++k) await page.keyboard.press('ArrowDown');
    const state = await page.evaluate(() => ({
      focused: document.activeElement.cells?.[0].textContent,
      selected: Array.from(document.querySelectorAll('#passes-table tbody tr[aria-selected="true"]'), (r) => r.cells[0].textContent),
      tabbable: document.querySelectorAll('#passes-table tbody tr[tabindex="0"]').length,
      said: document.getElementById('passes-picked').textContent,
      live: document.getElementById('passes-picked').getAttribute('role'),
      grid: document.getElementById('passes-table').getAttribute('role'),
      caption: document.getElementById(document.getElementById('passes-table').getAttribute('aria-labelledby'))?.textContent,
      f: [document.getElementById('passes-f').getAttribute('role'), document.getElementById('passes-f').getAttribute('aria-label')],
      c: [document.getElementById('passes-convergence').getAttribute('role'), document.getElementById('passes-convergence').getAttribute('aria-label')],
    }));
    same(problems, 'focused', state.focused, '8');
    if (await page.evaluate(() => getComputedStyle(document.activeElement).outlineStyle) === 'none') problems.push('the focus on the row is not seen');
    same(problems, 'selected', state.selected, ['8']);
    same(problems, 'rows in the Tab order', state.tabbable, 1);
    same(problems, 'announced', [state.live, state.said], ['status', 'Picked: the pass of n = 8, sum 5.00084972.']);
    same(problems, 'the table', state.grid, 'grid');
    if (!state.caption) problems.push('the table has no name');
    same(problems, 'f', state.f, ['img', 'f(t) over [0, b] with the 8 rectangles of the pass of n = 8, sum 5.00084972']);
    same(problems, 'the convergence', state.c[0], 'img');
    includes(problems, 'the convergence', state.c[1] ?? '', 'of 10 passes; the pass picked n = 8, sum 5.00084972');
    await page.keyboard.press('End');
    same(problems, 'after End', await page.evaluate(() => document.activeElement.cells?.[0].textContent), '512');
    await page.keyboard.press('Home');
    same(problems, 'after Home', await page.evaluate(() => document.activeElement.cells?.[0].textContent), '1');
    if (!firefox) {
      // As a screen reader reads it: Chromium's accessibility tree.
      await page.keyboard.press('ArrowDown');
      const tree = await page.accessibility.snapshot({ interestingOnly: false });
      const all = [];
      (function walk(node) { all.push(node); (node.children ?? []).forEach(walk); })(tree);
      const images = all.filter((n) => n.role === 'image').map((n) => n.name);
      if (!images.includes('f(t) over [0, b] with the 2 rectangles of the pass of n = 2, sum 3.7690208')) problems.push(`images: ${JSON.stringify(images)}`);
      if (!images.some((name) => name.includes('the pass picked n = 2, sum 3.7690208'))) problems.push(`images: ${JSON.stringify(images)}`);
      const grid = all.find((n) => n.role === 'grid');
      if (grid?.name !== state.caption) problems.push(`grid: ${JSON.stringify(grid?.name)}`);
      const selected = all.filter((n) => n.role === 'row' && n.selected).map((n) => n.name);
      if (selected.length !== 1 || !selected[0].startsWith('2 ')) problems.push(`selected rows: ${JSON.stringify(selected)}`);
      const status = all.find((n) => n.role === 'status' && n.name?.startsWith('Picked'));
      if (!status && !all.some((n) => n.role === 'StaticText' && n.name === 'Picked: the pass of n = 2, sum 3.7690208.')) problems.push('the pick is not in the tree');
    }
    problems.push(...pageErrors.splice(0));
    check('names: the pictures, the grid, the pass picked and its announcement', problems);
  }

  // A reader who goes on to the table at once, the key that ended the run
  // still down, keeps the focus there when the key comes up: "Run again"
  // takes it only from the terminal.
  {
    const problems = [];
    await page.$eval('#again', (button) => button.click());
    await page.waitForFunction(() => window.exitStatus === null && window.term.buffer.active.getLine(1)?.translateToString(true).includes('n'));
    await page.keyboard.type('1 1e-4');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => {
      const b = window.term.buffer.active;
      for (let y = 0; y < b.length; ++y) if (b.getLine(y).translateToString(true).includes('i=')) return true;
      return false;
    });
    await page.keyboard.down('Enter');
    await page.waitForFunction(() => window.exitStatus !== null);
    await page.focus('#passes-table tbody tr[tabindex="0"]');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.up('Enter');
    // Whatever the release set off, a timer among it, has run once a timer
    // set after it has.
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 0)));
    same(problems, 'after the release', await page.evaluate(() => document.activeElement.cells?.[0].textContent), '2');
    await page.keyboard.press('End');
    same(problems, 'after End', await page.evaluate(() => document.activeElement.cells?.[0].textContent), '512');
    problems.push(...pageErrors.splice(0));
    check('the focus taken to the table as the run ends stays there', problems);
  }

  // The saves: the table as CSV, read back; each picture as SVG that
  // parses as XML on its own, declares its namespace, draws as an image
  // with nothing else, and carries its styles, legible on white.
  {
    const problems = [];
    await runOnce(['32767 1'], false);
    await page.evaluate(() => {
      window.savedFiles = [];
      HTMLAnchorElement.prototype.click = function () { window.savedFiles.push({ name: this.download, href: this.href }); };
    });
    for (const id of ['#passes-save-csv', '#passes-save-f', '#passes-save-convergence']) await page.click(id);
    const saved = await page.evaluate(() => window.savedFiles);
    same(problems, 'files', saved.map((s) => s.name), ['7-3-passes.csv', '7-3-rectangles.svg', '7-3-convergence.svg']);
    const body = (s) => decodeURIComponent(s.href.slice(s.href.indexOf(',') + 1));
    const kinds = saved.map((s) => s.href.slice(0, s.href.indexOf(',')));
    same(problems, 'types', kinds, ['data:text/csv;charset=utf-8', 'data:image/svg+xml;charset=utf-8', 'data:image/svg+xml;charset=utf-8']);
    if (saved.length === 3) {
      const csv = parseCsv(body(saved[0]));
      const table = await rows(page);
      same(problems, 'csv header', csv[0], [...COLUMNS, 'note', 'count', 'precision', 'fault', 'version']);
      same(problems, 'csv rows', csv.slice(1).map((r) => r.slice(0, NOTE)), table.map((r) => r.slice(0, NOTE)));
      same(problems, 'csv notes', csv.slice(1).map((r) => r[NOTE]), ['stopped by the count: 2 * 32767 would pass 32767; the rounding error first exceeds the method\'s in size']);
      for (const file of saved.slice(1)) {
        const svg = body(file);
        if (!/^<\?xml [^>]*\?>\s*<svg [^>]*xmlns="http:\/\/www\.w3\.org\/2000\/svg"/.test(svg)) problems.push(`${file.name}: no xmlns on its svg: ${svg.slice(0, 120)}`);
        if (/<style|href=/.test(svg)) problems.push(`${file.name}: a style sheet or a link`);
        const verdict = await page.evaluate(async (text) => {
          const found = [];
          const doc = new DOMParser().parseFromString(text, 'image/svg+xml');
          if (doc.getElementsByTagName('parsererror').length) return ['does not parse as XML'];
          const root = doc.documentElement;
          if (root.namespaceURI !== 'http://www.w3.org/2000/svg' || root.localName !== 'svg') found.push(`its root is ${root.localName}`);
          if (!root.querySelector('title')?.textContent) found.push('no title');
          const white = root.querySelector('rect.background')?.getAttribute('style');
          if (!/fill: #ffffff/.test(white ?? '')) found.push(`its background is ${white}`);
          for (const t of root.querySelectorAll('text')) {
            const style = t.getAttribute('style') ?? '';
            const fill = /fill: #([0-9a-f]{6})/.exec(style);
            if (!fill || !/font-family: /.test(style)) {
              found.push(`text ${JSON.stringify(t.textContent)} has no style of its own: ${style}`);
              continue;
            }
            const rgb = [0, 2, 4].map((k) => parseInt(fill[1].slice(k, k + 2), 16) / 255).map((c) => (c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4));
            const ratio = 1.05 / (0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2] + 0.05);
            if (ratio < 4.5) found.push(`text ${JSON.stringify(t.textContent)}: ${ratio.toFixed(2)}:1 on white`);
          }
          for (const e of root.querySelectorAll('rect, path, line, circle')) if (!e.getAttribute('style')) found.push(`a ${e.localName} has no style`);
          const image = new Image();
          image.src = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(text);
          try {
            await image.decode();
            if (!(image.naturalWidth > 0)) found.push('draws as an image 0 px wide');
          } catch (e) {
            found.push(`does not draw as an image on its own: ${e}`);
          }
          return found;
        }, svg);
        problems.push(...verdict.map((v) => `${file.name}: ${v}`));
      }
    }
    if (!firefox && saved.length === 3) {
      // And saved as a person saves it, with the button's own click, into
      // a folder (Chromium's downloads, through its DevTools protocol).
      const folder = mkdtempSync(join(tmpdir(), 'passes-test-saves-'));
      try {
        const session = await page.createCDPSession();
        await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder, eventsEnabled: true });
        const done = new Promise((resolve) => session.on('Browser.downloadProgress', (e) => { if (e.state === 'completed') resolve(); }));
        await page.evaluate(() => { delete HTMLAnchorElement.prototype.click; });
        await page.click('#passes-save-csv');
        await done;
        same(problems, 'the CSV saved to a folder', readFileSync(join(folder, '7-3-passes.csv'), 'utf8'), body(saved[0]));
      } catch (error) {
        problems.push(`saving to a folder: ${error}`);
      } finally {
        rmSync(folder, { recursive: true, force: true });
      }
    }
    problems.push(...pageErrors.splice(0));
    check('the saved table (CSV) and pictures (SVG)', problems);
  }

  // The table's numbers are written as C's %.9g writes them: the exact
  // binary value rounded to nearest, ties to even (as Python's %.9g gives).
  {
    const problems = [];
    const cases = [
      [0.0001220703125, '0.000122070312'], [0.000244140625, '0.000244140625'], [2.5, '2.5'], [1e-5, '1e-05'],
      [123456789012, '1.23456789e+11'], [99999997952, '9.9999998e+10'], [5.41953710729694, '5.41953711'],
      [-0.173240702, '-0.173240702'], [5e-324, '4.94065646e-324'], [9.9999999995, '10'], [0, '0'],
    ];
    for (const [x, text] of cases) {
      const got = await page.evaluate((v) => window.sevenThreePasses.formatG(v, 9), x);
      if (got !== text) problems.push(`%.9g of ${x}: ${got}, expected ${text}`);
    }
    const splits = [
      [-5.41953710729694, '-5.42e+00'], [0, '0.00e+00'], [-0, '-0.00e+00'], [0.000014325, '1.43e-05'], [0.0001225, '1.22e-04'],
      [0.0001235, '1.23e-04'], [9.995, '9.99e+00'], [9.996, '1.00e+01'], [-4.2e-5, '-4.20e-05'], [5e-324, '4.94e-324'], [1e100, '1.00e+100'],
    ];
    for (const [x, text] of splits) {
      const got = await page.evaluate((v) => window.sevenThreePasses.formatE(v, 2), x);
      if (got !== text) problems.push(`%.2e of ${x}: ${got}, expected ${text}`);
    }
    check('numbers as %.9g and %.2e write them', problems);
  }

  // Counts that wrap, a count below 1 and a fault after finished passes.
  {
    const problems = [];
    await runOnce(['-16384', '-1'], true);
    same(problems, 'rows', (await rows(page)).map((r) => r.slice(0, 3)), [['-16384', '0', '0'], ['-32768', '0', '0']]);
    const notes = (await rows(page)).map((r) => r[NOTE]);
    includes(problems, 'notes', notes[1], 'the next count, 2 \u00d7 -32768, wraps to 0 in 16 bits: its step divides by zero');
    includes(problems, 'notes', notes[0], 'a count below 1 sums no rectangles');
    includes(problems, 'end', await endText(page), 'faulted after 2 passes: Floating point error: Divide by 0.');
    same(problems, 'rectangles', await count(page, '#passes-f rect.rectangle'), 0);
    problems.push(...pageErrors.splice(0));
    check('wrapped counts, a count below 1 and a fault after two passes', problems);
  }

  // A precision that is not a number: the header, no pass, the fault.
  {
    const problems = [];
    await runOnce(['10 nan'], true);
    same(problems, 'rows', await rows(page), []);
    const header = await page.$eval('#passes-header', (e) => e.textContent);
    if (!header.startsWith('Count 10, precision nan, true value 5.4195371072969400108')) problems.push(`header: ${header}`);
    includes(problems, 'end', await endText(page), 'faulted after 0 passes: Floating point error: Domain.');
    problems.push(...pageErrors.splice(0));
    check('a precision that is not a number', problems);
  }

  // The header says what the test before the first pass finds: a count of
  // 0 divides only where a pass is made.
  {
    const problems = [];
    const NAN = '; the precision is not a number (none was read): the test before the first pass faults.';
    const NO_PASS = '; a precision of 99999997952 (1e11 as a single) or more makes no pass.';
    const ZERO = '; a count of 0: the step of the first pass divides by zero.';
    for (const [input, faults, ending] of [['0 abc', true, NAN], ['x', true, NAN], ['0 1e11', false, NO_PASS], ['5 1e39', false, NO_PASS],
                                          ['0 0.01', true, ZERO], ['5 0.01', false, '5.4195371072969400108.']]) {
      await runOnce([input], faults);
      const header = await page.$eval('#passes-header', (e) => e.textContent);
      if (!header.endsWith(ending)) problems.push(`${input}: header ${JSON.stringify(header)}`);
    }
    problems.push(...pageErrors.splice(0));
    check('the header: a precision not read, no pass, a count of 0', problems);
  }

  // Both schemes: the panel follows the reader's, and every text, the
  // pictures' too, is at least 4.5:1 against what is behind it.
  for (const scheme of ['light', 'dark']) {
    const problems = [];
    const errors = [];
    const shown = await inScheme(page, scheme, errors);
    const white = scheme === 'light' ? 'rgb(255, 255, 255)' : 'rgb(22, 22, 22)';
    try {
      // A change of scheme draws the pictures of the run shown again.
      const redrawn = await shown.page.waitForFunction((fill) => {
        const r = document.querySelector('#passes svg rect.background');
        return r && getComputedStyle(r).fill === fill;
      }, { timeout: 5000 }, white).then(() => true, () => false);
      if (!redrawn) problems.push(`the pictures' background is not ${white} as the scheme changes`);
      await run(shown.page, ['1 1e-9'], false, shown.page === page ? first : true);
      await pickRow(shown.page, 4);
      await shown.page.mouse.move(0, 0);
      const background = await shown.page.$eval('#passes svg rect.background', (r) => getComputedStyle(r).fill);
      same(problems, 'the pictures\' background', background, white);
      problems.push(...(await shown.page.evaluate(lowContrast)));
    } catch (error) {
      problems.push(String(error));
    } finally {
      await shown.close();
    }
    problems.push(...errors, ...pageErrors.splice(0));
    check(`the ${scheme} scheme: every text at least 4.5:1`, problems);
  }
  if (!firefox) await page.emulateMediaFeatures([]);

  // A phone's width, the page laid out at the device's width, and a
  // narrow window: the table as cards or closer, its notes wrapped, rows no
  // lower than 24 px, the pictures within the screen and their text
  // legible, nothing scrolled sideways.
  for (const width of [390, 320, 760]) {
    const problems = [];
    await page.setViewport({ width, height: 844, isMobile: width < 700, deviceScaleFactor: 2 });
    await runOnce(['1', '1e-9'], false);
    problems.push(...(await page.evaluate(layoutProblems)));
    await runOnce(['32767 1'], false);
    problems.push(...(await page.evaluate(layoutProblems)));
    problems.push(...(await page.evaluate(lowContrast)));
    await page.setViewport({ width: 1000, height: 1400 });
    problems.push(...pageErrors.splice(0));
    check(`legible at ${width < 700 ? 'a phone\'s' : 'a narrow'} width, ${width} px`, problems);
  }

  if (shots) {
    // Wide enough for the table's ten columns at the desktop's size.
    await page.setViewport({ width: 1200, height: 2400 });
    if (!firefox) await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
    await runOnce(['1', '1e-4'], false);
    await pickRow(page, 4);
    await page.mouse.move(0, 0);
    await (await page.$('#passes-table')).screenshot({ path: join(shots, 'passes_table.png') });
    await (await page.$('#passes-f')).screenshot({ path: join(shots, 'passes_rectangles.png') });
    await (await page.$('#passes-convergence')).screenshot({ path: join(shots, 'passes_convergence.png') });
  }
} finally {
  await browser.close();
  rmSync(profile, { recursive: true, force: true });
}

console.log(`passes test: ${((Date.now() - started) / 1000).toFixed(1)} s`);
cases.end();
