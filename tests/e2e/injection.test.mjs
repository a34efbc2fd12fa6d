// A project whose names and values try to break out of their attributes, string literals and
// style rules: the compile reports the names it refuses, and in chromium the app shows its view
// while none of the injected code runs.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openBrowser, openPage } from './lib/browser.mjs';
import { stageProject, compile } from './lib/cli.mjs';
import { serve } from './lib/server.mjs';
import { waitForView } from './lib/checks.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const PROJECT = path.join(here, 'fixtures', 'injection-app', 'Injection.mvr');

let browser;
let staged;
let site;
let result;

before(async () => {
  staged = stageProject(PROJECT);
  result = compile(staged);
  site = await serve(staged.www);
  browser = await openBrowser();
});

after(async () => {
  if (browser) await browser.close();
  if (site) await site.close();
  if (staged) staged.cleanup();
});

test('the refused names are reported and the compile counts as failed', () => {
  assert.equal(result.status, 1, result.output);
  assert.match(result.output, /Failed\./);
  for (const line of [
    'Invalid resource name: "a:window.pwned=4,b"',
    'Invalid control name: "X];window.pwned=7;//"',
    'Invalid frame name: "Panel && (window.pwned=8)"',
    'display: none',
  ]) {
    assert.ok(result.output.includes(line), `missing report: ${line}`);
  }
  const page = fs.readFileSync(path.join(staged.www, 'index.html'), 'utf8');
  assert.ok(!page.includes('<script>window.pwned'), page);
  assert.ok(!page.includes('onload="window.pwned'), page);
  assert.ok(!page.includes('onerror="window.pwned'), page);
});

test('no injected code runs in the compiled app', async () => {
  const { page } = await openPage(browser, site.url);
  await waitForView(page, 'Main');
  assert.equal((await page.textContent('#Label1')).trim(), 'Still here');
  // The body keeps its display: the declaration that closed its rule was dropped.
  assert.notEqual(await page.evaluate(() => getComputedStyle(document.body).display), 'none');
  await page.waitForTimeout(500);
  assert.equal(await page.evaluate(() => window.pwned), undefined);
  await page.close();
});
