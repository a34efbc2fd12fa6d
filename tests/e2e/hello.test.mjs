// samples/Hello compiled by MavorinCLI and run in chromium (run through run.mjs, which fails it
// when MavorinCLI cannot compile the sample).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openBrowser, openPage } from './lib/browser.mjs';
import { compiledApp } from './lib/compiledapp.mjs';
import { waitForView, assertNoFunctionAttributes, rectOf, assertClean } from './lib/checks.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const HELLO = path.resolve(here, '..', '..', 'samples', 'Hello', 'Hello.mvr');
// The sample's design size and a few of its controls (samples/Hello/__project/views/Main.xml).
const APP = { width: 360, height: 640 };
const SAY_HELLO = { top: 100, left: 80, width: 200, height: 40 };

let browser;
let hello;

before(async () => {
  // MAVORIN_HELLO_URL: check an app that is served already (the IDE's preview server) instead of
  // compiling and serving the sample here.
  const served = process.env.MAVORIN_HELLO_URL;
  hello = served ? { url: served, close: async () => {} } : await compiledApp(HELLO);
  browser = await openBrowser();
});

after(async () => {
  if (browser) await browser.close();
  if (hello) await hello.close();
});

async function open() {
  const opened = await openPage(browser, hello.url);
  await waitForView(opened.page, 'Main');
  return opened;
}

test('the first view shows clean and controls sit where the scaled sheet puts them', async () => {
  const { page, problems } = await open();
  assert.equal((await page.textContent('#Greeting')).trim(), 'Press the button');
  await assertNoFunctionAttributes(page);
  const viewport = page.viewportSize();
  const view = await rectOf(page, '#Main');
  const button = await rectOf(page, '#SayHello');
  const sx = viewport.width / APP.width;
  const sy = viewport.height / APP.height;
  assert.ok(Math.abs(button.x - view.x - SAY_HELLO.left * sx) <= 1, `left ${button.x}`);
  assert.ok(Math.abs(button.y - view.y - SAY_HELLO.top * sy) <= 1, `top ${button.y}`);
  assert.ok(Math.abs(button.width - SAY_HELLO.width * sx) <= 1, `width ${button.width}`);
  assert.ok(Math.abs(button.height - SAY_HELLO.height * sy) <= 1, `height ${button.height}`);
  assertClean(problems);
  await page.close();
});

test('a click runs its event code; views, dialog and back work', async () => {
  const { page, problems } = await open();
  await page.click('#SayHello');
  assert.equal((await page.textContent('#Greeting')).trim(), 'Hello, world!');
  await page.click('#GoSecond');
  await waitForView(page, 'Second');
  await page.click('#Back');
  await waitForView(page, 'Main');
  await page.click('#OpenAbout');
  await page.waitForSelector('#About.show', { state: 'visible' });
  assert.equal(await page.evaluate(() => app._getCurrentView().name), 'About');
  await page.click('#Close');
  await page.waitForSelector('#About', { state: 'hidden' });
  assert.equal(await page.evaluate(() => app._getCurrentView().name), 'Main');
  assertClean(problems);
  await page.close();
});

test('setLanguage translates the view and the resources; back restores the design', async () => {
  const { page, problems } = await open();
  await page.click('#Spanish');
  assert.equal((await page.textContent('#Greeting')).trim(), 'Pulse el botón');
  assert.equal((await page.textContent('#SayHello')).trim(), 'Saludar');
  await page.click('#SayHello');
  assert.equal((await page.textContent('#Greeting')).trim(), '¡Hola, mundo!');
  await page.click('#English');
  assert.equal((await page.textContent('#Greeting')).trim(), 'Press the button');
  assert.equal((await page.textContent('#SayHello')).trim(), 'Say hello');
  assertClean(problems);
  await page.close();
});
