// Checks shared by the end-to-end tests.
import assert from 'node:assert/strict';

export async function waitForView(page, name) {
  await page.waitForSelector(`#${name}.app-view`, { state: 'visible', timeout: 10000 });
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
