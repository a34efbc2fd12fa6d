// The sample apps' design-time layout, computed from their view files (no compiler, no browser):
// every view of Showcase fits the app's design size, and no two visible controls of a view,
// dialog, frame or container overlap.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { readProject, readViewFile, layoutProblems } from './lib/viewfile.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const samples = path.resolve(here, '..', '..', 'samples');

function viewFile(controls, { width = 360, height = 640 } = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'mvr-layout-'));
  const file = path.join(dir, 'V.xml');
  fs.writeFileSync(file, `\uFEFF<?xml version="1.0" encoding="utf-8"?>\r\n<Mavorin Version="2021.41">
  <View><Name>V</Name><Width>${width}</Width><Height>${height}</Height><Controls>${controls}</Controls></View>
</Mavorin>`);
  const view = readViewFile(file);
  fs.rmSync(dir, { recursive: true, force: true });
  return view;
}

const control = (role, name, [left, top, width, height], extra = '') =>
  `<Control Role="${role}"><Name>${name}</Name><Top>${top}</Top><Left>${left}</Left>` +
  `<Width>${width}</Width><Height>${height}</Height><Languages />${extra}</Control>`;

test('the layout check finds overlaps and controls outside their area, and only those', () => {
  const cases = [
    ['edges that touch', [control(3001, 'A', [10, 10, 100, 40]), control(3001, 'B', [10, 50, 100, 40])], []],
    ['one pixel of overlap', [control(3001, 'A', [10, 10, 100, 40]), control(3001, 'B', [109, 49, 100, 40])],
      ['V: A (10,10 100x40) overlaps B (109,49 100x40)']],
    ['a hidden control', [control(3001, 'A', [10, 10, 100, 40]),
      control(3001, 'B', [10, 10, 100, 40], '<Hidden>1</Hidden>')], []],
    ['non-visual controls at the same place', [control(3001, 'A', [0, 0, 32, 32]), control(6002, 'T', [0, 0, 32, 32]),
      control(7001, 'C', [0, 0, 120, 60])], []],
    ['past the bottom', [control(1010, 'L', [10, 620, 100, 30])], ['V: L (10,620 100x30) leaves the 360x640 design area']],
    ['no area', [control(1010, 'L', [10, 10, 0, 30])], ['V: L (10,10 0x30) has no area']],
    ['children of a container are placed in it', [control(1001, 'Box', [10, 10, 200, 100],
      `<Controls>${control(1010, 'In', [10, 10, 180, 30])}${control(3001, 'Out', [10, 80, 100, 40])}</Controls>`),
      control(1010, 'Below', [10, 120, 200, 30])],
      ['V/Box: Out (10,80 100x40) leaves the 200x100 design area']],
  ];
  for (const [what, controls, expected] of cases) {
    assert.deepEqual(layoutProblems(viewFile(controls.join(''))), expected, what);
  }
});

test('a frame placed smaller than the frame is reported', () => {
  const view = viewFile(control(1002, 'F', [10, 10, 300, 40], '<FrameView>Banner</FrameView>'));
  const frames = new Map([['Banner', { name: 'Banner', width: 340, height: 40 }]]);
  assert.deepEqual(layoutProblems(view, frames), ['V: F (10,10 300x40) is smaller than its frame Banner (340x40)']);
});

test('every Showcase view fits the design size and shows no overlapping controls', () => {
  const project = readProject(path.join(samples, 'Showcase', 'Showcase.mvr'));
  assert.deepEqual([project.width, project.height], [360, 640], 'a phone-sized design');
  const frames = new Map(project.views.filter((v) => v.isFrame).map((v) => [v.name, v]));
  const views = project.views.filter((v) => !v.isDialog && !v.isFrame);
  assert.ok(views.length >= 2, 'Showcase spreads its controls over several views');
  for (const v of views) {
    assert.ok(v.width <= project.width && v.height <= project.height,
              `${v.name} is ${v.width}x${v.height}, larger than the app`);
  }
  const problems = project.views.flatMap((v) => layoutProblems(v, frames));
  assert.deepEqual(problems, []);
});

test('Hello shows no overlapping controls', () => {
  const project = readProject(path.join(samples, 'Hello', 'Hello.mvr'));
  assert.deepEqual(project.views.flatMap((v) => layoutProblems(v)), []);
});
