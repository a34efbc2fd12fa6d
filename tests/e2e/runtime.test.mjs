// The app runtime driven by a hand-written compiled app (fixtures/runtime-app): everything the
// generated code relies on, in a real browser, before and independently of the compiler.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serve } from './lib/server.mjs';
import { openBrowser, openPage } from './lib/browser.mjs';
import { layOut } from './lib/compiled.mjs';
import { fixtureApp } from './fixtures/runtime-app/app.mjs';
import { appTests } from './lib/appsuite.mjs';
import { until } from './lib/checks.mjs';

let browser;
const servers = [];
const sites = {};
let cspSite;
let brokenSite;
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'mvr-e2e-runtime-'));

before(async () => {
  for (const style of ['fixed', 'scaled']) {
    const www = layOut(fixtureApp({ style }), path.join(tmp, style), { style, debug: true });
    const site = await serve(www);
    servers.push(site);
    sites[style] = site.url;
  }
  // The browser-extension policy: no inline script, no eval beyond what Vue's compiler needs.
  const strict = await serve(path.join(tmp, 'fixed', 'www'), {
    headers: { 'Content-Security-Policy': "script-src 'self' 'unsafe-eval'; object-src 'self'" },
  });
  servers.push(strict);
  cspSite = strict.url;
  // A server that cannot deliver one view page.
  const broken = await serve(path.join(tmp, 'fixed', 'www'), {
    routes: { '/app/views/html/Second.html': (req, res) => res.writeHead(500).end('broken') },
  });
  servers.push(broken);
  brokenSite = broken.url;
  browser = await openBrowser();
});

after(async () => {
  if (browser) await browser.close();
  for (const s of servers) await s.close();
  fs.rmSync(tmp, { recursive: true, force: true });
});

appTests(() => ({ browser, sites }));

test('the app runs under the browser-extension content security policy', async () => {
  const { page, problems } = await openPage(browser, cspSite);
  await page.waitForSelector('#Main.app-view', { state: 'visible' });
  await page.click('#Button1');
  assert.equal(await page.textContent('#Label1'), 'Clicked abc');
  await page.evaluate(() => app.showDialog('Dialog1'));
  await page.waitForSelector('#Dialog1.show', { state: 'visible' });
  assert.deepEqual(problems, []);
  await page.close();
});

test('a view page that fails to load is logged, and the app goes on', async () => {
  const opened = await openPage(browser, brokenSite);
  const { page, problems } = opened;
  await page.waitForSelector('#Main.app-view', { state: 'visible' });
  await page.evaluate(() => app.showView('Second'));
  const logged = /cannot load the page "app\/views\/html\/Second\.html" \(500\)/;
  await until(() => problems.some((p) => logged.test(p)), `${logged}, in: ${problems.join('\n')}`);
  opened.allow(/Second\.html/);
  assert.deepEqual(problems, []);
  await page.evaluate(() => app.showView('Main'));
  await page.click('#Button1');
  assert.equal(await page.textContent('#Label1'), 'Clicked abc');
  await page.close();
});
