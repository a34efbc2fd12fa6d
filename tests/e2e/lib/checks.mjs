// Checks shared by the end-to-end tests.
import assert from 'node:assert/strict';

// How long a test waits for what it expects to come by itself before it fails as hung: only a
// guard against a hang, never a measure of speed (the pages' own waits use it too, openPage).
export const HANG_GUARD_MS = 5 * 60 * 1000;

export async function waitForView(page, name) {
  await page.waitForSelector(`#${name}.app-view`, { state: 'visible' });
}

// Polls `done` (the test's own state, maybe async) until it holds; fails, naming `what`, when it
// still does not as long as a hang allows.
export async function until(done, what) {
  const limit = Date.now() + HANG_GUARD_MS;
  while (!(await done())) {
    if (Date.now() > limit) assert.fail(`never came: ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// Resolves once `ms` of the page's own time has passed: every timer of the page due before then
// (a tick of a shorter interval still running) has run, however slowly the machine goes.
export async function pageTimePassed(page, ms) {
  await page.evaluate((wait) => new Promise((resolve) => setTimeout(resolve, wait)), ms);
}

// Vue must never render a function into an attribute (it would when a component lacks a prop).
export async function assertNoFunctionAttributes(page) {
  const offenders = await page.evaluate(() => {
    const found = [];
    for (const el of document.querySelectorAll('#app *')) {
      for (const attr of el.attributes) {
        if (/function\s*\(|=>/.test(attr.value)) found.push(`${el.tagName}#${el.id} ${attr.name}`);
      }
    }
    return found;
  });
  assert.deepEqual(offenders, [], 'DOM attributes holding functions');
}

export async function rectOf(page, selector) {
  const box = await page.evaluate((s) => {
    const el = document.querySelector(s);
    if (!el) return null;
    const r = el.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  }, selector);
  assert.ok(box, `no element ${selector}`);
  return box;
}

export function assertClean(problems) {
  assert.deepEqual(problems, [], 'page errors, console errors or failed requests');
}
