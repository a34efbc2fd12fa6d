// The behaviours every compiled app must show, shared by the hand-written runtime fixture
// (runtime.test.mjs) and the same app compiled by MavorinCLI (app.test.mjs). Both apps hold the
// same views, controls and event code (fixtures/runtime-app, fixtures/e2e-app).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openPage } from './browser.mjs';
import { readIni, memberSections } from './ini.mjs';
import { LAYOUT } from '../fixtures/runtime-app/app.mjs';
import {
  waitForView, assertNoFunctionAttributes, rectOf, assertClean, pageTimePassed,
} from './checks.mjs';

// env(): { browser, sites: { fixed: url, scaled?: url } }, filled in by the caller's before().
const EDITOR = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..', '..',
  'resources', 'Editor', 'en-US');
const members = (name) => memberSections(readIni(path.join(EDITOR, `${name}.ini`)));

export function appTests(env) {
  async function openApp(style = 'fixed', hash = '') {
    const opened = await openPage(env().browser, env().sites[style] + hash);
    await waitForView(opened.page, 'Main');
    return opened;
  }

  test('the first view shows, clean, with no function in any DOM attribute', async () => {
    const { page, problems } = await openApp();
    assert.equal(await page.evaluate(() => window.appMounted), true);
    assert.equal(await page.textContent('#Label1'), 'Hello');
    assert.equal(await page.inputValue('#Input1'), 'abc');
    await assertNoFunctionAttributes(page);
    assertClean(problems);
    await page.close();
  });

  test('controls sit where the fixed and the scaled style sheets put them', async () => {
    for (const style of Object.keys(env().sites)) {
      const { page, problems } = await openApp(style);
      const viewport = page.viewportSize();
      const [sx, sy] = style === 'fixed' ? [1, 1] : [viewport.width / 320, viewport.height / 480];
      const view = await rectOf(page, '#Main');
      const cases = [
        ['#Button1', LAYOUT.Button1, view],
        ['#Input1', LAYOUT.Input1, view],
        ['#Box1', LAYOUT.Box1, view],
      ];
      for (const [selector, want, origin] of cases) {
        const got = await rectOf(page, selector);
        assert.ok(Math.abs(got.x - origin.x - want.left * sx) <= 1, `${style} ${selector} left ${got.x}`);
        assert.ok(Math.abs(got.y - origin.y - want.top * sy) <= 1, `${style} ${selector} top ${got.y}`);
        assert.ok(Math.abs(got.width - want.width * sx) <= 1, `${style} ${selector} width ${got.width}`);
        assert.ok(Math.abs(got.height - want.height * sy) <= 1, `${style} ${selector} height ${got.height}`);
      }
      // Inside a container and a frame, positions are relative to the box.
      const box = await rectOf(page, '#Box1');
      const boxLabel = await rectOf(page, '#BoxLabel');
      assert.ok(Math.abs(boxLabel.x - box.x - box.width * (150 / 300)) <= 1, `${style} BoxLabel`);
      const frame = await rectOf(page, '#HeaderFrame');
      const title = await rectOf(page, '.Header-TitleLabel');
      assert.ok(Math.abs(title.x - frame.x - frame.width * (100 / 200)) <= 1 || style === 'fixed');
      assert.ok(Math.abs(title.x - frame.x - 100) <= 1 || style === 'scaled');
      if (style === 'scaled') {
        assert.ok(Math.abs(view.width - viewport.width) <= 1, 'the scaled view fills the viewport');
      } else {
        assert.equal(Math.round(view.width), 320);
      }
      assertClean(problems);
      await page.close();
    }
  });

  test('a click runs its event code and the view click handler', async () => {
    const { page, problems } = await openApp();
    await page.click('#Button1');
    assert.equal(await page.textContent('#Label1'), 'Clicked abc');
    assert.equal(await page.evaluate(() => window.viewClicks), 1);
    assertClean(problems);
    await page.close();
  });

  test('typing updates the bound value and code updates the field', async () => {
    const { page, problems } = await openApp();
    await page.fill('#Input1', 'typed');
    assert.equal(await page.evaluate(() => app._getLoadedViews().Main.Input1.value), 'typed');
    await page.click('#SetButton');
    assert.equal(await page.inputValue('#Input1'), 'from code');
    assert.equal(await page.textContent('#SetButton'), 'Done');
    // The change event (on leaving the field) ran once for the click on the button, once now.
    await page.fill('#Input1', 'changed');
    await page.press('#Input1', 'Tab');
    assert.equal(await page.evaluate(() => window.inputChanges), 2);
    assert.equal(await page.evaluate(() => app._getLoadedViews().Main.Input1.value), 'changed');
    assertClean(problems);
    await page.close();
  });

  test('a timer ticks, stops itself, and the page sees no more ticks', async () => {
    const { page, problems } = await openApp();
    await page.click('#TimerButton');
    await page.waitForFunction(() => document.querySelector('#TickLabel').textContent === '3');
    // Four of its 50 ms periods of the page's own time: a tick still due would have come.
    await pageTimePassed(page, 200);
    assert.equal(await page.textContent('#TickLabel'), '3');
    assert.equal(await page.evaluate(() => app._getLoadedViews().Main.Timer1.timer), null);
    assertClean(problems);
    await page.close();
  });

  test('a dialog opens, becomes the current view and closes', async () => {
    const { page, problems } = await openApp();
    await page.evaluate(() => app.showDialog('Dialog1'));
    await page.waitForSelector('#Dialog1.show', { state: 'visible' });
    assert.equal(await page.evaluate(() => app._getCurrentView().name), 'Dialog1');
    assert.equal(await page.evaluate(() => window.dialogShows), 1);
    await page.click('#CloseButton');
    await page.waitForSelector('#Dialog1', { state: 'hidden' });
    await page.waitForFunction(() => window.dialogHides === 1);
    assert.equal(await page.evaluate(() => app._getCurrentView().name), 'Main');
    assert.equal(await page.evaluate(() => app.internal.activeDialog), null);
    assertClean(problems);
    await page.close();
  });

  test('showView with a query, then back, keeps the input and shows the view again', async () => {
    const { page, problems } = await openApp();
    assert.equal(await page.evaluate(() => window.mainShows), 1);
    await page.fill('#Input1', 'keep me');
    await page.evaluate(() => app.showView('Second', { id: '7' }));
    await waitForView(page, 'Second');
    assert.equal(await page.textContent('#Label2'), 'Second 7');
    assert.equal(await page.evaluate(() => app.query.id), '7');
    assert.equal(await page.evaluate(() => app._getCurrentView().name), 'Second');
    await page.evaluate(() => app.goBack());
    await waitForView(page, 'Main');
    assert.equal(await page.inputValue('#Input1'), 'keep me');
    assert.equal(await page.evaluate(() => window.mainShows), 2);
    assert.equal(await page.evaluate(() => app.query), false);
    assertClean(problems);
    await page.close();
  });

  test('an unknown route shows the first view', async () => {
    const { page, problems } = await openApp('fixed', '#/no/such/view');
    assert.equal(await page.textContent('#Label1'), 'Hello');
    assertClean(problems);
    await page.close();
  });

  test('setLanguage translates views, frames, resources and the sidebar; back restores', async () => {
    const opened = await openApp();
    const { page, problems } = opened;
    const read = () => page.evaluate(() => ({
      label: document.querySelector('#Label1').textContent,
      frame: document.querySelector('.Header-TitleLabel').textContent,
      resource: app.resource('greeting'),
      sidebar: app.sidebar.header,
      items: app.sidebar.items.length,
    }));
    assert.deepEqual(await read(), { label: 'Hello', frame: 'Title', resource: 'Hello world', sidebar: 'Menu', items: 2 });
    assert.equal(await page.evaluate(() => app.setLanguage('es')), true);
    assert.deepEqual(await read(), { label: 'Hola', frame: 'Título', resource: 'Hola mundo', sidebar: 'Menú', items: 2 });
    // A view created after the switch is translated when it is created.
    await page.evaluate(() => app.showView('Second'));
    await waitForView(page, 'Second');
    assert.equal(await page.textContent('#Label3'), 'Tres');
    await page.evaluate(() => app.goBack());
    await waitForView(page, 'Main');
    await page.evaluate(() => app.showDialog('Dialog1'));
    await page.waitForSelector('#Dialog1.show', { state: 'visible' });
    assert.equal(await page.textContent('#CloseButton'), 'Cerrar');
    await page.click('#CloseButton');
    await page.waitForSelector('#Dialog1', { state: 'hidden' });
    assert.equal(await page.evaluate(() => app.setLanguage('en')), true);
    assert.deepEqual(await read(), { label: 'Hello', frame: 'Title', resource: 'Hello world', sidebar: 'Menu', items: 2 });
    assert.equal(await page.evaluate(() => app._getLoadedDialogs().Dialog1.CloseButton.text), 'Close');
    assert.equal(await page.evaluate(() => app._getLoadedViews().Second.Label3.text), 'Three');
    // An unknown language changes nothing and says so.
    assert.equal(await page.evaluate(() => app.setLanguage('xx')), false);
    opened.allow(/unknown language/);
    assertClean(problems);
    await page.close();
  });

  test("an HTTP control's done handler runs", async () => {
    const { page, problems } = await openApp();
    await page.click('#HttpButton');
    await page.waitForFunction(() => document.querySelector('#Label1').textContent !== 'Hello');
    assert.equal(await page.textContent('#Label1'), 'Hi from the server 200');
    assertClean(problems);
    await page.close();
  });

  test("a table row click, a sidebar item click and a user function reach their code", async () => {
    const { page, problems } = await openApp();
    await page.click('#Table1Row1');
    assert.equal(await page.evaluate(() => window.rowClicked), 'Bob:1');
    assert.equal(await page.evaluate(() => app._getLoadedViews().Main.Table1.record.index), 1);
    await page.evaluate(() => app.showSidebar());
    await page.click('#Main .mvr-sidebar-subitem');
    assert.equal(await page.evaluate(() => window.sidebarClicked), '1:0');
    assert.equal(await page.evaluate(() => app.sidebar.item.index), 1);
    assert.equal(await page.evaluate(() => app.double(21)), 42);
    assertClean(problems);
    await page.close();
  });

  test("in a debug compile a thrown error reaches the app's error event", async () => {
    const opened = await openApp();
    const { page, problems } = opened;
    await page.click('#ErrorButton');
    await page.waitForFunction(() => window.lastError !== undefined);
    assert.match(await page.evaluate(() => window.lastError), /boom/);
    opened.allow(/boom/);
    assertClean(problems);
    await page.close();
  });

  test('every member the app, view, dialog and frame catalogues name exists on the page', async () => {
    const { page, problems } = await openApp();
    await page.waitForFunction(() => !!app._getLoadedDialogs().Dialog1);
    const missing = await page.evaluate((lists) => {
      const lacking = [];
      for (const name of lists.app) {
        let target = window;
        for (const part of name.split('.')) target = target === undefined ? undefined : target[part];
        if (target === undefined) lacking.push(name);
      }
      const objects = {
        view: app._getLoadedViews().Main,
        dialog: app._getLoadedDialogs().Dialog1,
        frame: app._getLoadedFrames().Header,
      };
      for (const kind of ['view', 'dialog', 'frame']) {
        for (const name of lists[kind]) if (!(name in objects[kind])) lacking.push(`${kind}.${name}`);
      }
      return lacking;
    }, { app: members('app'), view: members('view'), dialog: members('dialog'), frame: members('frame') });
    assert.deepEqual(missing, []);
    assertClean(problems);
    await page.close();
  });

  test('the alert, the theme switch and the HTTP request body rules', async () => {
    const { page, problems } = await openApp();
    await page.evaluate(() => {
      window.alertClosed = null;
      app.showAlert('Saved', 'Note', 'info', ['OK', 'Undo'], (index) => { window.alertClosed = index; });
    });
    await page.waitForSelector('.mvr-alert.alert-info', { state: 'visible' });
    assert.equal(await page.textContent('.mvr-alert .alert-heading'), 'Note');
    await page.click('.mvr-alert button:has-text("Undo")');
    assert.equal(await page.evaluate(() => window.alertClosed), 1);
    assert.equal(await page.locator('.mvr-alert').count(), 0);

    const themes = await page.evaluate(() => [app.setTheme('default'), app.setTheme('../../x'),
      app.setTheme('not-shipped'), document.querySelector('#mvr-theme').getAttribute('href')]);
    assert.deepEqual(themes, [true, false, false, 'app/styles/default.css']);

    const bodies = await page.evaluate(() => {
      const t = (method, contentType, data) => {
        const out = app._transformHttpRequest({ method, contentType, data });
        return out instanceof FormData ? `FormData:${[...out.keys()].join(',')}` : out;
      };
      const form = new FormData();
      form.append('f', '1');
      return [
        t('GET', 'application/x-www-form-urlencoded', { a: 1, b: 'x y' }),
        t('head', 'application/json', { a: 1 }),
        t('POST', 'application/json; charset=utf-8', { a: [1, 2] }),
        t('POST', false, { a: 1, b: 2 }),
        t('POST', 'application/x-www-form-urlencoded', { a: 1 }),
        t('POST', 'application/json', 'raw text'),
        t('PUT', 'application/json', form),
      ];
    });
    assert.deepEqual(bodies, ['a=1&b=x%20y', 'a=1', '{"a":[1,2]}', 'FormData:a,b', 'a=1', 'raw text', 'FormData:f']);
    assertClean(problems);
    await page.close();
  });

  test('a touch swipe reaches the swipe events of the view and of a table', async () => {
    const { page, problems } = await openApp();
    const swipe = (selector, dx) => page.evaluate(([sel, delta]) => {
      const el = document.querySelector(sel);
      const r = el.getBoundingClientRect();
      const x = r.left + r.width / 2;
      const y = r.top + r.height / 2;
      const touch = (cx) => new Touch({ identifier: 1, target: el, clientX: cx, clientY: y });
      el.dispatchEvent(new TouchEvent('touchstart', { bubbles: true, touches: [touch(x)], changedTouches: [touch(x)] }));
      el.dispatchEvent(new TouchEvent('touchend', { bubbles: true, touches: [], changedTouches: [touch(x + delta)] }));
    }, [selector, dx]);
    await swipe('#Table1', 80);
    assert.equal(await page.evaluate(() => window.tableSwiped), 'right');
    assert.equal(await page.evaluate(() => window.viewSwiped), undefined);
    await swipe('#Label1', -80);
    assert.equal(await page.evaluate(() => window.viewSwiped), 'left');
    // A short move is no swipe.
    await page.evaluate(() => { window.viewSwiped = undefined; });
    await swipe('#Label1', -20);
    assert.equal(await page.evaluate(() => window.viewSwiped), undefined);
    assertClean(problems);
    await page.close();
  });
}
