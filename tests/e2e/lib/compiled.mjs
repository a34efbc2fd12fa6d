// Lays out a compiled app without the compiler: the program folder's template with its markers
// filled by hand-written generated code (tests/e2e/fixtures/runtime-app). It writes the code in the
// exact forms the compiler generates, so the runtime can be driven before the compiler exists.
import fs from 'node:fs';
import path from 'node:path';

export const BIN_DIR = process.env.MAVORIN_BIN_DIR || '';
export const TEMPLATE_WWW = BIN_DIR ? path.join(BIN_DIR, 'Template', 'www') : '';

const I12 = ' '.repeat(12);
const DOM_BINDINGS = [
  '              var',
  '                view = app._getCurrentView(),',
  '                views = app._getLoadedViews(),',
  '                frames = app._getLoadedFrames(),',
  '                dialogs = app._getLoadedDialogs(),',
];

// One event member (the compiler's event handler form).
export function handler(eventName, code, control, frameName) {
  if (!code || !code.trim()) return `\r${I12}${eventName}Handler: function () {},`;
  const selfLine = frameName
    ? `                self = window.appFrames.${frameName}.${control};`
    : `                self = view.${control};`;
  return ['', '', `${I12}${eventName}Handler: function (event) {`, ...DOM_BINDINGS, selfLine,
    '                self.event = event;', '', code, '', `${I12}},`].join('\r').slice(1);
}

// One control member of a view's or frame's data object.
export function control(name, members, events = [], { frameName = '', events: codes = {} } = {}) {
  let text = `\r          ${name}: {`;
  for (const m of members) text += `\r${I12}${m},`;
  text += `\r${I12}event: null,`;
  for (const e of events) {
    if (typeof e === 'string') text += handler(e, codes[e] || '', name, frameName);
    else text += e.raw;
  }
  if (text.endsWith(',')) text = text.slice(0, -1);
  return `${text}\r          },`;
}

export const EVENTS = {
  pointer: ['click', 'dblclick', 'mouseup', 'mousedown', 'mousemove', 'mouseenter', 'mouseleave',
    'contextmenu'],
  button: ['blur', 'focus', 'click', 'dblclick', 'mouseup', 'mousedown', 'mousemove', 'mouseenter',
    'mouseleave', 'contextmenu'],
  text: ['change', 'cut', 'copy', 'paste', 'blur', 'focus', 'click', 'dblclick', 'keyup', 'keydown',
    'mouseup', 'mousedown', 'mousemove', 'mouseenter', 'mouseleave', 'contextmenu'],
  check: ['change', 'blur', 'focus', 'click', 'dblclick', 'mouseup', 'mousedown', 'mousemove',
    'mouseenter', 'mouseleave', 'contextmenu'],
};

// The fixed members of an own handler (table row click, navbar item click ...).
export function ownHandler(head, control, lines, code, frameName) {
  const selfLine = frameName
    ? `                self = window.appFrames.${frameName}.${control};`
    : `                self = view.${control};`;
  return {
    raw: ['', `${I12}${head} {`, ...DOM_BINDINGS, selfLine, '              self.event = event;',
      ...lines.map((l) => `              ${l}`), code || '', `${I12}},`].join('\r'),
  };
}

const PAGE_BINDINGS = [
  '        var',
  '          view = this,',
  '          self = this,',
  '          views = app._getLoadedViews(),',
  '          frames = app._getLoadedFrames(),',
  '          dialogs = app._getLoadedDialogs();',
];

const PAGE_HANDLERS = [
  ['clickHandler', 'click'], ['dblclickHandler', 'dblclick'], ['mouseupHandler', 'mouseup'],
  ['mousedownHandler', 'mousedown'], ['mousemoveHandler', 'mousemove'],
  ['mouseenterHandler', 'mouseenter'], ['mouseleaveHandler', 'mouseleave'],
  ['contextmenuHandler', 'contextmenu'], ['swipeRightHandler', 'swiperight'],
  ['swipeLeftHandler', 'swipeleft'],
];

// The component script of a view or dialog.
export function page(name, { dialog = false, size = 'xl', controls = '', events = {} } = {}) {
  const code = (key) => `\r${events[key] || ''}`;
  const lines = [''];
  lines.push(dialog
    ? `Vue.component("${name}", function (resolve, reject) {`
    : `window.appViews.${name} = Vue.component("${name}", function (resolve, reject) {`);
  lines.push(`  jQuery.get("app/views/html/${name}.html", function (response) {`, '    resolve({',
    '      props: ["app"],', '      template: response,', '      data: function () {',
    '        return {', `          name: "${name}",`);
  if (dialog) lines.push(`          size: "${size}",`, '          classes: "",');
  else {
    lines.push('          classes: "",', '          transitionName: "",', '          transitionMode: "",',
      '          inAnimation: "",', '          outAnimation: "",');
  }
  let js = `${lines.join('\r')}\r          event: null,${controls}`;
  if (js.endsWith(',')) js = js.slice(0, -1);
  const tail = ['        };', '      },'];
  if (!dialog) {
    tail.push('      activated: function () {', ...PAGE_BINDINGS, '        view.event = null;',
      '        app._setViewEvents(this);' + code('show'), '      },', '      deactivated: function () {',
      ...PAGE_BINDINGS, '        view.event = null;' + code('hide'), '      },', '      methods: {');
  } else {
    tail.push('      mounted: function () {', '        var', '          self = this;',
      `        $("#${name}").on("show.bs.modal", function () {`, '          var',
      '            view = self,', '            views = app._getLoadedViews(),',
      '            frames = app._getLoadedFrames(),', '            dialogs = app._getLoadedDialogs();',
      '          view.event = null;', '          app.internal.activeDialog = self;',
      '          app._setViewEvents(self);' + code('show'), '        });',
      `        $("#${name}").on("hidden.bs.modal", function () {`, '          var',
      '            view = self,', '            views = app._getLoadedViews(),',
      '            frames = app._getLoadedFrames(),', '            dialogs = app._getLoadedDialogs();',
      '          view.event = null;', '          app.internal.activeDialog = app._getActiveDialog();' +
      code('hide'), '        });', '      },', '      methods: {', '        show: function () {',
      '          $("#" + this.name).modal({backdrop: "static", keyboard: false});', '        },',
      '        hide: function () {', '          $("#" + this.name).modal("hide");', '        },');
  }
  PAGE_HANDLERS.forEach(([h, e], i) => {
    tail.push(`        ${h}: function (event) {`, '          var', '            view = this,',
      '            self = this,', '            views = app._getLoadedViews(),',
      '            frames = app._getLoadedFrames(),', '            dialogs = app._getLoadedDialogs();',
      '          view.event = event;' + code(e), i === PAGE_HANDLERS.length - 1 ? '        }' : '        },');
  });
  tail.push('      }', '    });', '  });', '});');
  return `${js}\r${tail.join('\r')}`;
}

export function viewHtml(name, controlsHtml) {
  return '<transition ' +
    'v-bind:[app.viewTransitionName]="transitionName" ' +
    'v-bind:[app.viewTransitionMode]="transitionMode" ' +
    "v-bind:[app.viewInAnimation]=\"'animate__animated ' + 'animate__' + inAnimation\" " +
    "v-bind:[app.viewOutAnimation]=\"'animate__animated ' + 'animate__' +  outAnimation\">" +
    `<div id="${name}" v-bind:class="['app-view', classes]">` +
    '<mvr-sidebar v-bind="app.sidebar"></mvr-sidebar>' + controlsHtml + '</div></transition>';
}

export function dialogHtml(name, controlsHtml) {
  return `<div id="${name}" class="app-dialog modal fade" tabindex="-1" role="dialog">` +
    "<div v-bind:class=\"['modal-dialog', 'modal-dialog-scrollable', 'modal-' + size]\" role=\"document\">" +
    "<div class=\"modal-content\"><div v-bind:class=\"[classes, 'modal-body']\">" + controlsHtml +
    '</div></div></div></div>';
}

// Position rules of one control, pixel and percentage forms.
export function controlCss(selector, { top, left, width, height }, [refW, refH]) {
  const pct = (v, r) => ((v / r) * 100).toFixed(2);
  return {
    fixed: `\r${selector} { position: absolute; top: ${top}px; left: ${left}px; width: ${width}px; height: ${height}px; }`,
    scaled: `\r${selector} { position: absolute; top: ${pct(top, refH)}%; left: ${pct(left, refW)}%; width: ${pct(width, refW)}%; height: ${pct(height, refH)}%; }`,
  };
}

function copyDir(src, dst) {
  fs.mkdirSync(dst, { recursive: true });
  for (const entry of fs.readdirSync(src, { withFileTypes: true })) {
    const s = path.join(src, entry.name);
    const d = path.join(dst, entry.name);
    if (entry.isDirectory()) copyDir(s, d);
    else fs.copyFileSync(s, d);
  }
}

function replaceAll(text, marker, value, { ignoreCase = false } = {}) {
  const escaped = marker.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  return text.replace(new RegExp(escaped, ignoreCase ? 'gi' : 'g'), () => value);
}

// Copies the template into `outDir` and fills its markers from `app` (see the fixture).
export function layOut(app, outDir, { style = 'fixed', debug = false } = {}) {
  if (!TEMPLATE_WWW || !fs.existsSync(path.join(TEMPLATE_WWW, 'index.html'))) {
    throw new Error(`no app template at ${TEMPLATE_WWW}: build the mavorin_vendor target first`);
  }
  const www = path.join(outDir, 'www');
  fs.rmSync(www, { recursive: true, force: true });
  copyDir(TEMPLATE_WWW, www);
  const scripts = path.join(www, 'app', 'scripts');
  const styles = path.join(www, 'app', 'styles');

  let js = fs.readFileSync(path.join(scripts, 'app.js'), 'utf8');
  const config = debug
    ? 'Vue.config.silent = false;\rVue.config.devtools = true;\rVue.config.performance = false;'
    : 'Vue.config.silent = true;\rVue.config.devtools = false;\rVue.config.performance = false;';
  js = replaceAll(js, '//__APP_VUEJS_CONFIG__', config);
  for (const [marker, code] of Object.entries(app.appEvents)) {
    js = replaceAll(js, marker, code, { ignoreCase: true });
  }
  js = js.replace(/\/\/__APP_[A-Z_]+_EVENT__/gi, '');
  js = js.replace(/\/\/__APP_[A-Z_]+_EVENT_ATTACH__/gi, '');
  js = replaceAll(js, '//__APP_DATA__', app.data, { ignoreCase: true });
  js = replaceAll(js, '//__APP_USER_FUNCTIONS__', app.functions || '', { ignoreCase: true });
  js = replaceAll(js, '//__APP_PLUGINS_OBJECTS__', '', { ignoreCase: true });
  js = replaceAll(js, '//__APP_ROUTES__', app.routes, { ignoreCase: true });
  js = js.replace('//__APP_FRAMES__', app.frames);
  js = js.replace('//__APP_VIEWS__', app.views.map((v) => v.js).join(''));
  js = js.replace('//__APP_DIALOGS__', app.dialogs.map((d) => d.js).join(''));
  js = replaceAll(js, '//__CORDOVA_PLUGINS_OBJECTS__', app.cordova || '', { ignoreCase: true });
  fs.writeFileSync(path.join(scripts, 'app.js'), js.replace(/\r/g, '\r\n'));

  const langs = fs.readFileSync(path.join(scripts, 'applangs.js'), 'utf8') + app.langs;
  fs.writeFileSync(path.join(scripts, 'applangs.js'), langs.replace(/\r/g, '\r\n'));

  fs.writeFileSync(path.join(styles, 'fixed.css'), app.css.fixed.replace(/\r/g, '\r\n'));
  fs.writeFileSync(path.join(styles, 'scaled.css'), app.css.scaled.replace(/\r/g, '\r\n'));
  fs.copyFileSync(path.join(BIN_DIR, 'Themes', 'default.css'), path.join(styles, 'default.css'));

  const pages = path.join(www, 'app', 'views', 'html');
  for (const p of [...app.views, ...app.dialogs]) {
    fs.writeFileSync(path.join(pages, `${p.name}.html`), p.html);
  }
  for (const [name, content] of Object.entries(app.files || {})) {
    fs.mkdirSync(path.dirname(path.join(www, name)), { recursive: true });
    fs.writeFileSync(path.join(www, name), content);
  }

  let html = fs.readFileSync(path.join(www, 'index.html'), 'utf8');
  html = replaceAll(html, '<!-- USER_VIEWPORT -->',
    '<meta name="viewport" content="viewport-fit=cover, width=device-width, initial-scale=1, minimum-scale=1, maximum-scale=1, user-scalable=no" />');
  html = replaceAll(html, '<!-- USER_METATAGS -->', '<meta name="generator" content="Mavorin e2e fixture" />');
  html = replaceAll(html, 'APP_THEME', 'default');
  html = replaceAll(html, 'APP_STYLE', style);
  html = replaceAll(html, '<!-- DIALOGS -->', app.dialogContainers);
  html = replaceAll(html, '<!-- USER_STYLES -->', '');
  html = replaceAll(html, '<!-- USER_SCRIPTS -->', '');
  html = replaceAll(html, '<!-- PROGRESSIVE_WEBAPP -->', '');
  fs.writeFileSync(path.join(www, 'index.html'), html);
  return www;
}
