// samples/Showcase (every control kind, one view per group of kinds) compiled by MavorinCLI and run
// in chromium in a phone-sized window, in the scaled layout it is saved with and in the fixed one.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openBrowser, openPage } from './lib/browser.mjs';
import { compiledApp } from './lib/compiledapp.mjs';
import { waitForView, assertNoFunctionAttributes, assertClean } from './lib/checks.mjs';
import { readProject, NON_VISUAL_ROLES } from './lib/viewfile.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const SHOWCASE = path.resolve(here, '..', '..', 'samples', 'Showcase', 'Showcase.mvr');
const PHONE = { width: 360, height: 640 };

const project = readProject(SHOWCASE);
const views = project.views.filter((v) => !v.isDialog && !v.isFrame);

// The visible controls of a view, containers' children included.
function visualControls(controls) {
  return controls.filter((c) => !c.hidden && !NON_VISUAL_ROLES.has(c.role))
    .flatMap((c) => [c, ...visualControls(c.controls)]);
}

// A copy of the project saved with the fixed (unscaled) layout.
function fixedLayoutCopy() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'mvr-showcase-fixed-'));
  fs.cpSync(path.dirname(SHOWCASE), dir, { recursive: true,
    filter: (src) => !/[\\/](compiled|__cache|__history)$/.test(src) });
  const file = path.join(dir, path.basename(SHOWCASE));
  const text = fs.readFileSync(file, 'utf8');
  assert.ok(!text.includes('<Scale>'), 'the sample is saved with the default scaled layout');
  fs.writeFileSync(file, text.replace('<Height>640</Height>', '<Height>640</Height>\r\n    <Scale>0</Scale>'));
  return { file, cleanup: () => fs.rmSync(dir, { recursive: true, force: true }) };
}

let browser;
const apps = {};
let fixedCopy;

before(async () => {
  fixedCopy = fixedLayoutCopy();
  apps.scaled = await compiledApp(SHOWCASE);
  apps.fixed = await compiledApp(fixedCopy.file);
  browser = await openBrowser();
});

after(async () => {
  if (browser) await browser.close();
  for (const app of Object.values(apps)) await app.close();
  if (fixedCopy) fixedCopy.cleanup();
});

// Opens every view from the first one's buttons and checks that each visible control of the view
// has its element inside the phone-sized window.
async function visitEveryView(url, layout) {
  const { page, problems } = await openPage(browser, url, { viewport: PHONE });
  await waitForView(page, 'Main');
  assert.equal(await page.evaluate(() => app.style), layout);
  for (const view of views) {
    if (view.name !== 'Main') {
      await page.click(`#Go${view.name}`);
      await waitForView(page, view.name);
    }
    const controls = visualControls(view.controls);
    const outside = await page.evaluate(({ names, size }) => names.flatMap((n) => {
      const el = document.getElementById(n);
      if (!el) return [`${n}: no element`];
      const r = el.getBoundingClientRect();
      const inside = r.left >= -1 && r.top >= -1 && r.right <= size.width + 1 && r.bottom <= size.height + 1;
      return inside && r.width > 0 && r.height > 0 ? [] : [`${n}: ${r.left},${r.top} ${r.width}x${r.height}`];
    }), { names: controls.map((c) => c.name), size: PHONE });
    assert.deepEqual(outside, [], `${view.name} (${layout}): controls missing or outside the window`);
    await assertNoFunctionAttributes(page);
    if (view.name !== 'Main') {
      await page.click(`#${view.name}Back`);
      await waitForView(page, 'Main');
    }
  }
  assertClean(problems);
  await page.close();
}

test('every view shows all its controls inside a 360 x 640 window (scaled layout)', async () => {
  const names = views.map((v) => v.name);
  assert.ok(names.length >= 4 && names[0] === 'Main', `views: ${names.join(', ')}`);
  await visitEveryView(apps.scaled.url, 'scaled');
});

test('every view shows all its controls inside a 360 x 640 window (fixed layout)', async () => {
  await visitEveryView(apps.fixed.url, 'fixed');
});

test('controls work on their views: bound inputs, view events, the menu and the dialog', async () => {
  const { page, problems } = await openPage(browser, apps.scaled.url, { viewport: PHONE });
  await waitForView(page, 'Main');
  // the navigation bar's menu opens the About dialog
  await page.click('#Navbar1 .navbar-toggler');
  await page.click('#Navbar1 >> text=More');
  await page.click('#Navbar1 >> text=About');
  await page.waitForSelector('#AboutDialog.show', { state: 'visible' });
  await page.click('#CloseAbout');
  await page.waitForSelector('#AboutDialog', { state: 'hidden' });
  // the view's show event fills the table; the range drives the progress bar
  await page.click('#GoDisplay');
  await waitForView(page, 'Display');
  assert.equal(await page.locator('#Table1 tbody tr').count(), 2);
  await page.fill('#Range1', '70');
  assert.equal(Number(await page.evaluate(() => app._getCurrentView().Progress1.value)), 70);
  await page.click('#DisplayBack');
  // typing into a bound input reaches its data object and its key-up event
  await page.click('#GoInputs');
  await waitForView(page, 'Inputs');
  await page.locator('#TextInput1').pressSequentially('Ann');
  assert.equal(await page.evaluate(() => app._getCurrentView().TextInput1.value), 'Ann');
  assert.equal((await page.textContent('#InputsTitle')).trim(), 'Hello, Ann');
  assertClean(problems);
  await page.close();
});
