// The passes' panel as a person uses it, in headless Chromium or Firefox:
// the arrow keys move the pick from row to row, the first row included;
// the pass of 64, the most drawn one by one, and its neighbours, picked in
// a deep run, drawn as their names and captions say; the table saved as
// CSV and read back by a CSV reader, each note whole in its field, commas
// and all; the Russian page's counts of passes and of rectangles, each
// with the noun's form that the count takes.
//
//   node tests/web/panel_test.mjs build-web/7-3.html [--browser chromium|firefox]
import { pastedRun, runTest, same } from './harness.mjs';

// Run in the page: the rows of the table as { column's name: text }, by
// the names its header shows.
function tableRows() {
  const names = Array.from(document.querySelectorAll('#passes-table thead th'), (th) => th.textContent);
  return Array.from(document.querySelectorAll('#passes-table tbody tr'), (row) =>
    Object.fromEntries(Array.from(row.cells, (cell, k) => [names[k], cell.textContent])));
}

// Run in the page: the count n of a row of the table.
function countOf(row) {
  const names = Array.from(document.querySelectorAll('#passes-table thead th'), (th) => th.textContent);
  return row?.cells?.[names.indexOf('n')]?.textContent ?? null;
}

// Clicks the row of the pass of n, and waits until the pictures show it.
async function pickPass(page, n) {
  await page.evaluate(`window.countOf = ${countOf.toString()}`);
  const row = await page.evaluateHandle((count) =>
    Array.from(document.querySelectorAll('#passes-table tbody tr')).find((r) => window.countOf(r) === count), String(n));
  if (!row.asElement()) throw new Error(`no row of n = ${n}`);
  await row.asElement().click();
  await page.waitForFunction((count) => document.getElementById('passes-f').getAttribute('aria-label').includes(`pass of n = ${count},`) ||
                                        document.getElementById('passes-f').getAttribute('aria-label').includes(`прохода n = ${count} `),
                             { timeout: 3000 }, n);
}

// Parses CSV as RFC 4180 writes it: fields split by commas, quoted where
// they hold a comma, a quote or a line end, lines ended by CR LF.  A quote
// inside a field that is not quoted, or text after a field's closing
// quote, is an error.
function parseCsv(text) {
  const records = [];
  let record = [];
  let field = '';
  let quoted = false;
  let closed = false;
  for (let k = 0; k < text.length; ++k) {
    const c = text[k];
    if (quoted) {
      if (c === '"' && text[k + 1] === '"') {
        field += '"';
        ++k;
      } else if (c === '"') {
        quoted = false;
        closed = true;
      } else {
        field += c;
      }
    } else if (c === ',' || (c === '\r' && text[k + 1] === '\n')) {
      record.push(field);
      field = '';
      closed = false;
      if (c === '\r') {
        records.push(record);
        record = [];
        ++k;
      }
    } else if (c === '"' && field === '' && !closed) {
      quoted = true;
    } else if (c === '"' || closed) {
      throw new Error(`a stray quote or text after a closing quote in line ${records.length + 1}`);
    } else {
      field += c;
    }
  }
  if (field !== '' || record.length > 0 || quoted) throw new Error('the last line has no CR LF');
  return records;
}

// The CSV the button saves, as the browser is handed it.
async function savedCsv(page) {
  await page.evaluate(() => {
    window.savedFiles = [];
    HTMLAnchorElement.prototype.click = function () { window.savedFiles.push(this.href); };
  });
  await page.click('#passes-save-csv');
  const href = await page.evaluate(() => window.savedFiles[0]);
  await page.evaluate(() => { delete HTMLAnchorElement.prototype.click; });
  return decodeURIComponent(href.slice(href.indexOf(',') + 1));
}

const NUMBERS = ['n', 'sum', 'difference', 'error', 'method', 'rounding'];
const ONE_PASS = 'its sum is within the precision of 0, the value the test compares the first pass with: the answer';
// What the note goes on to say where the answer's error exceeds the precision.
const NO_ANSWER = (error, times) => `; the answer's error, ${error}, is ${times} times the precision: a first sum within the precision of 0 is no answer right to it`;

// The CSV of a run against its table: a header that names the columns,
// then a row per pass with a field for each column the header names; the
// numbers as the table shows them, the note whole, in ASCII.
async function checkCsv(page, problems, notes) {
  const csv = parseCsv(await savedCsv(page));
  const table = await page.evaluate(tableRows);
  const at = csv.findIndex((record) => record.includes('n') && record.includes('note'));
  if (at < 0) {
    problems.push(`no header that names n and note: ${JSON.stringify(csv)}`);
    return;
  }
  const header = csv[at];
  const rows = csv.slice(at + 1);
  rows.forEach((record, k) => {
    if (record.length !== header.length) problems.push(`row ${k + 1} has ${record.length} fields for the header's ${header.length}: ${JSON.stringify(record)}`);
  });
  // The passes are the rows with a count; a run's other rows (its fault,
  // or why no pass was made) leave n empty.
  const read = rows.map((record) => Object.fromEntries(header.map((name, k) => [name, record[k]]))).filter((r) => r.n !== '');
  same(problems, 'rows', read.length, table.length);
  same(problems, 'the notes', read.map((r) => r.note), notes);
  // The table's words are the page's, the file's English: read against
  // each other in the English page.
  if (await page.evaluate(() => document.documentElement.lang) === 'en') {
    for (const name of NUMBERS) same(problems, `the column ${name}`, read.map((r) => r[name]), table.map((r) => r[name]));
    const ascii = (text) => text.replace(/\u00d7/g, '*').replace(/\u2019/g, '\'');
    same(problems, 'the notes against the table\'s', read.map((r) => r.note), table.map((r) => ascii(r.note)));
  }
  for (const r of read) if (/[^\x20-\x7e]/.test(r.note ?? '')) problems.push(`a note not in ASCII: ${r.note}`);
}

// Each run's notes in the CSV, in English whatever the page's language;
// most hold a comma.
const csvRuns = [
  ['1 0.03', false, [ONE_PASS + NO_ANSWER('-5.4', 180)]],
  ['-5 0.01', false, [`a count below 1 sums no rectangles; ${ONE_PASS}${NO_ANSWER('-5.42', 542)}`]],
  ['-16384 -1', true, ['a count below 1 sums no rectangles',
    'a count below 1 sums no rectangles; the next count, 2 * -32768, wraps to 0 in 16 bits: its step divides by zero']],
  ['32767 1', false, ['stopped by the count: 2 * 32767 would pass 32767; the rounding error first exceeds the method\'s in size']],
  ['10 0.01', false, ['', '', 'agrees with the pass before to the precision: the answer']],
];

// The pick moved by a key from the row of one count to another's, in a run
// of the counts 1 to 512.
const moves = [
  [2, 'ArrowUp', 1], [1, 'ArrowUp', 1], [4, 'ArrowUp', 2], [512, 'ArrowUp', 256],
  [1, 'ArrowDown', 2], [512, 'ArrowDown', 512], [4, 'Home', 1], [4, 'End', 512],
];

// The Russian forms after a count, as a Russian reader expects them.
const PASSES_RU = {
  0: '0 проходов', 1: '1 проход', 2: '2 прохода', 4: '4 прохода', 5: '5 проходов', 11: '11 проходов', 12: '12 проходов',
  14: '14 проходов', 21: '21 проход', 22: '22 прохода', 24: '24 прохода', 25: '25 проходов', 101: '101 проход',
  104: '104 прохода', 111: '111 проходов', 112: '112 проходов', 114: '114 проходов', 1000: '1000 проходов',
};
const RECTANGLES_RU = {
  1: '1 прямоугольник', 2: '2 прямоугольника', 4: '4 прямоугольника', 5: '5 прямоугольников', 11: '11 прямоугольников',
  14: '14 прямоугольников', 21: '21 прямоугольник', 24: '24 прямоугольника',
};
// Runs of the deep precision from a count: each doubles to 16384 and stops
// by the count, after as many passes as the count is below 32768 by powers of 2.
const passCounts = [['16384 1e-9', 1], ['8192 1e-9', 2], ['2048 1e-9', 4], ['1024 1e-9', 5], ['16 1e-9', 11], ['2 1e-9', 14]];

await runTest('panel_test.mjs', async (test) => {
  const page = await test.openPage();
  const picture = (id) => page.$eval(id, (svg) => svg.getAttribute('aria-label'));

  await test.check('a run to pick passes in', async (problems) => {
    same(problems, 'exit status', await pastedRun(page, '1 1e-4'), 113);
    same(problems, 'counts', (await page.evaluate(tableRows)).map((r) => r.n), ['1', '2', '4', '8', '16', '32', '64', '128', '256', '512']);
  });
  for (const [from, key, to] of moves) {
    await test.check(`${key} on the row of ${from} picks the row of ${to}`, async (problems) => {
      await pickPass(page, from);
      await page.evaluate((count) => Array.from(document.querySelectorAll('#passes-table tbody tr')).find((r) => window.countOf(r) === count).focus(), String(from));
      await page.keyboard.press(key);
      const state = () => page.evaluate(() => ({
        focused: window.countOf(document.activeElement),
        selected: Array.from(document.querySelectorAll('#passes-table tbody tr[aria-selected="true"]'), window.countOf),
        tabbable: Array.from(document.querySelectorAll('#passes-table tbody tr[tabindex="0"]'), window.countOf),
        f: document.getElementById('passes-f').getAttribute('aria-label'),
      }));
      const expected = String(to);
      const moved = await page.waitForFunction((count) => window.countOf(document.activeElement) === count &&
                                                          document.getElementById('passes-f').getAttribute('aria-label').includes(`pass of n = ${count},`),
                                               { timeout: 3000 }, expected).then(() => true, () => false);
      const got = await state();
      if (!moved) problems.push(`the focus is on the row of ${got.focused}, and f shows "${got.f}"`);
      same(problems, 'the rows selected', got.selected, [expected]);
      same(problems, 'the rows in the Tab order', got.tabbable, [expected]);
    });
  }

  // The deep run: the passes of 1 to 64 drawn one by one, each rectangle
  // from where the one before ends; from 128 their step outline.
  await test.check('a deep run to pick passes in', async (problems) => {
    same(problems, 'exit status', await pastedRun(page, '1 1e-9'), 113);
    same(problems, 'rows', (await page.evaluate(tableRows)).length, 15);
  });
  for (const n of [1, 32, 64, 128, 16384]) {
    const drawn = n <= 64;
    await test.check(`the pass of ${n} picked: ${drawn ? 'its rectangles one by one' : 'their step outline'}, as its name and caption say`, async (problems) => {
      await pickPass(page, n);
      const shown = await page.$eval('#passes-f', (svg) => ({
        rectangles: Array.from(svg.querySelectorAll('rect.rectangle'), (r) => [Number(r.getAttribute('x')), Number(r.getAttribute('width'))]),
        outlines: svg.querySelectorAll('path.outline').length,
      }));
      same(problems, 'rectangles', shown.rectangles.length, drawn ? n : 0);
      same(problems, 'outlines', shown.outlines, drawn ? 0 : 1);
      shown.rectangles.forEach(([x, width], k) => {
        if (!(width > 0)) problems.push(`rectangle ${k + 1} is ${width} wide`);
        const before = shown.rectangles[k - 1];
        if (before && Math.abs(before[0] + before[1] - x) > 0.01) problems.push(`rectangle ${k + 1} begins at ${x}, not where the one before ends`);
      });
      const name = await picture('#passes-f');
      const caption = await page.$eval('#passes-f-caption', (e) => e.textContent);
      const things = n === 1 ? '1 rectangle' : `${n} rectangles`;
      if (!name.startsWith(`f(t) over [0, b] with ${drawn ? 'the' : 'the step outline of the'} ${things} of the pass of n = ${n},`)) problems.push(`name: ${name}`);
      const said = drawn ? `The ${things} of the pass: ` : `The ${things} of the pass, too narrow to draw one by one: their step outline`;
      if (!caption.startsWith(said)) problems.push(`caption: ${caption}`);
      // The picture saved draws the same.
      const saved = await page.evaluate(() => {
        const svg = new DOMParser().parseFromString(window.sevenThreePasses.svg('f'), 'image/svg+xml');
        return [svg.querySelectorAll('rect.rectangle').length, svg.querySelectorAll('path.outline').length];
      });
      same(problems, 'the picture saved: rectangles and outlines', saved, [shown.rectangles.length, shown.outlines]);
    });
  }

  for (const [input, faults, notes] of csvRuns) {
    await test.check(`the CSV of ${JSON.stringify(input)} read back: every note whole`, async (problems) => {
      same(problems, 'exit status', await pastedRun(page, input, faults), faults ? 3 : 113);
      await checkCsv(page, problems, notes);
    });
  }

  // The Russian page.
  await test.check('the page switched to Russian', async (problems) => {
    await page.click('#language');
    same(problems, 'the page\'s language', await page.evaluate(() => document.documentElement.lang), 'ru');
  });
  await test.check('the Russian count of passes: the noun\'s form after each count', async (problems) => {
    const got = await page.evaluate((counts) => counts.map((n) => window.sevenThreeWords.passes('ru').passes(n)), Object.keys(PASSES_RU).map(Number));
    same(problems, 'the counts', got, Object.values(PASSES_RU));
  });
  for (const [input, count] of passCounts) {
    const words = PASSES_RU[count];
    await test.check(`the Russian run ${JSON.stringify(input)}: ${words}, in the picture's name and under the table`, async (problems) => {
      same(problems, 'exit status', await pastedRun(page, input), 113);
      same(problems, 'rows', (await page.evaluate(tableRows)).length, count);
      const name = await picture('#passes-convergence');
      if (!name.includes(`; ${words}; `)) problems.push(`the convergence is named ${JSON.stringify(name)}`);
      const end = await page.$eval('#passes-end', (e) => e.textContent);
      if (count > 1 && !end.includes(`завершено: ${words},`)) problems.push(`under the table: ${JSON.stringify(end)}`);
    });
  }
  for (const [n, words] of Object.entries(RECTANGLES_RU)) {
    await test.check(`the Russian pass of ${words}, in the picture's name`, async (problems) => {
      same(problems, 'exit status', await pastedRun(page, `${n} 6`), 113);
      const name = await picture('#passes-f');
      if (!name.includes(`прохода n = ${n} (${words}), сумма `)) problems.push(`f is named ${JSON.stringify(name)}`);
    });
  }
  await test.check('the CSV of a Russian page: its notes in English, whole', async (problems) => {
    same(problems, 'exit status', await pastedRun(page, '1 0.03'), 113);
    await checkCsv(page, problems, [ONE_PASS + NO_ANSWER('-5.4', 180)]);
  });
});
