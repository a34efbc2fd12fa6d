// One control of every kind on a view (fixtures/kinds-app, every Cordova plug-in flag set),
// compiled by MavorinCLI: each kind renders where its style puts it and answers a representative
// interaction; every member its completion catalogue names exists. run.mjs fails it when
// MavorinCLI cannot compile the app.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openBrowser, openPage } from './lib/browser.mjs';
import { compiledApp } from './lib/compiledapp.mjs';
import { startEchoServer } from './lib/wsecho.mjs';
import {
  waitForView, assertNoFunctionAttributes, rectOf, assertClean, pageTimePassed,
} from './lib/checks.mjs';
import { readIni, memberSections } from './lib/ini.mjs';
import { tone, PNG_1X1 } from './lib/media.mjs';
import { CONTROL_OF_ROLE } from './lib/kinds.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const FIXTURE = path.join(here, 'fixtures', 'kinds-app');
const LAYOUT = JSON.parse(fs.readFileSync(path.join(FIXTURE, 'layout.json'), 'utf8'));
const EDITOR = path.resolve(here, '..', '..', 'resources', 'Editor', 'en-US');

let browser;
let kinds;
let echo;
let opened;

before(async () => {
  kinds = await compiledApp(path.join(FIXTURE, 'Kinds.mvr'), {
    extraFiles: {
      'pic.png': PNG_1X1,
      'tone.wav': tone(),
      'inner.html': '<!DOCTYPE html><html><body>inner</body></html>',
      'data.json': '{"message": "done"}',
    },
  });
  echo = await startEchoServer();
  browser = await openBrowser();
  opened = await openPage(browser, kinds.url, { viewport: { width: LAYOUT.app.width, height: 900 } });
  await waitForView(opened.page, 'Kinds');
});

after(async () => {
  if (browser) await browser.close();
  if (echo) await echo.close();
  if (kinds) await kinds.close();
});

const page = () => opened.page;
const js = (fn, arg) => page().evaluate(fn, arg);

test('the page loads clean, with no function in any DOM attribute', async () => {
  await page().waitForFunction(() => window.iframeLoaded >= 1 && window.imageLoaded === true);
  await assertNoFunctionAttributes(page());
  assertClean(opened.problems);
});

test('every visual kind sits where the fixed style sheet puts it', async () => {
  const view = await rectOf(page(), '#Kinds');
  for (const [name, want] of Object.entries(LAYOUT.controls)) {
    const got = await rectOf(page(), `#${name}`);
    assert.ok(Math.abs(got.x - view.x - want.left) <= 1, `${name} left ${got.x - view.x}`);
    assert.ok(Math.abs(got.y - view.y - want.top) <= 1, `${name} top ${got.y - view.y}`);
    assert.ok(Math.abs(got.width - want.width) <= 1, `${name} width ${got.width}`);
    assert.ok(Math.abs(got.height - want.height) <= 1, `${name} height ${got.height}`);
  }
});

test('inputs: select, multi-select, radio group, range, check box, file', async () => {
  await page().selectOption('#Select1', 'Blue');
  assert.equal(await js(() => window.selectChanged), '2:Blue');
  await js(() => { app._getLoadedViews().Kinds.Select1.itemIndex = 0; });
  assert.equal(await page().inputValue('#Select1'), 'Red');

  assert.deepEqual(await js(() => Array.from(document.querySelector('#Multi1').selectedOptions, (o) => o.value)), ['Green']);
  await page().selectOption('#Multi1', ['Red', 'Blue']);
  assert.equal(await js(() => window.multiChanged), 'Red,Blue');

  await page().click('label[for="RadioA-input"]');
  assert.equal(await js(() => window.radioValue), 'a');
  await page().click('label[for="RadioB-input"]');
  assert.equal(await js(() => window.radioValue), 'b');
  assert.equal(await page().isChecked('#RadioA-input'), false);

  await js(() => {
    const range = document.querySelector('#Range1');
    range.value = '80';
    range.dispatchEvent(new Event('input', { bubbles: true }));
  });
  assert.equal(await js(() => window.rangeValue), 80);
  assert.equal(await js(() => app._getLoadedViews().Kinds.Range1.value), 80);

  await page().click('label[for="Check1-input"]');
  assert.equal(await js(() => window.checkValue), true);
  assert.equal(await page().isChecked('#Switch1-input'), true);

  await page().setInputFiles('#File1-input', { name: 'notes.txt', mimeType: 'text/plain', buffer: Buffer.from('hi') });
  assert.equal(await js(() => window.fileChosen), 'notes.txt');
  assertClean(opened.problems);
});

test('command kinds: dropdown item, navbar item and subitem, push and image buttons', async () => {
  assert.ok(await js(() => document.querySelector('#Drop1').classList.contains('dropright')));
  await page().click('#Drop1 .dropdown-toggle');
  await page().click('#Drop1 .dropdown-item:has-text("Second")');
  assert.equal(await js(() => window.dropClicked), 'Second:2');
  assert.equal(await js(() => app._getLoadedViews().Kinds.Drop1.item.index), 2);

  await page().click('#Navbar1 .navbar-toggler');
  await page().waitForSelector('#Navbar1 .navbar-collapse.show');
  await page().click('#Navbar1 .nav-link:has-text("Home")');
  assert.equal(await js(() => window.navClicked), 'Home:0:-1');
  // The item click closes the menu; open it again once it has closed.
  await page().waitForSelector('#Navbar1 .navbar-collapse:not(.show):not(.collapsing)', { state: 'attached' });
  await page().click('#Navbar1 .navbar-toggler');
  await page().waitForSelector('#Navbar1 .navbar-collapse.show');
  await page().click('#Navbar1 .nav-link:has-text("More")');
  await page().click('#Navbar1 .dropdown-item:has-text("Sub")');
  assert.equal(await js(() => window.navClicked), 'Sub:1:0');

  await page().click('#Push1');
  await page().click('#ImgPush1');
  assert.deepEqual(await js(() => [window.pushed, window.imagePushed]), [true, true]);
  await page().click('#htmlBold');
  assert.equal(await js(() => window.htmlClicked), true);
  assertClean(opened.problems);
});

test('display kinds: carousel, table, progress, images', async () => {
  await page().click('#Carousel1 .carousel-control-next');
  await page().waitForFunction(() => document.querySelectorAll('#Carousel1 .carousel-item')[1].classList.contains('active'));
  // The slide has ended: its classes are gone, and the "slid" event (sent a task later) handled.
  await page().waitForFunction(() => !document.querySelector('#Carousel1 [class*="carousel-item-"]'));
  await js(() => new Promise((resolve) => setTimeout(resolve, 0)));
  await js(() => document.querySelector('#Carousel1 .carousel-item.active').click());
  assert.equal(await js(() => window.slideClicked), '1:Two');

  await js(() => { app._getLoadedViews().Kinds.Table1.data = [{ name: 'Ann' }, { name: 'Bob' }]; });
  await page().click('#Table1Row1');
  assert.equal(await js(() => window.rowClicked), 'Bob:1:1');

  await js(() => { app._getLoadedViews().Kinds.Progress1.value = 75; });
  assert.equal(await js(() => document.querySelector('#Progress1 .progress-bar').style.width), '75%');

  await js(() => { app._getLoadedViews().Kinds.Image1.url = 'missing.png'; });
  await page().waitForFunction(() => window.imageFailed === true);
  opened.allow(/missing\.png/);
  assertClean(opened.problems);
});

test('media, HTTP, timer and WebSocket kinds', async () => {
  await js(() => app._getLoadedViews().Kinds.Audio1.play());
  await page().waitForFunction(() => !document.querySelector('#Audio1').paused);
  assert.equal(await js(() => app._getLoadedViews().Kinds.Audio1.paused), false);
  await js(() => app._getLoadedViews().Kinds.Audio1.pause());
  await page().waitForFunction(() => document.querySelector('#Audio1').paused);
  assert.equal(await js(() => app._getLoadedViews().Kinds.Audio1.paused), true);

  await js(() => app._getLoadedViews().Kinds.Http1.execute());
  await page().waitForFunction(() => window.httpDone === 'done');

  await js(() => app._getLoadedViews().Kinds.Timer1.start());
  await page().waitForFunction(() => window.ticks >= 2);
  await js(() => app._getLoadedViews().Kinds.Timer1.stop());
  const ticks = await js(() => window.ticks);
  // Four of its 100 ms periods of the page's own time: a tick still due would have come.
  await pageTimePassed(page(), 400);
  assert.equal(await js(() => window.ticks), ticks);

  await js((url) => {
    const ws = app._getLoadedViews().Kinds.Ws1;
    ws.url = url;
    ws.open();
  }, echo.url);
  await page().waitForFunction(() => window.wsMessage === 'ping');
  assert.equal(await js(() => app._getLoadedViews().Kinds.Ws1.status), 1);
  await js(() => app._getLoadedViews().Kinds.Ws1.close());
  assertClean(opened.problems);
});

test('every member a control catalogue names exists on the generated control', async () => {
  for (const [role, name] of Object.entries(CONTROL_OF_ROLE)) {
    const sections = memberSections(readIni(path.join(EDITOR, `${role}.ini`)));
    const missing = await js(([control, members]) => {
      const obj = app._getLoadedViews().Kinds[control];
      return obj ? members.filter((m) => !(m in obj)) : ['(no control)'];
    }, [name, sections]);
    assert.deepEqual(missing, [], `${role}.ini names members ${name} lacks`);
  }
});

test('the Cordova plug-in objects are on the app and work without Cordova', async () => {
  const objects = ['file', 'media', 'device', 'dialogs', 'vibration', 'camera', 'inAppBrowser',
    'screenOrientation', 'geolocation', 'network', 'statusBar', 'mediaCapture', 'battery'];
  assert.deepEqual(await js((names) => names.filter((n) => typeof app[n] !== 'object'), objects), []);
  assert.equal(await js(() => app.device.info().platform), 'browser');
  assert.equal(await js(() => typeof app.network.isOnline()), 'boolean');
  assertClean(opened.problems);
});
