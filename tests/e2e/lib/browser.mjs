// Drives Debian's chromium through playwright-core and collects every page error, console error
// and failed request, so a test can demand that an app runs clean.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { HANG_GUARD_MS } from './checks.mjs';

export const CHROMIUM = process.env.MAVORIN_CHROMIUM || '/usr/bin/chromium';

const FLAGS = [
  '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--autoplay-policy=no-user-gesture-required',
];

export function chromiumAvailable() {
  return fs.existsSync(CHROMIUM);
}

// Requests whose failure is expected outside Cordova.
function isExpectedFailure(url) {
  return /\/cordova\.js(\?|$)/.test(url);
}

export async function openBrowser() {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'mvr-chromium-'));
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: CHROMIUM,
    headless: true,
    args: FLAGS,
    viewport: { width: 640, height: 960 },
  });
  return {
    context,
    async close() {
      await context.close();
      fs.rmSync(userDataDir, { recursive: true, force: true });
    },
  };
}

// Opens `url` in a new page and records the problems it reports.
export async function openPage(browser, url, { viewport } = {}) {
  const page = await browser.context.newPage();
  // Every wait of the page (for a selector, a function, a click's target) only guards against a
  // hang.
  page.setDefaultTimeout(HANG_GUARD_MS);
  page.setDefaultNavigationTimeout(HANG_GUARD_MS);
  if (viewport) await page.setViewportSize(viewport);
  const problems = [];
  const expected = [];
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('console', (msg) => {
    if (msg.type() !== 'error') return;
    const where = msg.location()?.url || '';
    const text = `console error: ${msg.text()} (${where})`;
    if (isExpectedFailure(where) || /cordova\.js/.test(msg.text())) return;
    problems.push(text);
  });
  page.on('requestfailed', (req) => {
    if (!isExpectedFailure(req.url())) {
      problems.push(`request failed: ${req.url()} ${req.failure()?.errorText || ''}`);
    }
  });
  page.on('response', (res) => {
    if (res.status() >= 400 && !isExpectedFailure(res.url())) {
      problems.push(`HTTP ${res.status()}: ${res.url()}`);
    }
  });
  await page.goto(url, { waitUntil: 'load' });
  return {
    page,
    problems,
    expected,
    // Errors a test provokes on purpose are taken out of the list.
    allow(pattern) {
      for (let i = problems.length - 1; i >= 0; i--) {
        if (pattern.test(problems[i])) expected.push(...problems.splice(i, 1));
      }
    },
  };
}
