// The completion catalogue and the Cordova plug-in objects that ship in the program folder:
// every INI file parses cleanly, every role with events has its file, the Cordova wrappers are
// single statements that add one working object to `app` (also without Cordova) and match their
// catalogues, and the control catalogues match the data objects the compiler generates.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import vm from 'node:vm';
import { fileURLToPath } from 'node:url';
import { readIni, memberSections } from './lib/ini.mjs';
import { cliAvailable, CLI, stageProject, compile } from './lib/cli.mjs';
import { CONTROL_OF_ROLE } from './lib/kinds.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const resources = path.resolve(here, '..', '..', 'resources');
const editor = path.join(resources, 'Editor');
const cordova = path.join(resources, 'Cordova');
const binDir = process.env.MAVORIN_BIN_DIR || '';

// Every role code with events (all built-in kinds but the designer comment, 7001).
const ROLES_WITH_EVENTS = [1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 2005,
  2006, 3001, 3002, 3003, 4001, 4002, 4003, 4004, 4005, 4006, 4007, 4008, 4009, 5001, 5002, 5003,
  5004, 5005, 5006, 5007, 5008, 6001, 6002, 6003];

// Folder and `app` member of each Cordova plug-in wrapper, in the compiler's order.
const CORDOVA = [['file', 'file'], ['media', 'media'], ['device', 'device'], ['dialogs', 'dialogs'],
  ['vibration', 'vibration'], ['camera', 'camera'], ['inappbrowser', 'inAppBrowser'],
  ['screenorientation', 'screenOrientation'], ['geolocation', 'geolocation'],
  ['networkinformation', 'network'], ['statusbar', 'statusBar'], ['mediacapture', 'mediaCapture'],
  ['batterystatus', 'battery']];

function iniFiles() {
  const files = [];
  const walk = (dir) => {
    for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
      const p = path.join(dir, e.name);
      if (e.isDirectory()) walk(p);
      else if (e.name.endsWith('.ini')) files.push(p);
    }
  };
  walk(editor);
  walk(cordova);
  return files;
}

test('every shipped INI file parses, without duplicate sections, with quoted args', () => {
  const files = iniFiles();
  assert.ok(files.length >= 41 + 13, `only ${files.length} INI files`);
  for (const file of files) {
    const ini = readIni(file);
    assert.deepEqual(ini.problems, [], path.relative(resources, file));
    assert.ok(memberSections(ini).length > 0, `${path.relative(resources, file)} names no member`);
  }
});

test('the catalogue has the app, window, page files and one file per role with events', () => {
  const en = path.join(editor, 'en-US');
  for (const name of ['app', 'window', 'view', 'dialog', 'frame', ...ROLES_WITH_EVENTS]) {
    assert.ok(fs.existsSync(path.join(en, `${name}.ini`)), `${name}.ini`);
  }
  assert.ok(!fs.existsSync(path.join(en, '7001.ini')), 'the designer comment has no events');
  for (const role of ROLES_WITH_EVENTS) {
    const ini = readIni(path.join(en, `${role}.ini`));
    const control = ini.sections.find((s) => s.name === 'control');
    assert.ok(control && control.keys.hint, `${role}.ini has no control hint`);
  }
  // The app members are named as event code writes them: app.<member>.
  for (const name of memberSections(readIni(path.join(en, 'app.ini')))) {
    assert.match(name, /^app\.[A-Za-z]\w*$/, name);
  }
});

test('each interface language gets the whole catalogue in the program folder', () => {
  assert.ok(binDir, 'MAVORIN_BIN_DIR is not set (CTest sets it to the program folder)');
  const en = fs.readdirSync(path.join(editor, 'en-US')).sort();
  for (const lang of ['en-US', 'es-ES']) {
    const dir = path.join(binDir, 'Editor', lang);
    assert.ok(fs.existsSync(dir), `Editor/${lang} is missing`);
    assert.deepEqual(fs.readdirSync(dir).filter((f) => f.endsWith('.ini')).sort(), en, lang);
  }
  for (const [folder] of CORDOVA) {
    assert.ok(fs.existsSync(path.join(binDir, 'Cordova', folder, 'object.js')), folder);
  }
});

// A browser without Cordova, as far as the wrappers look at it.
function browserSandbox() {
  const listeners = [];
  const window = {
    addEventListener: (type) => listeners.push(type),
    open: (url, target) => ({ url, target }),
    alert: () => {}, confirm: () => true, prompt: () => 'typed',
    screen: {},
  };
  const sandbox = {
    app: {},
    window,
    navigator: { userAgent: 'test', appVersion: '5.0', vendor: 'test', onLine: true },
    Audio: function Audio(src) { this.src = src; this.addEventListener = () => {}; },
    FileReader: function FileReader() {},
    Blob: function Blob() {},
    Math, JSON, String, Number, Boolean, Object, Array, isNaN,
  };
  return { sandbox: vm.createContext(sandbox), listeners };
}

test('each Cordova wrapper is one statement adding one object to app, sane without Cordova', () => {
  for (const [folder, member] of CORDOVA) {
    const source = fs.readFileSync(path.join(cordova, folder, 'object.js'), 'utf8');
    assert.ok(source.endsWith('\n'), `${folder}/object.js must end with a line break`);
    const script = new vm.Script(source, { filename: `${folder}/object.js` });
    const { sandbox } = browserSandbox();
    script.runInContext(sandbox);
    assert.deepEqual(Object.keys(sandbox.app), [member], folder);
    const obj = sandbox.app[member];
    assert.equal(typeof obj, 'object', folder);
    // One statement: nothing but comments around a single `app.<member> = ...;`.
    const code = source.replace(/\/\*[\s\S]*?\*\//g, '').trim();
    assert.ok(code.startsWith(`app.${member} = `) && code.endsWith(';'), `${folder} is not one statement`);
    // The catalogue names members the object has.
    const ini = readIni(path.join(cordova, folder, 'en-US', 'editor.ini'));
    for (const name of memberSections(ini)) {
      const parts = name.split('.');
      assert.equal(parts[0], 'app', name);
      let target = sandbox;
      for (const p of parts) target = target === undefined ? undefined : target[p];
      assert.notEqual(target, undefined, `${folder}: ${name} does not exist`);
    }
  }
});

test('without Cordova the wrappers answer instead of throwing', () => {
  const { sandbox } = browserSandbox();
  for (const [folder] of CORDOVA) {
    vm.runInContext(fs.readFileSync(path.join(cordova, folder, 'object.js'), 'utf8'), sandbox);
  }
  const { app } = sandbox;
  assert.equal(app.device.info().platform, 'browser');
  assert.equal(app.device.isCordova(), false);
  assert.equal(app.network.isOnline(), true);
  assert.equal(app.file.available(), false);
  assert.equal(app.statusBar.available(), false);
  assert.doesNotThrow(() => app.statusBar.hide());
  assert.equal(app.vibration.vibrate(100), false);
  const failures = [];
  app.camera.takePicture(() => failures.push('ok?'), (e) => failures.push(String(e)));
  app.mediaCapture.captureImage(() => failures.push('ok?'), (e) => failures.push(e.message));
  app.geolocation.getPosition(() => failures.push('ok?'), (e) => failures.push(e.message));
  app.file.readText('x', () => failures.push('ok?'), (e) => failures.push(e.message));
  assert.equal(failures.length, 4);
  assert.ok(failures.every((f) => f !== 'ok?'));
  let answer = null;
  app.dialogs.prompt('name?', (r) => { answer = r; });
  assert.deepEqual({ ...answer }, { buttonIndex: 1, input1: 'typed' });
  assert.deepEqual({ ...app.inAppBrowser.open('https://example.org') }, { url: 'https://example.org', target: '_blank' });
  let battery = null;
  app.battery.refresh((s) => { battery = s; });
  assert.deepEqual({ ...battery }, { level: null, isPlugged: null });
});

// The data object members of each control of the generated Kinds view, read from app.js (the
// generator writes a control's members at 12 blanks inside its block at 10).
function controlMembers(appJs, control) {
  const lines = appJs.split(/\r\n|\r|\n/);
  const start = lines.findIndex((l) => l === `          ${control}: {`);
  if (start < 0) return null;
  const members = [];
  for (let i = start + 1; i < lines.length && !/^ {10}\},?$/.test(lines[i]); i++) {
    const m = lines[i].match(/^ {12}([A-Za-z_$][\w$]*):/);
    if (m) members.push(m[1]);
  }
  return members;
}

test('every member a control catalogue names is in the generated data object; all Cordova objects compile in', () => {
  assert.ok(cliAvailable(), `${CLI || 'MavorinCLI (MAVORIN_BIN_DIR is not set)'} does not exist: build it first`);
  const staged = stageProject(path.join(here, 'fixtures', 'kinds-app', 'Kinds.mvr'));
  try {
    const result = compile(staged);
    assert.ok(result.ok, `MavorinCLI does not compile the Kinds app (exit ${result.status}):\n${result.output}`);
    const appJs = fs.readFileSync(path.join(staged.www, 'app', 'scripts', 'app.js'), 'utf8');
    for (const [role, control] of Object.entries(CONTROL_OF_ROLE)) {
      const members = controlMembers(appJs, control);
      assert.ok(members, `no data object for ${control}`);
      const sections = memberSections(readIni(path.join(editor, 'en-US', `${role}.ini`)));
      assert.deepEqual(sections.filter((s) => !members.includes(s)), [], `${role}.ini vs ${control}`);
    }
    assert.ok(!/\/\/__CORDOVA_PLUGINS_OBJECTS__/i.test(appJs), 'the Cordova plug-in objects are not inserted');
    const errors = result.output.split(/\r?\n/).filter((l) => /error|missing|fail/i.test(l));
    assert.deepEqual(errors, [], 'error lines of a compile with every Cordova plug-in flag set');
    for (const [, member] of CORDOVA) {
      assert.equal(appJs.split(`app.${member} = `).length - 1, 1, `app.${member} in app.js`);
    }
  } finally {
    staged.cleanup();
  }
});
