// A project whose names and values try to break out of their attributes, string literals and
// style rules (picture references, item lists, the sidebar's lists in every language, style
// declarations, texts with "</script>" and U+2028): the compile reports the names and values it
// refuses, every generated script parses, and in chromium the app shows its view without a page
// error while none of the injected code runs and the rules after a refused declaration still
// apply.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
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
    'The Items of "Main.Dropdown1" is no JSON list and is left out',
    'The Sources of "Main.Carousel1" is no JSON list and is left out',
    'of "Main.Button2" leaves a quote, a bracket or a comment open and is left out',
    '"record" is a reserved name.',
    'The sidebar Items of the app is no JSON list and is left out',
    'The sidebar Items of the "es" language is no JSON list and is left out',
  ]) {
    assert.ok(result.output.includes(line), `missing report: ${line}`);
  }
  const page = fs.readFileSync(path.join(staged.www, 'index.html'), 'utf8');
  assert.ok(!page.includes('<script>window.pwned'), page);
  assert.ok(!page.includes('onload="window.pwned'), page);
  assert.ok(!page.includes('onerror="window.pwned'), page);
});

test('every generated script parses', () => {
  const scripts = path.join(staged.www, 'app', 'scripts');
  for (const name of fs.readdirSync(scripts).filter((n) => n.endsWith('.js'))) {
    const check = spawnSync(process.execPath, ['--check', path.join(scripts, name)], {
      encoding: 'utf8',
    });
    assert.equal(check.status, 0, `${name}: ${check.stderr}`);
  }
  const app = fs.readFileSync(path.join(scripts, 'app.js'), 'utf8');
  assert.ok(app.includes('url: "x.png\\x22+(window.pwned=11)+\\x22"'), 'image url quoted');
  assert.ok(app.includes('image: "images\\\\xmas.png"'), 'backslash kept');
});

test('no injected code runs in the compiled app', async () => {
  const { page, problems } = await openPage(browser, site.url);
  await waitForView(page, 'Main');
  assert.equal((await page.textContent('#Label1')).trim(), 'Still here');
  // The body keeps its display: the declaration that closed its rule was dropped.
  assert.notEqual(await page.evaluate(() => getComputedStyle(document.body).display), 'none');
  // Code slipped into an image's address or handlers would run as it loads or fails: every image
  // has, and the tasks that report it have run.
  await page.waitForFunction(() => [...document.images].every((image) => image.complete));
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 0)));
  assert.equal(await page.evaluate(() => window.pwned), undefined);
  assert.deepEqual(problems.filter((p) => p.startsWith('page error')), []);
  // The refused declaration took nothing with it: the next control's rule applies.
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('Button3')).color),
    'rgb(0, 128, 0)');
  assert.ok(await page.$('#Image1'));
  await page.close();
});
