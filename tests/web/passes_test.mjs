// The passes beside the page's terminal, in headless Chromium: after each
// reference run of tests/fixtures/runs.tsv the table holds one row per
// pass with the numbers that `7-3 --passes` writes (tests/fixtures/
// passes.tsv); the two pictures exist, and change when another pass is
// picked; faults and odd counts are told.
//
//   node tests/web/passes_test.mjs build-web/7-3.html [--browser chromium|firefox] [--screenshots DIR]
//
// The browser is Chromium or Firefox, found as tests/web/browser.mjs says.
// With --screenshots, pictures of the table, of f with the rectangles and
// of the convergence are written to DIR as passes_table.png,
// passes_rectangles.png and passes_convergence.png.
import { launchBrowser, testArguments } from './browser.mjs';

import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const started = Date.now();
const here = dirname(fileURLToPath(import.meta.url));
const { firefox, pageUrl, screenshots: shots } = testArguments('passes_test.mjs');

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

// One whole run: each line typed and ended by Enter, then, unless the run
// faults, Enter as the key that ends it.
async function run(page, lines, faults, first) {
  if (!first) await page.$eval('#again', (button) => button.click());
  await page.waitForFunction(() => window.exitStatus === null && window.term.buffer.active.getLine(1)?.translateToString(true).includes('n'));
  for (const line of lines) {
    await page.keyboard.type(line);
    await page.keyboard.press('Enter');
  }
  if (!faults) {
    await page.waitForFunction(() => {
      const b = window.term.buffer.active;
      for (let y = 0; y < b.length; ++y) if (b.getLine(y).translateToString(true).includes('i=')) return true;
      return false;
    });
    await page.keyboard.press('Enter');
  }
  await page.waitForFunction(() => window.exitStatus !== null);
  await page.waitForFunction(() => document.getElementById('passes-end').textContent !== '' &&
                                   !document.getElementById('passes-end').textContent.startsWith('Running'));
}

const rows = (page) => page.evaluate(() => window.sevenThreePasses.passes());
const endText = (page) => page.$eval('#passes-end', (e) => e.textContent);
const count = (page, selector) => page.$$eval(selector, (found) => found.length);
const picture = (page, id) => page.$eval(id, (e) => e.innerHTML);

let passed = 0;
let failed = 0;
function check(name, problems) {
  if (problems.length === 0) {
    ++passed;
    console.log(`ok - ${name}`);
  } else {
    ++failed;
    console.log(`not ok - ${name}\n  ${problems.join('\n').replaceAll('\n', '\n  ')}`);
  }
}

function same(problems, what, got, expected) {
  if (JSON.stringify(got) !== JSON.stringify(expected)) problems.push(`${what}: ${JSON.stringify(got)}, expected ${JSON.stringify(expected)}`);
}

const profile = mkdtempSync(join(tmpdir(), 'passes-test-'));
const browser = await launchBrowser(firefox, profile);

try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1000, height: 1400 });
  page.setDefaultTimeout(15000);
  const pageErrors = [];
  page.on('pageerror', (error) => pageErrors.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') pageErrors.push(`console error: ${message.text()}`);
  });
  page.on('request', (request) => {
    const url = request.url();
    if (url !== pageUrl && !url.startsWith('data:')) pageErrors.push(`the page loads ${url}`);
  });
  await page.goto(pageUrl);
  let first = true;

  // Every reference run: one row per pass, the command line's numbers.
  for (const test of referenceRuns()) {
    const problems = [];
    try {
      await run(page, test.lines, test.fault, first);
      first = false;
      const got = await rows(page);
      same(problems, 'rows', got.map((r) => r.slice(0, 4)), test.rows);
      if (got.length !== test.count) problems.push(`${got.length} rows for ${test.count} passes`);
      const end = await endText(page);
      if (test.fault && test.fault !== 'Overflow' && !end.includes(`faulted after 0 passes: Floating point error: ${test.fault}.`)) problems.push(`end: ${end}`);
      const last = Number(test.rows.at(-1)?.[0]);
      if (last > 16383 !== end.startsWith(`Stopped by the count after ${test.count} passes`)) problems.push(`end: ${end}`);
      if (!test.fault && last <= 16383 && test.count > 0 && !end.startsWith('The last two passes agree')) problems.push(`end: ${end}`);
    } catch (error) {
      problems.push(String(error));
    }
    problems.push(...pageErrors.splice(0));
    check(`the table of reference run ${JSON.stringify(test.input)}`, problems);
  }

  // The pictures of a short run: the rectangles of the picked pass, each
  // drawn; the convergence with the precision's line.
  {
    const problems = [];
    await run(page, ['10 0.01'], false, first);
    same(problems, 'rectangles of the first pass', await count(page, '#passes-f rect.rectangle'), 10);
    same(problems, 'curves', await count(page, '#passes-f path.curve'), 1);
    same(problems, 'differences', await count(page, '#passes-convergence circle.difference'), 2);
    same(problems, 'errors', await count(page, '#passes-convergence rect.error'), 3);
    same(problems, 'precision lines', await count(page, '#passes-convergence line.precision'), 1);
    const [f, convergence] = [await picture(page, '#passes-f'), await picture(page, '#passes-convergence')];
    await page.click('#passes-table tbody tr:nth-child(2)');
    same(problems, 'rectangles of the second pass', await count(page, '#passes-f rect.rectangle'), 20);
    if ((await picture(page, '#passes-f')) === f) problems.push('f did not change with the pass picked');
    if ((await picture(page, '#passes-convergence')) === convergence) problems.push('the convergence did not mark the pass picked');
    same(problems, 'rows picked', await page.$$eval('#passes-table tbody tr', (r) => r.map((e) => e.getAttribute('aria-selected'))), ['false', 'true', 'false']);
    problems.push(...pageErrors.splice(0));
    check('the pictures exist and change when another pass is picked', problems);
  }

  // Beyond the few: a step outline, not rectangles.
  {
    const problems = [];
    await run(page, ['1000', '1e-6'], false, first);
    same(problems, 'rectangles', await count(page, '#passes-f rect.rectangle'), 0);
    same(problems, 'outlines', await count(page, '#passes-f path.outline'), 1);
    const f = await picture(page, '#passes-f');
    await page.click('#passes-table tbody tr:nth-child(6)');
    if ((await picture(page, '#passes-f')) === f) problems.push('the outline did not change with the pass picked');
    problems.push(...pageErrors.splice(0));
    check('many rectangles are drawn as a step outline', problems);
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
      if (got !== text) problems.push(`${x}: ${got}, expected ${text}`);
    }
    check('numbers as %.9g writes them', problems);
  }

  // Counts that wrap, a count below 1 and a fault after finished passes.
  {
    const problems = [];
    await run(page, ['-16384', '-1'], true, first);
    same(problems, 'rows', (await rows(page)).map((r) => r.slice(0, 3)), [['-16384', '0', '-'], ['-32768', '0', '0']]);
    const notes = (await rows(page)).map((r) => r[4]);
    if (!notes[1].includes('the next count, 2 \u00d7 -32768, wraps to 0 in 16 bits: its step divides by zero')) problems.push(`notes: ${notes}`);
    if (!notes[0].includes('a count below 1 sums no rectangles')) problems.push(`notes: ${notes}`);
    const end = await endText(page);
    if (!end.includes('faulted after 2 passes: Floating point error: Divide by 0.')) problems.push(`end: ${end}`);
    same(problems, 'rectangles', await count(page, '#passes-f rect.rectangle'), 0);
    problems.push(...pageErrors.splice(0));
    check('wrapped counts, a count below 1 and a fault after two passes', problems);
  }

  // A precision that is not a number: the header, no pass, the fault.
  {
    const problems = [];
    await run(page, ['10 nan'], true, first);
    same(problems, 'rows', await rows(page), []);
    const header = await page.$eval('#passes-header', (e) => e.textContent);
    if (!header.startsWith('Count 10, precision nan, true value 5.4195371072969400108')) problems.push(`header: ${header}`);
    const end = await endText(page);
    if (!end.includes('faulted after 0 passes: Floating point error: Domain.')) problems.push(`end: ${end}`);
    problems.push(...pageErrors.splice(0));
    check('a precision that is not a number', problems);
  }

  // The phone's width, the page laid out at the device's width: the
  // pictures fit it, their text no smaller than 10 pixels.
  {
    const problems = [];
    await page.setViewport({ width: 390, height: 844, isMobile: true, deviceScaleFactor: 2 });
    await page.evaluate(() => {
      if (document.querySelector('meta[name=viewport]')) return;
      const meta = document.createElement('meta');
      meta.name = 'viewport';
      meta.content = 'width=device-width, initial-scale=1';
      document.head.appendChild(meta);
    });
    await run(page, ['1', '1e-4'], false, first);
    for (const id of ['#passes-f', '#passes-convergence']) {
      const box = await page.$eval(id, (e) => e.getBoundingClientRect().toJSON());
      const fits = await page.evaluate(() => document.documentElement.clientWidth);
      if (box.left < 0 || box.right > fits) problems.push(`${id} spans ${box.left} to ${box.right} px of ${fits}`);
      const smallest = await page.$eval(id, (svg) => Math.min(...Array.from(svg.querySelectorAll('text'), (t) => t.getBoundingClientRect().height)));
      if (smallest < 10) problems.push(`${id}: text ${smallest} px high`);
    }
    await page.setViewport({ width: 1000, height: 1400 });
    problems.push(...pageErrors.splice(0));
    check('legible at a phone\'s width', problems);
  }

  if (shots) {
    await run(page, ['1', '1e-4'], false, first);
    await page.click('#passes-table tbody tr:nth-child(4)');
    await (await page.$('#passes-table')).screenshot({ path: join(shots, 'passes_table.png') });
    await (await page.$('#passes-f')).screenshot({ path: join(shots, 'passes_rectangles.png') });
    await (await page.$('#passes-convergence')).screenshot({ path: join(shots, 'passes_convergence.png') });
  }
} finally {
  await browser.close();
  rmSync(profile, { recursive: true, force: true });
}

console.log(`passes test: ${((Date.now() - started) / 1000).toFixed(1)} s`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
