// Translated labels inside containers (the compiler's fixture tests/fixtures/compiler/projects/boxes:
// on a view two containers deep beside an untranslated one, in a dialog and in a frame) compiled by
// MavorinCLI: switching the language at run time shows their translations, switching back their
// design texts, as for the page's own controls.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openBrowser, openPage } from './lib/browser.mjs';
import { compiledApp } from './lib/compiledapp.mjs';
import { waitForView, assertClean } from './lib/checks.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const PROJECT = path.join(here, '..', 'fixtures', 'compiler', 'projects', 'boxes', 'Boxes.mvr');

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

test('labels inside containers follow the language switched at run time', async () => {
  const { page, problems } = await openPage(browser, app.url);
  await waitForView(page, 'Main');
  const read = () => page.evaluate(() => {
    const text = (selector) => document.querySelector(selector).textContent.trim();
    return { top: text('#Top'), inner: text('#Inner'), plain: text('#Plain'), deep: text('#Deep'),
             frame: text('.Strip-Caption') };
  });
  const design = { top: 'Top', inner: 'Inside', plain: 'Plain', deep: 'Deep', frame: 'Band' };
  assert.deepEqual(await read(), design);
  assert.equal(await page.evaluate(() => app.setLanguage('es')), true);
  assert.deepEqual(await read(), { top: 'Arriba', inner: 'Dentro', plain: 'Plain', deep: 'Hondo', frame: 'Banda' });
  // A dialog made after the switch is translated as it is made.
  await page.evaluate(() => app.showDialog('Note'));
  await page.waitForSelector('#Note.show', { state: 'visible' });
  assert.equal((await page.textContent('#Message')).trim(), 'Guardado');
  assert.equal(await page.evaluate(() => app.setLanguage('en')), true);
  assert.equal((await page.textContent('#Message')).trim(), 'Saved');
  assert.deepEqual(await read(), design);
  assertClean(problems);
  await page.close();
});
