// Reads the completion catalogue's INI files the way the IDE does (sections in file order, keys
// compared without case, a value in one pair of double quotes read without them), and reports
// what a lint should not let through.
import fs from 'node:fs';

export const KEYS = ['head', 'exec', 'args', 'hint'];

// Returns { sections: [{ name, keys: {k: raw value}, line }], problems: [text] }.
export function parseIni(text) {
  const sections = [];
  const problems = [];
  const seen = new Set();
  let current = null;
  text.replace(/^\uFEFF/, '').split(/\r\n|\r|\n/).forEach((line, i) => {
    const at = `line ${i + 1}`;
    const trimmed = line.trim();
    if (trimmed === '' || trimmed.startsWith(';')) return;
    const header = trimmed.match(/^\[([^\]]+)\]$/);
    if (header) {
      const name = header[1];
      if (seen.has(name.toLowerCase())) problems.push(`${at}: duplicate section [${name}]`);
      seen.add(name.toLowerCase());
      current = { name, keys: {}, line: i + 1 };
      sections.push(current);
      return;
    }
    const pair = trimmed.match(/^([^=]+)=(.*)$/);
    if (!pair) {
      problems.push(`${at}: not a section, key or comment: ${trimmed}`);
      return;
    }
    if (!current) {
      problems.push(`${at}: key outside any section`);
      return;
    }
    const key = pair[1].trim().toLowerCase();
    if (!KEYS.includes(key)) problems.push(`${at}: unknown key ${key} in [${current.name}]`);
    if (key in current.keys) problems.push(`${at}: key ${key} twice in [${current.name}]`);
    current.keys[key] = pair[2];
  });
  for (const s of sections) {
    const { head, exec, args, hint } = s.keys;
    if (head !== undefined && (exec !== undefined || args !== undefined)) {
      problems.push(`[${s.name}]: a header with exec or args`);
    }
    if (head === undefined && hint === undefined && s.name !== 'control') {
      problems.push(`[${s.name}]: a member without a hint`);
    }
    if (exec !== undefined && exec.trim() === '') problems.push(`[${s.name}]: empty exec`);
    if (args !== undefined) {
      const quotes = (args.match(/"/g) || []).length;
      if (!/^".*"$/.test(args) || quotes % 2 !== 0) problems.push(`[${s.name}]: args not quoted: ${args}`);
    }
  }
  return { sections, problems };
}

export function readIni(file) {
  return parseIni(fs.readFileSync(file, 'utf8'));
}

// The member sections: not group headers, not the control's own hint.
export function memberSections(ini) {
  return ini.sections.filter((s) => s.keys.head === undefined && s.name !== 'control').map((s) => s.name);
}
