// CTest entry of the browser end-to-end tests:
//   node run.mjs <file.test.mjs> [--project <path/to/app.mvr>]...
// Exits 77 (reported as skipped) only when a tool the browser tests need is missing: the test
// packages (playwright-core) or chromium; under CI (MAVORIN_CI=1), where every tool is installed,
// a missing one fails instead. A project that does not compile, or whose output still holds a
// marker of the template, fails: that is the compiler's fault, never a reason to skip. Otherwise
// runs the test file with node's test runner and returns its exit code.
import fs from 'node:fs';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const SKIP = 77;
// The Node.js version decides which playwright-core can run; say which one this run uses.
console.log(`node ${process.version}`);
const here = path.dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const testFile = path.resolve(here, args[0] || '');
const projects = [];
for (let i = 1; i < args.length; i++) {
  if (args[i] === '--project' && args[i + 1]) projects.push(path.resolve(args[++i]));
}

function fail(reason) {
  console.log(`FAILED: ${reason}`);
  process.exit(1);
}

function missingTool(reason) {
  if (process.env.MAVORIN_CI === '1') fail(`${reason}; under CI (MAVORIN_CI=1) every tool must be installed`);
  console.log(`SKIPPED: ${reason}`);
  process.exit(SKIP);
}

try {
  createRequire(path.join(here, 'package.json')).resolve('playwright-core');
} catch {
  missingTool('playwright-core is not installed (run scripts/install-deps)');
}
const { chromiumAvailable, CHROMIUM } = await import('./lib/browser.mjs');
if (!chromiumAvailable()) missingTool(`chromium is not installed at ${CHROMIUM} (run scripts/install-deps)`);

if (projects.length > 0) {
  const { cliAvailable, CLI, stageProject, compile, unfilledMarkers } = await import('./lib/cli.mjs');
  if (!cliAvailable()) fail(`${CLI || 'MavorinCLI (MAVORIN_BIN_DIR is not set)'} does not exist: build it first`);
  for (const project of projects) {
    if (!fs.existsSync(project)) fail(`${project} does not exist`);
    const staged = stageProject(project);
    const result = compile(staged);
    const left = result.ok ? unfilledMarkers(staged.www) : [];
    staged.cleanup();
    if (!result.ok) {
      console.log(result.output);
      fail(`MavorinCLI does not compile ${path.basename(project)} (exit ${result.status})`);
    }
    if (left.length > 0) {
      fail(`MavorinCLI leaves markers of the template in ${path.basename(project)}: ${left.join(', ')}`);
    }
  }
}

// One test file per run, so its tests run one after the other on every Node.js version.
const run = spawnSync(process.execPath, ['--test', testFile], {
  stdio: 'inherit',
});
process.exit(run.status === null ? 1 : run.status);
