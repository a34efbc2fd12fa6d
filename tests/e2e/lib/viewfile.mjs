// Reads a project's view, dialog and frame files and checks their design-time layout: every
// visible control lies inside its view (or its container) and no two visible controls placed side by
// side overlap. Works on the saved files alone, so it needs neither the compiler nor a browser.
import fs from 'node:fs';
import path from 'node:path';

// Roles that place nothing on the page: HTTP client, timer, WebSocket, designer comment and the
// non-visual plug-in control.
export const NON_VISUAL_ROLES = new Set([6001, 6002, 6003, 7001, 20001]);
const CONTAINER_ROLE = 1001;

// A small XML reader for the files the IDE writes: elements, attributes, text and CDATA.
// Returns the root element as { name, attrs, children, text }.
export function parseXml(source) {
  const text = source.replace(/^\uFEFF/, '');
  const root = { name: '#document', attrs: {}, children: [], text: '' };
  const stack = [root];
  const re = /<!\[CDATA\[([\s\S]*?)\]\]>|<!--[\s\S]*?-->|<\?[\s\S]*?\?>|<\/([\w:.-]+)\s*>|<([\w:.-]+)((?:\s+[\w:.-]+\s*=\s*"[^"]*")*)\s*(\/?)>|([^<]+)/g;
  let m;
  while ((m = re.exec(text))) {
    const top = stack[stack.length - 1];
    if (m[1] !== undefined) top.text += m[1];
    else if (m[2]) {
      if (top.name !== m[2]) throw new Error(`</${m[2]}> closes <${top.name}>`);
      stack.pop();
    } else if (m[3]) {
      const attrs = {};
      for (const a of m[4].matchAll(/([\w:.-]+)\s*=\s*"([^"]*)"/g)) attrs[a[1]] = a[2];
      const el = { name: m[3], attrs, children: [], text: '' };
      top.children.push(el);
      if (!m[5]) stack.push(el);
    } else if (m[6] !== undefined) top.text += m[6];
  }
  if (stack.length !== 1) throw new Error(`<${stack[stack.length - 1].name}> is not closed`);
  return root.children[0];
}

const child = (el, name) => el.children.find((c) => c.name === name);
const textOf = (el, name) => (child(el, name)?.text ?? '').trim();
const intOf = (el, name, fallback) => {
  const t = textOf(el, name);
  return /^-?\d+$/.test(t) ? Number(t) : fallback;
};
const boolOf = (el, name) => /^(1|true)$/i.test(textOf(el, name));

function readControls(listEl) {
  if (!listEl) return [];
  return listEl.children.filter((c) => c.name === 'Control').map((c) => ({
    name: textOf(c, 'Name'),
    role: Number(c.attrs.Role),
    top: intOf(c, 'Top', 0),
    left: intOf(c, 'Left', 0),
    width: intOf(c, 'Width', 0),
    height: intOf(c, 'Height', 0),
    hidden: boolOf(c, 'Hidden'),
    frameView: textOf(c, 'FrameView'),
    controls: readControls(child(c, 'Controls')),
  }));
}

// One view file: { name, width, height, isDialog, isFrame, controls }.
export function readViewFile(file) {
  const view = child(parseXml(fs.readFileSync(file, 'utf8')), 'View');
  if (!view) throw new Error(`${file}: no View element`);
  return {
    name: textOf(view, 'Name'),
    width: intOf(view, 'Width', 0),
    height: intOf(view, 'Height', 0),
    isDialog: boolOf(view, 'IsDialog'),
    isFrame: boolOf(view, 'IsFrame'),
    controls: readControls(child(view, 'Controls')),
  };
}

// The project's design size and every view, dialog and frame it lists, read from __project/views.
export function readProject(projectFile) {
  const app = child(parseXml(fs.readFileSync(projectFile, 'utf8')), 'App');
  const dir = path.join(path.dirname(projectFile), '__project', 'views');
  const names = [];
  for (const [section, item] of [['Views', 'View'], ['Dialogs', 'Dialog'], ['Frames', 'Frame']]) {
    for (const el of child(app, section)?.children ?? []) {
      if (el.name === item) names.push(el.attrs.Name);
    }
  }
  return {
    width: intOf(app, 'Width', 320),
    height: intOf(app, 'Height', 480),
    views: names.map((n) => readViewFile(path.join(dir, `${n}.xml`))),
  };
}

const visible = (c) => !c.hidden && !NON_VISUAL_ROLES.has(c.role);
const overlaps = (a, b) => a.left < b.left + b.width && b.left < a.left + a.width &&
                           a.top < b.top + b.height && b.top < a.top + a.height;
const describe = (c) => `${c.name} (${c.left},${c.top} ${c.width}x${c.height})`;

// Layout faults of one view, dialog or frame, as texts; `frames` maps frame names to their files'
// contents, so a frame placement can be checked against the frame's design size.
export function layoutProblems(view, frames = new Map()) {
  const problems = [];
  const check = (controls, width, height, where) => {
    const shown = controls.filter(visible);
    for (const c of shown) {
      if (c.width <= 0 || c.height <= 0) problems.push(`${where}: ${describe(c)} has no area`);
      if (c.left < 0 || c.top < 0 || c.left + c.width > width || c.top + c.height > height) {
        problems.push(`${where}: ${describe(c)} leaves the ${width}x${height} design area`);
      }
      if (c.frameView && frames.has(c.frameView)) {
        const f = frames.get(c.frameView);
        if (c.width < f.width || c.height < f.height) {
          problems.push(`${where}: ${describe(c)} is smaller than its frame ${f.name} (${f.width}x${f.height})`);
        }
      }
      if (c.role === CONTAINER_ROLE) check(c.controls, c.width, c.height, `${where}/${c.name}`);
    }
    for (let i = 0; i < shown.length; i++) {
      for (let j = i + 1; j < shown.length; j++) {
        if (overlaps(shown[i], shown[j])) {
          problems.push(`${where}: ${describe(shown[i])} overlaps ${describe(shown[j])}`);
        }
      }
    }
  };
  check(view.controls, view.width, view.height, view.name);
  return problems;
}
