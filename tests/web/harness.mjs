// What the page's smaller tests share: a browser of their own, pages that
// fail the test on an error of theirs or on anything they load but the
// page's file, whole runs, and the report of each case.
//
// A case is a name and the problems found; the test ends with status 1 if
// any case found one.  Every wait is for a condition, with a deadline.
import { launchBrowser, testArguments } from './browser.mjs';

import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export const PROMPT_COUNT = ' Введите начальное число разбиений n';
export const ANSWER = ' Ответ: i=';

// The terminal's rows, one a line, the empty ones at the end left out: the
// lines these tests look for are each within a row.  Run in the page.
export function screenText() {
  const buffer = window.term.buffer.active;
  return Array.from({ length: buffer.length }, (_, y) => buffer.getLine(y).translateToString(true)).join('\n').trimEnd();
}

// Runs work(test) with a browser of its own, started headless with a
// profile of its own, and ends the process with the test's status.
export async function runTest(script, work) {
  const started = Date.now();
  const args = testArguments(script);
  const profile = mkdtempSync(join(tmpdir(), 'page-harness-'));
  const browser = await launchBrowser(args.firefox, profile);
  const test = new Test(browser, args);
  try {
    await work(test);
  } finally {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  }
  console.log(`${script} (${args.browserName}): ${((Date.now() - started) / 1000).toFixed(1)} s`);
  console.log(`${test.passed} passed, ${test.failed} failed`);
  process.exit(test.failed === 0 ? 0 : 1);
}

class Test {
  constructor(browser, { firefox, pageUrl }) {
    this.browser = browser;
    this.firefox = firefox;
    this.pageUrl = pageUrl;
    this.errors = [];
    this.passed = 0;
    this.failed = 0;
  }

  // A page of the test's own, at its first prompt.
  async openPage(viewport = { width: 1000, height: 1200 }) {
    const page = await this.browser.newPage();
    await page.setViewport(viewport);
    page.setDefaultTimeout(10000);
    page.on('pageerror', (error) => this.errors.push(`page error: ${error.message}`));
    page.on('console', (message) => {
      if (message.type() === 'error') this.errors.push(`console error: ${message.text()}`);
    });
    page.on('request', (request) => {
      const url = request.url();
      if (url !== this.pageUrl && !url.startsWith('data:')) this.errors.push(`the page loads ${url.slice(0, 100)}`);
    });
    await page.goto(this.pageUrl);
    await page.evaluate(`window.screenText = ${screenText.toString()}`);
    await page.waitForFunction((prompt) => window.exitStatus === null && window.screenText().includes(prompt), {}, PROMPT_COUNT);
    return page;
  }

  // Runs check(problems) as the case name, its problems and the pages'
  // errors reported; an exception is a problem too.
  async check(name, work) {
    const problems = [];
    try {
      await work(problems);
    } catch (error) {
      problems.push(String(error));
    }
    problems.push(...this.errors.splice(0));
    if (problems.length === 0) {
      ++this.passed;
      console.log(`ok - ${name}`);
    } else {
      ++this.failed;
      console.log(`not ok - ${name}\n  ${problems.join('\n').replaceAll('\n', '\n  ')}`);
    }
  }
}

// A new run, at its first prompt: a run left going (by a case that failed)
// is ended by Ctrl-C, and "Run again" clicked.
export async function startRun(page) {
  if (await page.evaluate(() => window.exitStatus === null)) {
    await page.evaluate(() => window.term.input('\x03', true));
    await page.waitForFunction(() => window.exitStatus !== null);
  }
  await page.click('#again');
  await page.waitForFunction((prompt) => window.exitStatus === null && window.screenText().includes(prompt), {}, PROMPT_COUNT);
}

// A whole run from a paste: its text, then, unless the run faults, q as
// the key that ends it.  Returns the exit status.
export async function pastedRun(page, input, faults = false) {
  await startRun(page);
  await page.evaluate((text) => window.term.paste(text), `${input}\n${faults ? '' : 'q'}`);
  await page.waitForFunction(() => window.exitStatus !== null);
  return page.evaluate(() => window.exitStatus);
}

export function same(problems, what, got, expected) {
  if (JSON.stringify(got) !== JSON.stringify(expected)) problems.push(`${what}: ${JSON.stringify(got)}, expected ${JSON.stringify(expected)}`);
}
