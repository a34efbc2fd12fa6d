// Names that collide somewhere in the generated app but are free where fixtures/names-app uses
// them (a reserved word in a frame or as a page name, an inherited member on a view, a dialog's
// member name on a view), compiled by MavorinCLI in debug mode: the app runs clean with all of
// them. The names that collide fail the compile (tests/compiler, tests/cli).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openBrowser, openPage } from './lib/browser.mjs';
import { compiledApp } from './lib/compiledapp.mjs';
import { waitForView, assertClean } from './lib/checks.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const PROJECT = path.join(here, 'fixtures', 'names-app', 'Names.mvr');

let browser;
let app;

before(async () => {
  app = await compiledApp(PROJECT, { debug: true });
  browser = await openBrowser();
});

after(async () => {
  if (browser) await browser.close();
  if (app) await app.close();
});

const text = async (page, selector) => (await page.textContent(selector)).trim();
const VIEW_LABELS = ['constructor', 'toString', 'let', 'show', 'undefined'];
const FRAME_LABELS = ['class', 'classes', 'show', 'app', '_free', 'default'];

test('view and frame controls show, answer and translate under their names', async () => {
  const { page, problems } = await openPage(browser, app.url);
  await waitForView(page, 'Main');
  for (const name of VIEW_LABELS) {
    assert.equal(await text(page, `[id="${name}"]`), name);
    assert.equal(await page.evaluate((n) => app._getCurrentView()[n].text, name), name);
  }
  for (const name of FRAME_LABELS) {
    assert.equal(await text(page, `.new-${name}`), name);
    assert.equal(await page.evaluate((n) => app._getLoadedFrames().new[n].text, name), name);
  }
  await page.click('#toString');
  assert.equal(await page.evaluate(() => window.clicked), 'toString');
  await page.click('.new-class');
  assert.equal(await page.evaluate(() => window.frameClicked), 'class');
  await page.evaluate(() => app.setLanguage('es'));
  assert.equal(await text(page, '#toString'), 'es toString');
  assert.equal(await text(page, '.new-class'), 'es class');
  await page.evaluate(() => app.setLanguage('en'));
  assert.equal(await text(page, '#toString'), 'toString');
  assert.equal(await text(page, '.new-default'), 'default');
  assertClean(problems);
  await page.close();
});

test('a view named default and a dialog named function open and close', async () => {
  const { page, problems } = await openPage(browser, app.url);
  await waitForView(page, 'Main');
  await page.evaluate(() => app.showView('default'));
  await waitForView(page, 'default');
  assert.equal(await text(page, '#static'), 'static');
  assert.equal(await page.evaluate(() => app._getLoadedViews().default.hide.text), 'hide');
  await page.evaluate(() => app.goBack());
  await waitForView(page, 'Main');
  await page.evaluate(() => app.showDialog('function'));
  await page.waitForSelector('[id="function"].show', { state: 'visible' });
  assert.equal(await page.evaluate(() => app._getCurrentView().name), 'function');
  assert.equal(await text(page, '#transitionName'), 'transitionName');
  await page.click('#transitionName');
  assert.equal(await page.evaluate(() => window.dialogClicked), 'transitionName');
  await page.evaluate(() => app.hideDialog('function'));
  await page.waitForSelector('[id="function"]', { state: 'hidden' });
  assert.equal(await page.evaluate(() => app._getCurrentView().name), 'Main');
  assertClean(problems);
  await page.close();
});
