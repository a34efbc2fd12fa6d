// Compiles a project (lib/cli.mjs) and serves its compiled/www for a test file.
import path from 'node:path';
import fs from 'node:fs';
import { stageProject, compile } from './cli.mjs';
import { serve } from './server.mjs';

// Compiles `projectFile` (a copy of it) and serves the result; `extraFiles` are written into www.
export async function compiledApp(projectFile, { debug = false, extraFiles = {}, routes } = {}) {
  const staged = stageProject(projectFile);
  const result = compile(staged, { debug });
  if (!result.ok) {
    staged.cleanup();
    throw new Error(`MavorinCLI failed on ${path.basename(projectFile)} (exit ${result.status}):\n${result.output}`);
  }
  for (const [name, content] of Object.entries(extraFiles)) {
    fs.mkdirSync(path.dirname(path.join(staged.www, name)), { recursive: true });
    fs.writeFileSync(path.join(staged.www, name), content);
  }
  const site = await serve(staged.www, { routes });
  return {
    staged,
    site,
    output: result.output,
    url: site.url,
    recompile: (opts) => compile(staged, opts),
    async close() {
      await site.close();
      staged.cleanup();
    },
  };
}
