// Static checks of the app template: the markers the compiler fills, where they stand, and the
// files the compiler expects to find or to append to.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { cliAvailable, CLI, stageProject, compile } from './lib/cli.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const source = path.resolve(here, '..', '..');
const template = path.join(source, 'resources', 'Template');
const www = path.join(template, 'www');
const binDir = process.env.MAVORIN_BIN_DIR || '';

const read = (rel) => fs.readFileSync(path.join(www, rel), 'utf8');
const appJs = read('app/scripts/app.js');
const indexHtml = read('index.html');

const EVENT_MARKERS = [
  'JAVASCRIPT_ERROR', 'VUEJS_ERROR', 'MOUNTED', 'VIEW_CHANGE', 'DOM_READY', 'DEVICE_READY',
  'BATTERY_STATUS', 'BATTERY_LOW', 'BATTERY_CRITICAL', 'PAUSE', 'RESUME', 'BACK_BUTTON',
  'VOLUME_UP_BUTTON', 'VOLUME_DOWN_BUTTON', 'RESIZE', 'MESSAGE', 'CONTEXT_MENU', 'ONLINE', 'OFFLINE',
  'CLICK', 'DOUBLE_CLICK', 'ORIENTATION_CHANGE', 'KEY_UP', 'KEY_DOWN', 'MOUSE_UP', 'MOUSE_DOWN',
  'MOUSE_MOVE', 'WEBEXTENSION_MESSAGE', 'SWIPE_RIGHT', 'SWIPE_LEFT', 'SIDEBAR_ITEM_CLICK',
  'SIDEBAR_HEADER_CLICK',
].map((e) => `//__APP_${e}_EVENT__`);
const ATTACH_MARKERS = ['//__APP_BACK_BUTTON_EVENT_ATTACH__', '//__APP_VOLUME_UP_EVENT_ATTACH__',
  '//__APP_VOLUME_DOWN_EVENT_ATTACH__'];
const JS_MARKERS = ['//__APP_VUEJS_CONFIG__', '//__APP_FRAMES__', '//__APP_VIEWS__',
  '//__APP_DIALOGS__', '//__APP_ROUTES__', '//__APP_DATA__', '//__APP_USER_FUNCTIONS__',
  '//__APP_PLUGINS_OBJECTS__', '//__CORDOVA_PLUGINS_OBJECTS__', ...EVENT_MARKERS, ...ATTACH_MARKERS];
const HTML_MARKERS = ['<!-- USER_VIEWPORT -->', '<!-- USER_METATAGS -->', '<!-- DIALOGS -->',
  '<!-- USER_STYLES -->', '<!-- USER_SCRIPTS -->', '<!-- PROGRESSIVE_WEBAPP -->'];

function occurrences(text, marker, ignoreCase) {
  const hay = ignoreCase ? text.toLowerCase() : text;
  const needle = ignoreCase ? marker.toLowerCase() : marker;
  let count = 0;
  for (let i = hay.indexOf(needle); i >= 0; i = hay.indexOf(needle, i + 1)) count++;
  return count;
}

function lineOf(text, marker) {
  return text.split(/\r\n|\r|\n/).find((l) => l.includes(marker));
}

test('each marker of app.js and index.html is there exactly once, on its own line', () => {
  assert.equal(JS_MARKERS.length, 44);
  for (const marker of JS_MARKERS) {
    // The compiler matches most app.js markers in any letter case, so count that way.
    assert.equal(occurrences(appJs, marker, true), 1, marker);
    assert.equal(lineOf(appJs, marker).trim(), marker, `${marker} is not alone on its line`);
  }
  for (const marker of HTML_MARKERS) {
    assert.equal(occurrences(indexHtml, marker, false), 1, marker);
    assert.equal(lineOf(indexHtml, marker).trim(), marker, `${marker} is not alone on its line`);
  }
  for (const word of ['APP_THEME', 'APP_STYLE']) {
    assert.equal(occurrences(indexHtml, word, false), 1, word);
  }
  assert.match(indexHtml, /<link id="mvr-theme"[^>]*href="app\/styles\/APP_THEME\.css"/);
  assert.match(indexHtml, /href="app\/styles\/APP_STYLE\.css"/);
});

test('no app.js marker stands inside a block comment, and app.js parses', () => {
  const blocks = appJs.match(/\/\*[\s\S]*?\*\//g) || [];
  for (const block of blocks) {
    for (const marker of JS_MARKERS) assert.ok(!block.includes(marker), `${marker} in a comment`);
  }
  assert.doesNotThrow(() => new Function(appJs));
  for (const file of ['runtime.js', 'applangs.js', 'content.js', 'background.js', 'pluginscomps.js']) {
    assert.doesNotThrow(() => new Function(read(`app/scripts/${file}`)), file);
  }
});

test('app.js places the markers where the generated code needs them', () => {
  const pos = (m) => appJs.indexOf(m);
  // Frames before views before dialogs, all before the router that refers to the views.
  assert.ok(pos('//__APP_VUEJS_CONFIG__') < pos('window.appViews = window.appViews || {}'));
  assert.ok(pos('window.appFrames = window.appFrames || {}') < pos('//__APP_FRAMES__'));
  assert.ok(pos('//__APP_FRAMES__') < pos('//__APP_VIEWS__'));
  assert.ok(pos('//__APP_VIEWS__') < pos('//__APP_DIALOGS__'));
  assert.match(appJs, /routes: \[\s*\/\/__APP_ROUTES__\s*\]/);
  // The data is a function returning the object that holds the data marker.
  assert.match(appJs, /data: function \(\) \{\s*return \{\s*\/\/__APP_DATA__/);
  // The three attach markers share one method that begins with `var self = this;`.
  assert.match(appJs, /_appAttachHardwareButtons: function \(\) \{\s*var self = this;\s*\/\/__APP_BACK_BUTTON_EVENT_ATTACH__\s*\/\/__APP_VOLUME_UP_EVENT_ATTACH__\s*\/\/__APP_VOLUME_DOWN_EVENT_ATTACH__\s*\}/);
  // Each event marker is the last statement of its own method, so a user `return` skips nothing.
  for (const marker of EVENT_MARKERS) {
    const after = appJs.slice(pos(marker) + marker.length);
    assert.match(after, /^\s*\},/, `${marker} is not the end of its method`);
  }
  for (const name of ['_appEventOnSidebarItemClick', '_appEventOnSidebarHeaderClick',
    '_appEventOnBackButton', '_appEventOnVolumeUpButton', '_appEventOnVolumeDownButton']) {
    assert.match(appJs, new RegExp(`\\b${name}: function`), name);
  }
  // Plug-in objects are statements after the instance and before it is mounted.
  assert.ok(pos('var app = new Vue(') < pos('//__APP_PLUGINS_OBJECTS__'));
  assert.ok(pos('//__APP_PLUGINS_OBJECTS__') < pos('//__CORDOVA_PLUGINS_OBJECTS__'));
  assert.ok(pos('//__CORDOVA_PLUGINS_OBJECTS__') < pos('app.$mount("#app")'));
});

test('index.html: dialogs inside #app, no inline script, scripts in order', () => {
  const open = indexHtml.indexOf('<div id="app">');
  assert.ok(open > 0);
  // Find the matching end of #app by counting div tags.
  let depth = 0;
  let close = -1;
  const re = /<\/?div\b[^>]*>/g;
  re.lastIndex = open;
  for (let m = re.exec(indexHtml); m; m = re.exec(indexHtml)) {
    depth += m[0].startsWith('</') ? -1 : 1;
    if (depth === 0) {
      close = m.index;
      break;
    }
  }
  const dialogs = indexHtml.indexOf('<!-- DIALOGS -->');
  assert.ok(dialogs > open && dialogs < close, 'DIALOGS marker outside #app');
  assert.ok(indexHtml.indexOf('<router-view v-bind:app="app">') > open);

  const scripts = [...indexHtml.matchAll(/<script\b([^>]*)>([\s\S]*?)<\/script>/g)];
  for (const [, attrs, body] of scripts) {
    assert.match(attrs, /\bsrc="[^"]+"/, 'a script without src');
    assert.equal(body.trim(), '', 'an inline script');
  }
  assert.doesNotMatch(indexHtml, /\son[a-z]+\s*=/i, 'an inline event handler attribute');
  assert.doesNotMatch(indexHtml, /javascript:/i);
  const order = scripts.map(([, attrs]) => attrs.match(/src="([^"]+)"/)[1].split('/').pop());
  assert.deepEqual(order, ['cordova.js', 'jquery.min.js', 'bootstrap.bundle.min.js', 'moment.min.js',
    'vue.min.js', 'vue-router.min.js', 'runtime.js', 'applangs.js', 'pluginscomps.js', 'app.js']);
  const userScripts = indexHtml.indexOf('<!-- USER_SCRIPTS -->');
  assert.ok(indexHtml.indexOf('applangs.js') < userScripts && userScripts < indexHtml.indexOf('pluginscomps.js'));
});

test('the template holds www only, every file the compiler appends to, and no app content', () => {
  assert.deepEqual(fs.readdirSync(template), ['www']);
  for (const rel of ['index.html', 'app/scripts/app.js', 'app/scripts/runtime.js',
    'app/scripts/applangs.js', 'app/scripts/content.js', 'app/scripts/background.js',
    'app/scripts/pluginscomps.js', 'app/styles/pluginscomps.css', 'app/styles/shared.css',
    'app/styles/fixed.css', 'app/styles/scaled.css']) {
    assert.ok(fs.statSync(path.join(www, rel)).isFile(), rel);
  }
  assert.equal(read('app/scripts/pluginscomps.js'), '');
  assert.equal(read('app/styles/pluginscomps.css'), '');
  for (const dir of ['app/views/html', 'app/images']) {
    const entries = fs.readdirSync(path.join(www, dir));
    assert.ok(entries.every((e) => e.startsWith('.')), `${dir} holds ${entries}`);
  }
  assert.ok(!fs.existsSync(path.join(www, 'app', 'vendor')), 'third-party files in the source tree');
  assert.ok(fs.existsSync(path.join(source, 'resources', 'Themes', 'default.css')));
  assert.ok(!/window\.mvr\s*=/.test(read('app/scripts/runtime.js')), 'the runtime defines window.mvr');
});

test('the built template loads every file its page names, with licences', () => {
  assert.ok(binDir, 'MAVORIN_BIN_DIR is not set (CTest sets it to the program folder)');
  const built = path.join(binDir, 'Template', 'www');
  const refs = [...indexHtml.matchAll(/(?:src|href)="([^"]+)"/g)].map((m) => m[1])
    .filter((r) => !/APP_THEME|APP_STYLE|^cordova\.js$|^app\/images\/icon\.png$/.test(r));
  for (const ref of refs) assert.ok(fs.existsSync(path.join(built, ref)), `missing ${ref}`);
  const vendor = path.join(built, 'app', 'vendor');
  for (const dir of fs.readdirSync(vendor)) {
    assert.ok(fs.readdirSync(path.join(vendor, dir)).some((f) => /^LICEN[CS]E/i.test(f)), `${dir} licence`);
  }
  for (const font of ['fa-solid-900.woff2', 'fa-regular-400.woff2', 'fa-brands-400.woff2']) {
    assert.ok(fs.existsSync(path.join(vendor, 'fontawesome', 'webfonts', font)), font);
  }
  const pkg = JSON.parse(fs.readFileSync(path.join(source, 'resources', 'vendor', 'package.json'), 'utf8'));
  assert.deepEqual(pkg.dependencies, {
    '@fortawesome/fontawesome-free': '5.15.4', 'animate.css': '4.1.1', bootstrap: '4.6.2',
    jquery: '3.7.1', moment: '2.30.1', vue: '2.7.16', 'vue-router': '3.6.5',
  });
  assert.ok(fs.existsSync(path.join(binDir, 'Themes', 'default.css')));
});

test('two compiles leave the files the compiler appends to the same size', () => {
  assert.ok(cliAvailable(), `${CLI || 'MavorinCLI (MAVORIN_BIN_DIR is not set)'} does not exist: build it first`);
  const staged = stageProject(path.join(source, 'samples', 'Hello', 'Hello.mvr'));
  try {
    const files = ['app/scripts/pluginscomps.js', 'app/styles/pluginscomps.css', 'app/scripts/content.js',
      'app/scripts/background.js', 'app/styles/shared.css', 'app/scripts/applangs.js'];
    const sizes = () => files.map((f) => fs.statSync(path.join(staged.www, f)).size);
    const first = compile(staged);
    assert.ok(first.ok, `MavorinCLI does not compile samples/Hello (exit ${first.status}):\n${first.output}`);
    const before = sizes();
    const second = compile(staged);
    assert.ok(second.ok, second.output);
    assert.deepEqual(sizes(), before);
  } finally {
    staged.cleanup();
  }
});
