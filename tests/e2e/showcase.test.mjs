// samples/Showcase (every control kind on one view) compiled by MavorinCLI and run in chromium.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openBrowser, openPage } from './lib/browser.mjs';
import { compiledApp } from './lib/compiledapp.mjs';
import { waitForView, assertNoFunctionAttributes, assertClean } from './lib/checks.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const SHOWCASE = path.resolve(here, '..', '..', 'samples', 'Showcase', 'Showcase.mvr');
const MAIN_VIEW = path.resolve(here, '..', '..', 'samples', 'Showcase', '__project', 'views', 'Main.xml');
const NON_VISUAL = new Set(['6001', '6002', '6003', '7001', '20001']);

// The visual controls of the main view, read from its view file: [name, role].
function visualControls() {
  const xml = fs.readFileSync(MAIN_VIEW, 'utf8');
  const found = [];
  const re = /<Control Role="(\d+)">\s*<Name>([^<]+)<\/Name>/g;
  let m;
  while ((m = re.exec(xml))) if (!NON_VISUAL.has(m[1])) found.push([m[2].trim(), m[1]]);
  return found;
}

let browser;
let app;

before(async () => {
  app = await compiledApp(SHOWCASE);
  browser = await openBrowser();
});

after(async () => {
  if (browser) await browser.close();
  if (app) await app.close();
});

test('every control kind renders on the first view without a page error', async () => {
  const { page, problems } = await openPage(browser, app.url);
  await waitForView(page, 'Main');
  const controls = visualControls();
  assert.ok(controls.length >= 25, `only ${controls.length} visual controls found in the view file`);
  const missing = await page.evaluate((names) => names.filter((n) => !document.getElementById(n)),
                                      controls.map(([name]) => name));
  assert.deepEqual(missing, [], 'controls without an element on the page');
  await assertNoFunctionAttributes(page);
  // typing into a bound input reaches its data object
  await page.fill('#TextInput1', 'typed');
  const value = await page.evaluate(() => app._getCurrentView().TextInput1.value);
  assert.equal(value, 'typed');
  assertClean(problems);
  await page.close();
});
