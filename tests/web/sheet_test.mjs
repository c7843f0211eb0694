// The page as students and teachers use it beyond the screen's terminal,
// in headless Chromium or Firefox: printed for a lab report (to PDF, A4
// and Letter, from both schemes, and each page read as text by pdftotext
// and as pixels by pdftoppm); on a small phone, also
// with an on-screen keyboard over the lower 40% of the screen; heard by a
// screen reader, each name once and in its language (Chromium's
// accessibility tree through the DevTools protocol; the page's attributes
// in Firefox); the CSV saved, a record of the run that Python's csv module
// reads; window.exitStatus set only once the terminal shows the end; the
// convergence's rings clear of its labels; and the WebAssembly carried
// compressed.
//
//   node tests/web/sheet_test.mjs build-web/7-3.html [--browser chromium|firefox] [--screenshots DIR]
//
// With --screenshots (in Chromium), the first printed page (A4, from the
// dark scheme) is written to DIR as web_print.png, and the 320x568 phone
// with a keyboard up, at the key wait, as web_phone.png.
import { caseReport, launchBrowser, testArguments } from './browser.mjs';

import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gunzipSync } from 'node:zlib';

const started = Date.now();
const here = dirname(fileURLToPath(import.meta.url));
const { firefox, browserName, pageUrl, screenshots } = testArguments('sheet_test.mjs');
const shots = screenshots && !firefox;
const VERSION = /project\(\S+ VERSION (\S+)/.exec(readFileSync(join(here, '..', '..', 'CMakeLists.txt'), 'utf8'))[1];
const PROMPT = 'Введите начальное число разбиений n';
const ANSWER = ' Ответ: i=';

const cases = caseReport();
const check = cases.check;

async function attempt(problems, work) {
  try {
    await work();
  } catch (error) {
    problems.push(String(error));
  }
}

function same(problems, what, got, expected) {
  if (JSON.stringify(got) !== JSON.stringify(expected)) problems.push(`${what}: ${JSON.stringify(got)}, expected ${JSON.stringify(expected)}`);
}

// The terminal's text, its wrapped rows joined.
function screenText() {
  const buffer = window.term.buffer.active;
  const lines = [];
  for (let y = 0; y < buffer.length; ++y) {
    const row = buffer.getLine(y);
    if (row.isWrapped && lines.length > 0) lines[lines.length - 1] += row.translateToString(true);
    else lines.push(row.translateToString(true));
  }
  return lines.join('\n');
}

const profile = mkdtempSync(join(tmpdir(), 'sheet-test-'));
const browser = await launchBrowser(firefox, profile);
const pageErrors = [];

async function openPage(viewport, setup = null, on = browser) {
  const page = await on.newPage();
  await page.setViewport(viewport);
  page.setDefaultTimeout(15000);
  page.on('pageerror', (error) => pageErrors.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') pageErrors.push(`console error: ${message.text()}`);
  });
  if (setup) await page.evaluateOnNewDocument(setup);
  await page.goto(pageUrl);
  await page.evaluate(`window.screenText = ${screenText.toString()}`);
  await waitForPrompt(page);
  return page;
}

const waitForPrompt = (page) =>
  page.waitForFunction((prompt) => window.exitStatus === null && window.screenText().includes(prompt), {}, PROMPT);

// A whole run typed: lines, each ended by Enter, and Enter at the key wait
// unless the run faults.
async function wholeRun(page, lines, faults = false) {
  if (await page.evaluate(() => window.exitStatus !== null)) {
    await page.$eval('#again', (button) => button.click());
    await waitForPrompt(page);
  }
  await page.focus('#terminal textarea');
  for (const line of lines) {
    await page.keyboard.type(line);
    await page.keyboard.press('Enter');
  }
  if (!faults) {
    await page.waitForFunction((answer) => window.screenText().includes(answer), {}, ANSWER);
    await page.keyboard.press('Enter');
  }
  await page.waitForFunction(() => window.exitStatus !== null);
  await page.waitForFunction(() => !document.getElementById('passes-end').textContent.startsWith('Running'));
}

// ---- printed ----------------------------------------------------------

// A PGM file (pdftoppm -gray) as { width, height, pixels }.
function readPgm(file) {
  const data = readFileSync(file);
  const header = data.toString('latin1', 0, 64).match(/^P5\s+(\d+)\s+(\d+)\s+(\d+)\s/);
  return { width: Number(header[1]), height: Number(header[2]), pixels: data.subarray(header[0].length) };
}

// The words of page k of a PDF with their boxes (pdftotext -bbox), in
// points: [{ text, width }].
function pdfWords(file, k) {
  const xml = execFileSync('pdftotext', ['-bbox', '-f', String(k), '-l', String(k), file, '-'], { encoding: 'utf8' });
  const unescape = (t) => t.replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"').replace(/&apos;/g, "'").replace(/&amp;/g, '&');
  return Array.from(xml.matchAll(/<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)<\/word>/g),
    (m) => ({ text: unescape(m[3]), width: Number(m[2]) - Number(m[1]) }));
}

// Each printed page as text, laid out (pdftotext -layout) and in the
// order it is drawn in (-raw: a cell's lines one after another, however
// the cells sit side by side), as words with their widths, and as pixels: the share of dark ones, and whether anything is
// drawn in the strip along the paper's right edge, past the margin, where
// a page too wide is cut.
function readPdf(file, folder) {
  const pages = [];
  const count = Number(/Pages:\s+(\d+)/.exec(execFileSync('pdfinfo', [file], { encoding: 'utf8' }))[1]);
  execFileSync('pdftoppm', ['-gray', '-r', '48', file, join(folder, 'page')]);
  const images = readdirSync(folder).filter((name) => /^page-\d+\.pgm$/.test(name)).sort();
  for (let k = 1; k <= count; ++k) {
    const text = execFileSync('pdftotext', ['-layout', '-f', String(k), '-l', String(k), file, '-'], { encoding: 'utf8' });
    const { width, height, pixels } = readPgm(join(folder, images[k - 1]));
    let dark = 0;
    let atEdge = 0;
    const edge = width - Math.round(width * 0.035);   // the last 3.5% of the width: 7 mm of A4
    for (let y = 0; y < height; ++y) {
      for (let x = 0; x < width; ++x) {
        const v = pixels[y * width + x];
        if (v < 128) ++dark;
        if (x >= edge && v < 200) ++atEdge;
      }
    }
    const raw = execFileSync('pdftotext', ['-raw', '-f', String(k), '-l', String(k), file, '-'], { encoding: 'utf8' });
    pages.push({ text, raw, words: pdfWords(file, k), dark: dark / (width * height), atEdge });
  }
  return pages;
}

// The page (from 0) that has a row of the table on one line, its numbers
// whole and in their order; -1 if none has.
function rowPage(pages, row) {
  const numbers = row.slice(0, -1).filter(Boolean).map((c) => c.replace(/[.+-]/g, '\\$&'));
  const line = new RegExp(`^[ \\t]*${numbers.join('[ \\t]+')}([ \\t]|$)`, 'm');
  return pages.findIndex((p) => line.test(p.text));
}

// What a printed lab sheet holds and lacks, page by page.
function sheetProblems(pages, rows, expected) {
  const problems = [];
  const all = pages.map((p) => p.text).join('\n');
  for (const part of expected) if (!all.includes(part)) problems.push(`the sheet lacks ${JSON.stringify(part)}`);
  const dialogues = all.split(ANSWER.trim()).length - 1;
  if (dialogues !== 1) problems.push(`the dialogue is on the sheet ${dialogues} times`);
  for (const control of ['Run again', 'Esc', 'Ctrl-C', 'Save the table', 'Русский', 'Shift+Tab', 'pick a row'])
    if (all.includes(control)) problems.push(`the sheet shows ${JSON.stringify(control)}`);
  pages.forEach((p, k) => {
    if (p.dark > 0.12) problems.push(`page ${k + 1} is ${(100 * p.dark).toFixed(0)}% dark`);
    if (p.atEdge > 0) problems.push(`page ${k + 1} has ${p.atEdge} pixels at its right edge`);
  });
  problems.push(...tableProblems(pages, rows, /^\s*n\s+sum\s+difference\s+error\s+method\s+rounding/m));
  return problems;
}

// What is wrong with the table printed on pages, its header's line
// matching header.
function tableProblems(pages, rows, header) {
  const problems = [];
  // Every row whole on one page, with its header there: its numbers, none
  // of them cut, on one line, in a font of at least 6 pt (a character of a
  // monospace font that size is 3.6 pt wide); its note whole on the same
  // page, after the row's numbers; and the notes in the table's order.
  // (A note cut at the sheet's edge loses the ends of its lines.)
  const flat = (text) => text.normalize('NFKC').replace(/\s+/g, ' ');
  const pageTexts = pages.map((p) => flat(p.raw));
  let notesFrom = 0;
  const allText = pageTexts.join(' ');
  for (const row of rows) {
    const numbers = row.slice(0, -1).filter(Boolean);
    const on = rowPage(pages, row);
    if (on < 0) {
      problems.push(`row ${row[0]} is not on any page in one line, its every number whole`);
      continue;
    }
    const sum = pages[on].words.find((w) => w.text === row[1]);
    if (!sum) problems.push(`row ${row[0]}'s sum is not a word of page ${on + 1}`);
    else if (sum.width / row[1].length < 3.59) problems.push(`row ${row[0]}'s numbers are ${(sum.width / row[1].length).toFixed(2)} pt a character`);
    const note = flat(row.at(-1)).trim();
    if (note) {
      const rowAt = pageTexts[on].indexOf(` ${numbers.join(' ')} `);
      if (pageTexts[on].indexOf(note, rowAt) < 0) problems.push(`the note of row ${row[0]} is not whole on page ${on + 1}: ${JSON.stringify(note)}`);
      const at = allText.indexOf(note, notesFrom);
      if (at < 0) problems.push(`the note of row ${row[0]} is not after the notes before it`);
      else notesFrom = at + note.length;
    }
    if (!header.test(pages[on].text.normalize('NFKC'))) problems.push(`page ${on + 1} has rows and no header`);
  }
  return problems;
}

async function printCases() {
  const folder = mkdtempSync(join(tmpdir(), 'sheet-test-pdf-'));
  try {
    for (const scheme of ['dark', 'light']) {
      // Firefox takes the scheme at its start: a browser of its own.
      const own = firefox ? await launchBrowser(true, join(folder, `profile-${scheme}`), scheme) : null;
      const page = await openPage({ width: 1000, height: 900 }, null, own ?? browser);
      if (!firefox) await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
      // A run of 16 passes, its table longer than a page, the pass of 8 picked.
      await wholeRun(page, ['1', '1e-9']);
      await page.click('#passes-table tbody tr:nth-child(4)');
      const rows = await page.evaluate(() => window.sevenThreePasses.passes());
      const answer = await page.evaluate(() => /Ответ: i=\S+/.exec(window.screenText())[0]);
      for (const format of ['A4', 'Letter']) {
        const problems = [];
        await attempt(problems, async () => {
          const dir = join(folder, `${scheme}-${format}`);
          mkdirSync(dir);
          const pdf = join(dir, 'sheet.pdf');
          writeFileSync(pdf, await page.pdf({ format, margin: { top: '12mm', bottom: '12mm', left: '12mm', right: '12mm' } }));
          const pages = readPdf(pdf, dir);
          console.log(`# ${scheme}, ${format}: ${pages.length} pages, ${pages.map((p) => `${(100 * p.dark).toFixed(1)}%`).join(' ')} dark`);
          problems.push(...sheetProblems(pages, rows, [PROMPT, '1e-9', answer, `7-3 ${VERSION}`, 'Count 1, precision 9.99999972e-10',
            'Exit status: 13', 'Against n', 'f(t) over [0, b] and pass n = 8']));
          if (shots && scheme === 'dark' && format === 'A4')
            execFileSync('pdftoppm', ['-png', '-r', '60', '-f', '1', '-l', '1', '-singlefile', pdf, join(screenshots, 'web_print')]);
        });
        problems.push(...pageErrors.splice(0));
        check(`printed from the ${scheme} scheme on ${format}: a lab sheet`, problems);
      }
      // A small sheet (A5), the top margin moved down in steps of 2 mm,
      // less than a row's height with its note (a row of the numbers is
      // about 3 mm, a note's line as much again), from where the table
      // fits one sheet to where its last six rows go on to the next: the
      // sheet's end falls inside each of those rows in turn, the two of a
      // note among them.  Each row stays whole on one sheet (its numbers
      // on one line, its note after them), there under the header again;
      // the table goes on to a second sheet, at some margin with a row of
      // a note first there.
      if (scheme === 'dark') {
        const problems = [];
        let across = 0;
        let notedFirst = 0;
        for (let top = 10; top <= 42; top += 2) {
          await attempt(problems, async () => {
            const dir = join(folder, `A5-${top}`);
            mkdirSync(dir);
            const pdf = join(dir, 'sheet.pdf');
            writeFileSync(pdf, await page.pdf({ format: 'A5', margin: { top: `${top}mm`, bottom: '10mm', left: '8mm', right: '8mm' } }));
            const pages = readPdf(pdf, dir);
            const on = rows.map((row) => rowPage(pages, row));
            const first = on.findIndex((page) => page > on[0]);
            if (first > 0) {
              ++across;
              if (rows[first].at(-1)) ++notedFirst;
            }
            problems.push(...sheetProblems(pages, rows, []).map((p) => `top margin ${top} mm: ${p}`));
          });
        }
        if (across === 0) problems.push('the table never goes on to a second sheet');
        else if (notedFirst === 0) problems.push('no row of a note ever begins a sheet: rows of more than one line are not held whole');
        console.log(`# A5: the table on two sheets at ${across} of 17 margins, a row of a note first on the second at ${notedFirst}`);
        problems.push(...pageErrors.splice(0));
        check('printed on A5: the table\'s rows whole, its header on each sheet', problems);
      }
      // The screen is as it was: the pictures are drawn in the scheme again.
      const problems = [];
      const fill = scheme === 'light' ? 'rgb(255, 255, 255)' : 'rgb(22, 22, 22)';
      await attempt(problems, () => page.waitForFunction((f) => getComputedStyle(document.querySelector('#passes-f rect.background')).fill === f, {}, fill));
      check(`after printing, the ${scheme} scheme's pictures again`, problems);
      // The Russian page on A5: its columns' names, longer than the
      // English, widen no column past the sheet, and no number wraps.
      if (scheme === 'dark') {
        const problems = [];
        await attempt(problems, async () => {
          await page.click('#language');
          await page.waitForFunction(() => document.documentElement.lang === 'ru');
          const russian = await page.evaluate(() => window.sevenThreePasses.passes());
          const dir = join(folder, 'A5-ru');
          mkdirSync(dir);
          const pdf = join(dir, 'sheet.pdf');
          writeFileSync(pdf, await page.pdf({ format: 'A5', margin: { top: '10mm', bottom: '10mm', left: '8mm', right: '8mm' } }));
          const pages = readPdf(pdf, dir);
          pages.forEach((p, k) => { if (p.atEdge > 0) problems.push(`page ${k + 1} has ${p.atEdge} pixels at its right edge`); });
          problems.push(...tableProblems(pages, russian, /^\s*n\s+сумма\s+разность\s/m));
          // The choice is remembered: English again for the pages after.
          await page.click('#language');
          await page.waitForFunction(() => document.documentElement.lang === 'en');
        });
        problems.push(...pageErrors.splice(0));
        check('printed in Russian on A5: the table\'s rows whole, no number cut or wrapped', problems);
      }
      await page.close();
      await own?.close();
    }
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// ---- a small phone -----------------------------------------------------

// Where the line being typed (the cursor's row), the keys and the status
// are, against the visual viewport: those not wholly in it.
function outOfView() {
  const viewport = window.visualViewport;
  const top = viewport.offsetTop;
  const bottom = top + viewport.height;
  const cursorRow = document.querySelectorAll('#terminal .xterm-rows > div')[window.term.buffer.active.cursorY];
  const parts = [['the line being typed', cursorRow], ...Array.from(document.querySelectorAll('#keys button'), (b) => [b.textContent, b]),
    ['the status', document.getElementById('said')]];
  return parts.filter(([, e]) => {
    const r = e.getBoundingClientRect();
    return r.top < top - 0.5 || r.bottom > bottom + 0.5;
  }).map(([name, e]) => `${name} at ${Math.round(e.getBoundingClientRect().top)}-${Math.round(e.getBoundingClientRect().bottom)} of ${top}-${bottom}`);
}

async function phoneCases() {
  // Held upright, all of it is on the screen from the start; held
  // sideways (640x360), the words over the terminal fill the screen, and
  // all of it is on the screen once the terminal is typed in with the
  // keyboard up.
  for (const [width, height, upright] of [[320, 568, true], [360, 640, true], [640, 360, false]]) {
    const problems = [];
    const phone = { width, height, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
    const page = await openPage(phone);
    await attempt(problems, async () => {
      await page.evaluate(`window.outOfView = ${outOfView.toString()}`);
      await page.tap('#terminal');
      await page.keyboard.type('10');
      await page.waitForFunction(() => window.screenText().includes('\n10'));
      const atOnce = upright ? await page.evaluate(() => window.outOfView()) : [];
      if (atOnce.length) problems.push(`at ${width}x${height}: ${atOnce.join('; ')}`);
      // The on-screen keyboard takes the lower 40% of the screen.
      const keyboard = { ...phone, height: Math.round(height * 0.6) };
      await page.setViewport(keyboard);
      const shown = await page.waitForFunction(() => window.outOfView().length === 0, { timeout: 3000 }).then(() => [], () => page.evaluate(() => window.outOfView()));
      if (shown.length) problems.push(`at ${width}x${height}, a keyboard up: ${shown.join('; ')}`);
      const layout = await page.evaluate(() => ({ rows: window.term.rows, scrolls: document.documentElement.scrollWidth - document.documentElement.clientWidth }));
      if (layout.rows < 4) problems.push(`${layout.rows} rows`);
      if (layout.scrolls > 0) problems.push(`the page scrolls sideways by ${layout.scrolls} px`);
      console.log(`# ${width}x${height}, a keyboard up: ${layout.rows} rows`);
      // The run goes on to its end with the keyboard up: the answer and the status shown.
      await page.keyboard.press('Enter');
      await page.keyboard.type('0.01');
      await page.keyboard.press('Enter');
      await page.waitForFunction((answer) => window.screenText().includes(answer), {}, ANSWER);
      const atKey = await page.evaluate(() => window.outOfView());
      if (atKey.length) problems.push(`at the key wait: ${atKey.join('; ')}`);
      if (shots && width === 320) await page.screenshot({ path: join(screenshots, 'web_phone.png') });
      await page.waitForFunction(() => document.querySelector('#terminal .xterm-rows').textContent.includes('Ответ: i=5.420931'));
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => window.exitStatus === 13);
    });
    problems.push(...pageErrors.splice(0));
    check(`a ${width}x${height} phone: the line typed, the keys and the status on the screen, a keyboard up or not`, problems);
    await page.close();
  }
}

// ---- heard once, in the right language -----------------------------------

const NAMES = {
  en: { terminal: "The program's terminal", dialogue: "The program's dialogue", grid: 'Passes', picked: 'Picked: the pass of n = 2, sum 3.7690208.' },
  ru: { terminal: 'Терминал программы', dialogue: 'Диалог программы', grid: 'Проходы', picked: 'Выбран проход n = 2, сумма 3.7690208.' },
};

// The accessibility tree's nodes (Chromium), each with the language of its
// element: { role, name, description, lang }.
async function treeNodes(page) {
  const session = await page.createCDPSession();
  try {
    const { nodes } = await session.send('Accessibility.getFullAXTree');
    const found = [];
    for (const node of nodes) {
      if (node.ignored || !node.name?.value || node.backendDOMNodeId === undefined) continue;
      const role = node.role?.value;
      if (!['textbox', 'log', 'grid', 'table', 'StaticText', 'columnheader'].includes(role)) continue;
      const { object } = await session.send('DOM.resolveNode', { backendNodeId: node.backendDOMNodeId });
      const { result } = await session.send('Runtime.callFunctionOn', {
        objectId: object.objectId, returnByValue: true,
        functionDeclaration: 'function () { const e = this.nodeType === 1 ? this : this.parentElement; return e.closest("[lang]")?.lang ?? ""; }',
      });
      found.push({ role, name: node.name.value, description: node.description?.value ?? '', lang: result.value });
    }
    return found;
  } finally {
    await session.detach();
  }
}

// The same from the page's attributes (Firefox): each element's name, its
// description and its language.
function attributeNodes() {
  const text = (ids) => (ids ?? '').split(/\s+/).filter(Boolean).map((id) => document.getElementById(id).textContent).join(' ');
  const nameOf = (e) => e.getAttribute('aria-label') ?? text(e.getAttribute('aria-labelledby'));
  const lang = (e) => e.closest('[lang]')?.lang ?? '';
  const table = document.getElementById('passes-table');
  const picked = document.getElementById('passes-picked');
  return [
    { role: 'textbox', name: nameOf(window.term.textarea), description: text(window.term.textarea.getAttribute('aria-describedby')), lang: lang(window.term.textarea) },
    { role: 'log', name: nameOf(document.getElementById('dialogue')), description: '', lang: lang(document.getElementById('dialogue')) },
    { role: 'grid', name: nameOf(table), description: text(table.getAttribute('aria-describedby')), lang: lang(table) },
    { role: 'StaticText', name: picked.textContent, description: '', lang: lang(picked) },
    ...Array.from(table.tHead.rows[0].cells, (th) => ({ role: 'columnheader', name: nameOf(th) || th.textContent, description: '', lang: lang(th) })),
  ];
}

async function namesCase() {
  const problems = [];
  const page = await openPage({ width: 1000, height: 900 });
  await attempt(problems, async () => {
    await wholeRun(page, ['1', '1e-4']);
    await page.click('#passes-table tbody tr:nth-child(2)');
    const caption = () => page.$eval('#passes-caption', (e) => e.textContent);
    for (const language of ['ru', 'en']) {
      // Switched after the pass was picked: the pick is said again.
      await page.click('#language');
      await page.waitForFunction((l) => document.documentElement.lang === l, {}, language);
      const nodes = firefox ? await page.evaluate(attributeNodes) : await treeNodes(page);
      const named = (role, name) => nodes.filter((n) => n.role === role && n.name === name);
      for (const [role, key] of [['textbox', 'terminal'], ['log', 'dialogue'], ['grid', 'grid'], ['StaticText', 'picked']]) {
        const found = named(role, NAMES[language][key]);
        if (found.length !== 1) problems.push(`${language}: ${found.length} ${role}s named ${JSON.stringify(NAMES[language][key])}, ` +
                                                    `the ${role}s: ${JSON.stringify(nodes.filter((n) => n.role === role).map((n) => n.name.slice(0, 50)).slice(0, 12))}`);
        else if (found[0].lang !== language) problems.push(`${language}: the ${role} ${JSON.stringify(found[0].name)} is lang="${found[0].lang}"`);
      }
      // The columns' names as they are written, without the soft hyphens
      // where a printed sheet may break them.
      const headers = nodes.filter((n) => n.role === 'columnheader').map((n) => n.name);
      if (headers.length !== 10 || headers.some((h) => /\u00ad/.test(h))) problems.push(`${language}: the columns' names ${JSON.stringify(headers)}`);
      const grid = named('grid', NAMES[language].grid)[0];
      if (grid && grid.description !== (await caption())) problems.push(`${language}: the grid's description ${JSON.stringify(grid.description)}`);
      const terminal = named('textbox', NAMES[language].terminal)[0];
      if (terminal && !terminal.description.startsWith(language === 'en' ? 'In the terminal Tab' : 'В терминале Tab')) problems.push(`${language}: the terminal's description ${JSON.stringify(terminal.description)}`);
    }
  });
  problems.push(...pageErrors.splice(0));
  check(`each name once, in its language (${firefox ? "the page's attributes" : 'the accessibility tree'}), the pick said again in the language switched to`, problems);
  await page.close();
}

// ---- the CSV, a record of the run ----------------------------------------

// The CSV as Python's csv module reads it: a dict per row.
function pythonRows(text) {
  const script = 'import csv, json, sys\nprint(json.dumps(list(csv.DictReader(open(sys.argv[1], newline="", encoding="utf-8")))))';
  const folder = mkdtempSync(join(tmpdir(), 'sheet-test-csv-'));
  try {
    writeFileSync(join(folder, 'passes.csv'), text);
    return JSON.parse(execFileSync('python3', ['-c', script, join(folder, 'passes.csv')], { encoding: 'utf8' }));
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

async function csvCases() {
  const page = await openPage({ width: 1000, height: 900 });
  const runs = [
    { lines: ['10', '0.01'], count: '10', precision: '0.00999999978', rows: 3, fault: '', last: 'agrees with the pass before to the precision: the answer' },
    { lines: ['-16384 -1'], faults: true, count: '-16384', precision: '-1', rows: 2, fault: 'Floating point error: Divide by 0.', last: '' },
    { lines: ['10 nan'], faults: true, count: '10', precision: 'nan', rows: 0, fault: 'Floating point error: Domain.', last: '' },
    { lines: ['10 1e11'], count: '10', precision: '9.9999998e+10', rows: 0, fault: '',
      last: 'No pass: before the first, the test compares the starting value 1e11 with the precision, and it is not greater.' },
  ];
  for (const run of runs) {
    const problems = [];
    await attempt(problems, async () => {
      await wholeRun(page, run.lines, run.faults);
      const table = await page.evaluate(() => window.sevenThreePasses.passes());
      const records = pythonRows(await page.evaluate(() => window.sevenThreePasses.csv()));
      const passes = records.filter((r) => r.n !== '');
      same(problems, 'the passes', passes.map((r) => [r.n, r.sum, r.difference, r.error, r.method, r.rounding]), table.map((r) => r.slice(0, 6)));
      same(problems, 'rows of passes', passes.length, run.rows);
      for (const r of records) {
        same(problems, 'the inputs and the version', [r.count, r.precision, r.version], [run.count, run.precision, VERSION]);
        if (Object.values(r).includes(null) || Object.keys(r).includes(null)) problems.push(`a row of another length: ${JSON.stringify(r)}`);
      }
      const ends = records.filter((r) => r.n === '');
      same(problems, 'the rows after the passes', ends.map((r) => [r.fault, r.note]),
        run.fault ? [[run.fault, '']] : run.rows ? [] : [['', run.last]]);
      if (run.rows && !run.fault) same(problems, 'the last note', records.at(-1).note, run.last);
      if (passes.some((r) => r.fault !== '')) problems.push('a pass has a fault');
    });
    problems.push(...pageErrors.splice(0));
    check(`the CSV of ${JSON.stringify(run.lines.join(' '))} read by Python's csv module: its passes, inputs, version${run.fault ? ' and fault' : ''}`, problems);
  }
  await page.close();
}

// ---- the exit status once the screen shows the end ------------------------

// window.exitStatus watched from the page's start: when it is set to a
// status, the terminal's rows as drawn then.
function watchExitStatus() {
  let status = null;
  window.drawnAtExit = [];
  Object.defineProperty(window, 'exitStatus', {
    configurable: true,
    get: () => status,
    set: (value) => {
      status = value;
      if (value !== null) window.drawnAtExit.push(document.querySelector('#terminal .xterm-rows')?.textContent ?? '');
    },
  });
}

async function exitStatusCase() {
  const problems = [];
  const page = await openPage({ width: 860, height: 560 }, watchExitStatus);
  await attempt(problems, async () => {
    const runs = [['10 ж\n', 'Abnormal program termination'], ['10 0.01\n\r', 'Ответ: i=5.420931'], ['0\n1\n', 'Abnormal program termination']];
    for (let k = 0; k < 30; ++k) {
      const [paste, last] = runs[k % runs.length];
      await page.evaluate((text) => window.term.paste(text), paste);
      await page.waitForFunction((n) => window.drawnAtExit.length === n, {}, k + 1);
      const drawn = await page.evaluate((n) => window.drawnAtExit[n], k);
      if (!drawn.includes(last)) {
        problems.push(`run ${k + 1} (${JSON.stringify(paste)}): the status was set while the terminal showed ${JSON.stringify(drawn.trim())}`);
        break;
      }
      await page.$eval('#again', (button) => button.click());
      await waitForPrompt(page);
    }
  });
  problems.push(...pageErrors.splice(0));
  check('window.exitStatus is set once the terminal has drawn the last output', problems);
  await page.close();
}

// ---- the rings at n = 1, and the WebAssembly carried --------------------

async function ringsCase() {
  const problems = [];
  const page = await openPage({ width: 1000, height: 900 });
  await attempt(problems, async () => {
    await wholeRun(page, ['1', '1e-4']);
    for (const row of [1, 10]) {
      await page.click(`#passes-table tbody tr:nth-child(${row})`);
      const touching = await page.evaluate(() => {
        const svg = document.getElementById('passes-convergence');
        const labels = Array.from(svg.querySelectorAll('text.tick'), (t) => [t.textContent, t.getBoundingClientRect()]);
        const found = [];
        for (const ring of svg.querySelectorAll('circle.ring')) {
          const r = ring.getBoundingClientRect();
          for (const [text, l] of labels)
            if (r.left < l.right && l.left < r.right && r.top < l.bottom && l.top < r.bottom) found.push(text);
        }
        return { rings: svg.querySelectorAll('circle.ring').length, found };
      });
      if (touching.rings === 0) problems.push(`no ring at row ${row}`);
      if (touching.found.length) problems.push(`at row ${row} the rings cover the labels ${JSON.stringify(touching.found)}`);
    }
  });
  problems.push(...pageErrors.splice(0));
  check('the rings of the pass picked keep clear of the axes\' labels, at n = 1 too', problems);
  await page.close();
}

// The WebAssembly in the page: gzip's stream in base64, which is the
// program's module.
function carriedCase() {
  const problems = [];
  const html = readFileSync(fileURLToPath(pageUrl), 'utf8');
  const carried = /<script type="application\/octet-stream" id="program-wasm">([^<]*)<\/script>/.exec(html)?.[1].trim() ?? '';
  if (!/^[A-Za-z0-9+/]+=*$/.test(carried)) problems.push(`the WebAssembly is not in base64: ${JSON.stringify(carried.slice(0, 40))}`);
  else {
    const packed = Buffer.from(carried, 'base64');
    const wasm = packed[0] === 0x1f && packed[1] === 0x8b ? gunzipSync(packed) : packed;
    if (wasm.toString('latin1', 0, 4) !== '\0asm') problems.push('the WebAssembly carried is not a module');
    if (packed.length >= wasm.length) problems.push(`the WebAssembly is carried in ${packed.length} bytes, not compressed from ${wasm.length}`);
    console.log(`# the WebAssembly: ${wasm.length} bytes, carried in ${carried.length} characters; the page ${html.length} characters`);
  }
  check('the WebAssembly carried compressed, in base64', problems);
}

try {
  console.log(`# ${await browser.version()}`);
  carriedCase();
  await exitStatusCase();
  await csvCases();
  await ringsCase();
  await namesCase();
  await phoneCases();
  await printCases();
} finally {
  await browser.close();
  rmSync(profile, { recursive: true, force: true });
}

console.log(`sheet test (${browserName}): ${((Date.now() - started) / 1000).toFixed(1)} s`);
cases.end();
