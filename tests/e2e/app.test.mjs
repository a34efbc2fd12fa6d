// The e2e fixture app (fixtures/e2e-app: frames, containers, a table, a timer, an HTTP client,
// translations, a sidebar) compiled by MavorinCLI in debug mode, run through the same behaviours
// as the hand-written runtime fixture. run.mjs fails it when MavorinCLI cannot compile the app.
import { before, after } from 'node:test';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openBrowser } from './lib/browser.mjs';
import { compiledApp } from './lib/compiledapp.mjs';
import { appTests } from './lib/appsuite.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const PROJECT = path.join(here, 'fixtures', 'e2e-app', 'E2eApp.mvr');

let browser;
let app;
const sites = {};

before(async () => {
  app = await compiledApp(PROJECT, {
    debug: true,
    extraFiles: { 'data.json': '{"message": "Hi from the server"}' },
  });
  sites.fixed = app.url;
  browser = await openBrowser();
});

after(async () => {
  if (browser) await browser.close();
  if (app) await app.close();
});

appTests(() => ({ browser, sites }));
