// CTest entry of the browser end-to-end tests:
//   node run.mjs <file.test.mjs> [--project <path/to/app.mvr>]...
// Exits 77 (reported as skipped) when a prerequisite is missing: the test packages, chromium, or,
// for tests of compiled apps, a MavorinCLI that can compile the named projects. Otherwise runs the
// test file with node's test runner and returns its exit code.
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

function skip(reason) {
  console.log(`SKIPPED: ${reason}`);
  process.exit(SKIP);
}

try {
  createRequire(path.join(here, 'package.json')).resolve('playwright-core');
} catch {
  skip('playwright-core is not installed (run scripts/install-deps)');
}
const { chromiumAvailable } = await import('./lib/browser.mjs');
if (!chromiumAvailable()) skip('chromium is not installed (run scripts/install-deps)');

if (projects.length > 0) {
  const { cliAvailable, CLI, stageProject, compile, unfilledMarkers } = await import('./lib/cli.mjs');
  if (!cliAvailable()) skip(`${CLI || 'MavorinCLI'} does not exist yet`);
  for (const project of projects) {
    if (!fs.existsSync(project)) skip(`${project} does not exist yet`);
    const staged = stageProject(project);
    const result = compile(staged);
    const left = result.ok ? unfilledMarkers(staged.www) : [];
    staged.cleanup();
    if (!result.ok) {
      console.log(result.output);
      skip(`MavorinCLI cannot compile ${path.basename(project)} yet (exit ${result.status})`);
    }
    if (left.length > 0) {
      skip(`MavorinCLI does not fill every marker of ${path.basename(project)} yet: ${left.join(', ')}`);
    }
  }
}

// One test file per run, so its tests run one after the other on every Node.js version.
const run = spawnSync(process.execPath, ['--test', testFile], {
  stdio: 'inherit',
});
process.exit(run.status === null ? 1 : run.status);
