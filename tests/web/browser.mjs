// The browsers the page's tests drive with puppeteer-core: Debian's
// Chromium, or Firefox over WebDriver BiDi, each found on PATH (or named by
// $CHROMIUM, $FIREFOX) and started headless with a profile of the test's
// own.  Chromium is kept off the network it would otherwise reach for
// (this machine has none), and takes --no-sandbox only when run as root.
import puppeteer from 'puppeteer-core';

import { accessSync, constants } from 'node:fs';
import { delimiter, join } from 'node:path';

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

export function launchBrowser(firefox, profile) {
  if (firefox) {
    return puppeteer.launch({
      browser: 'firefox',
      protocol: 'webDriverBiDi',
      executablePath: findBrowser('FIREFOX', ['firefox-esr', 'firefox']),
      headless: true,
      userDataDir: profile,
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
