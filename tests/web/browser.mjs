// The browsers the page's tests drive with puppeteer-core: Debian's
// Chromium, or Firefox over WebDriver BiDi, each found on PATH (or named by
// $CHROMIUM, $FIREFOX) and started headless with a profile of the test's
// own.  Chromium is kept off the network it would otherwise reach for
// (this machine has none), and takes --no-sandbox only when run as root.
// Each test takes one command line:
//
//   node TEST.mjs PAGE.html [--browser chromium|firefox] [--screenshots DIR]
import puppeteer from 'puppeteer-core';

import { accessSync, constants } from 'node:fs';
import { delimiter, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

// The test's command line: { firefox, browserName, pageUrl, screenshots
// (a directory, or null) }; a wrong one ends the test with status 2.
export function testArguments(test) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const at = args.indexOf(name);
    return at >= 0 ? args.splice(at, 2)[1] : fallback;
  };
  const browserName = option('--browser', 'chromium');
  const screenshots = option('--screenshots', null);
  if (args.length !== 1 || !['chromium', 'firefox'].includes(browserName)) {
    console.error(`usage: node ${test} PAGE.html [--browser chromium|firefox] [--screenshots DIR]`);
    process.exit(2);
  }
  return {
    firefox: browserName === 'firefox',
    browserName,
    pageUrl: pathToFileURL(resolve(args[0])).href,
    screenshots: screenshots === null ? null : resolve(screenshots),
  };
}

export function findBrowser(variable, names) {
  if (process.env[variable]) return process.env[variable];
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of names) {
      const candidate = join(dir, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  throw new Error(`no ${names[0]}: install it or set ${variable}`);
}

// Firefox takes the colour scheme its pages see ('dark' or 'light') only
// at its start, from a preference; Chromium's pages are given theirs by the
// test (Page.emulateMediaFeatures).
export function launchBrowser(firefox, profile, scheme = null) {
  if (firefox) {
    return puppeteer.launch({
      browser: 'firefox',
      protocol: 'webDriverBiDi',
      executablePath: findBrowser('FIREFOX', ['firefox-esr', 'firefox']),
      headless: true,
      userDataDir: profile,
      extraPrefsFirefox: scheme ? { 'layout.css.prefers-color-scheme.content-override': scheme === 'dark' ? 0 : 1 } : {},
    });
  }
  return puppeteer.launch({
    executablePath: findBrowser('CHROMIUM', ['chromium', 'chromium-browser', 'google-chrome']),
    ignoreDefaultArgs: true,
    args: [
      '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
      ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
      'about:blank',
    ],
  });
}

// The report of a test's cases, one line each: "ok - name", or "not ok -
// name" with its problems beneath.  end() writes the totals and ends the
// process, with status 1 if any case found a problem.
export function caseReport() {
  let passed = 0;
  let failed = 0;
  return {
    check(name, problems) {
      if (problems.length === 0) {
        ++passed;
        console.log(`ok - ${name}`);
      } else {
        ++failed;
        console.log(`not ok - ${name}\n  ${problems.join('\n').replaceAll('\n', '\n  ')}`);
      }
    },
    end() {
      console.log(`${passed} passed, ${failed} failed`);
      process.exit(failed === 0 ? 0 : 1);
    },
  };
}
