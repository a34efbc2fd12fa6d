// Compiles a project with the program folder's MavorinCLI, under a temporary HOME and in a copy of
// the project folder, so that nothing is written into the source tree or the user's folders.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { spawnSync } from 'node:child_process';

export const BIN_DIR = process.env.MAVORIN_BIN_DIR || '';
export const CLI = BIN_DIR ? path.join(BIN_DIR, 'MavorinCLI') : '';

export function cliAvailable() {
  return CLI !== '' && fs.existsSync(CLI);
}

function copyDir(src, dst) {
  fs.mkdirSync(dst, { recursive: true });
  for (const entry of fs.readdirSync(src, { withFileTypes: true })) {
    if (entry.name === 'compiled' || entry.name === '__cache' || entry.name === '__history') continue;
    const s = path.join(src, entry.name);
    const d = path.join(dst, entry.name);
    if (entry.isDirectory()) copyDir(s, d);
    else fs.copyFileSync(s, d);
  }
}

// Copies the project folder holding `projectFile` into a fresh temporary folder.
export function stageProject(projectFile) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'mvr-e2e-project-'));
  const dir = path.join(work, 'project');
  copyDir(path.dirname(projectFile), dir);
  fs.mkdirSync(path.join(work, 'home'), { recursive: true });
  return {
    work,
    home: path.join(work, 'home'),
    project: path.join(dir, path.basename(projectFile)),
    www: path.join(dir, 'compiled', 'www'),
    output: path.join(dir, 'compiled'),
    cleanup: () => fs.rmSync(work, { recursive: true, force: true }),
  };
}

// Runs MavorinCLI on a staged project; returns { ok, status, output }.
export function compile(staged, { debug = false } = {}) {
  const args = [staged.project];
  if (debug) args.push('/debug');
  const result = spawnSync(CLI, args, {
    env: { ...process.env, HOME: staged.home, XDG_CONFIG_HOME: path.join(staged.home, '.config') },
    input: '\n',
    encoding: 'utf8',
    timeout: 10 * 60 * 1000, // only a guard against a hang
  });
  const output = `${result.stdout || ''}${result.stderr || ''}${result.error ? String(result.error) : ''}`;
  const ok = result.status === 0 && fs.existsSync(path.join(staged.www, 'index.html'));
  return { ok, status: result.status, output };
}

// Markers a complete compile always fills. While the compiler leaves one of them in its output it
// cannot compile yet: the app would not load.
const PAGE_MARKERS = ['APP_THEME', 'APP_STYLE', '<!-- USER_VIEWPORT -->', '<!-- DIALOGS -->',
  '<!-- USER_STYLES -->', '<!-- USER_SCRIPTS -->', '<!-- PROGRESSIVE_WEBAPP -->'];
const SCRIPT_MARKERS = ['//__APP_VUEJS_CONFIG__', '//__APP_DATA__', '//__APP_USER_FUNCTIONS__',
  '//__APP_ROUTES__', '//__APP_FRAMES__', '//__APP_VIEWS__', '//__APP_DIALOGS__',
  '//__APP_PLUGINS_OBJECTS__', '//__CORDOVA_PLUGINS_OBJECTS__'];

export function unfilledMarkers(www) {
  const left = [];
  const page = fs.readFileSync(path.join(www, 'index.html'), 'utf8');
  for (const m of PAGE_MARKERS) if (page.includes(m)) left.push(`index.html: ${m}`);
  const appJs = path.join(www, 'app', 'scripts', 'app.js');
  const script = fs.existsSync(appJs) ? fs.readFileSync(appJs, 'utf8').toLowerCase() : '';
  if (!script) left.push('app.js is missing');
  for (const m of SCRIPT_MARKERS) if (script.includes(m.toLowerCase())) left.push(`app.js: ${m}`);
  return left;
}
