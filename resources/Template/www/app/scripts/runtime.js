/*
 * Mavorin app runtime.
 *
 * The library behind every compiled app: the `app` members that generated code calls, the public
 * API that event code uses, the page registry, the dialog stack, translations, error and event
 * wiring, swipe detection and the Vue components behind the `mvr-` elements.
 *
 * Plain ES5 on purpose: it runs unchanged in old Android web views and in browser extensions.
 * The IDE owns `window.mvr`; this file only defines `window.MvrRuntime`.
 */
(function (window, $, Vue) {
  "use strict";

  var hasOwn = Object.prototype.hasOwnProperty;

  function isFunction(value) {
    return typeof value === "function";
  }

  function isObject(value) {
    return value !== null && typeof value === "object";
  }

  function clone(value) {
    if (!isObject(value)) {
      return value;
    }
    try {
      return JSON.parse(JSON.stringify(value));
    } catch (e) {
      return value;
    }
  }

  function extend(target) {
    for (var i = 1; i < arguments.length; i++) {
      var source = arguments[i];
      if (source) {
        for (var key in source) {
          if (hasOwn.call(source, key)) {
            target[key] = source[key];
          }
        }
      }
    }
    return target;
  }

  function words(text) {
    return text ? text.split(/\s+/).filter(function (w) { return w.length > 0; }) : [];
  }

  function logError(message) {
    if (window.console && window.console.error) {
      window.console.error(message);
    }
  }

  // Shared, reactive runtime state (the sidebar of every view reads `sidebarOpen`).
  var state = Vue.observable({
    sidebarOpen: false
  });

  var registry = {
    views: {},
    dialogs: {},
    dialogStack: [],
    currentView: null,
    pendingDialogs: {}
  };

  var i18n = {
    current: null,
    pageDesign: {},
    frameDesign: {},
    sidebarDesign: null
  };

  var theApp = null;

  /* ------------------------------------------------------------------------------------------
   * Translations
   * ---------------------------------------------------------------------------------------- */

  function langs() {
    return window.appLangs || {};
  }

  // The data key of `obj` that a translation key names (keys are stored lower-case).
  function resolveKey(obj, key) {
    if (!isObject(obj)) {
      return null;
    }
    if (key in obj) {
      return key;
    }
    var lower = String(key).toLowerCase();
    for (var k in obj) {
      if (k.toLowerCase() === lower) {
        return k;
      }
    }
    return null;
  }

  // Every (control, key) pair that some language translates in the given section and item.
  function translatedKeys(section, itemName) {
    var result = {};
    var all = langs();
    for (var code in all) {
      if (!hasOwn.call(all, code) || !isObject(all[code])) {
        continue;
      }
      var block = all[code][section];
      if (!isObject(block) || !isObject(block[itemName])) {
        continue;
      }
      var controls = block[itemName];
      for (var control in controls) {
        if (hasOwn.call(controls, control) && isObject(controls[control])) {
          result[control] = result[control] || {};
          for (var key in controls[control]) {
            if (hasOwn.call(controls[control], key)) {
              result[control][key] = true;
            }
          }
        }
      }
    }
    return result;
  }

  // Snapshot of the design values of one page or frame, taken before any user code runs.
  function snapshot(target, section, itemName) {
    var keys = translatedKeys(section, itemName);
    var design = {};
    for (var control in keys) {
      var obj = target[control];
      if (!isObject(obj)) {
        continue;
      }
      design[control] = {};
      for (var key in keys[control]) {
        var real = resolveKey(obj, key);
        if (real !== null) {
          design[control][real] = { key: key, value: clone(obj[real]) };
        }
      }
    }
    return design;
  }

  function translateTarget(target, design, section, itemName, code) {
    var block = langs()[code];
    var texts = block && isObject(block[section]) ? block[section][itemName] : null;
    for (var control in design) {
      var obj = target[control];
      if (!isObject(obj)) {
        continue;
      }
      for (var real in design[control]) {
        var entry = design[control][real];
        var value = entry.value;
        if (texts && isObject(texts[control]) && hasOwn.call(texts[control], entry.key)) {
          value = texts[control][entry.key];
        }
        obj[real] = clone(value);
      }
    }
  }

  function translateSidebar(app, code) {
    var design = i18n.sidebarDesign;
    if (!design || !app.sidebar) {
      return;
    }
    var block = langs()[code];
    var texts = code !== defaultLanguage(app) && block && isObject(block.sidebar) ? block.sidebar : {};
    app.sidebar.header = hasOwn.call(texts, "header") ? texts.header : design.header;
    app.sidebar.imageUrl = hasOwn.call(texts, "imageUrl") ? texts.imageUrl : design.imageUrl;
    app.sidebar.items = clone(hasOwn.call(texts, "items") ? texts.items : design.items);
  }

  function defaultLanguage(app) {
    return app && app.internal && app.internal.defaultLanguage ? app.internal.defaultLanguage : "";
  }

  function translatePage(vm) {
    var design = i18n.pageDesign[vm._uid];
    if (design && i18n.current !== null) {
      translateTarget(vm, design, "views", vm.name, i18n.current);
    }
  }

  function applyLanguage(app, code) {
    i18n.current = code;
    var frames = window.appFrames || {};
    for (var name in i18n.frameDesign) {
      if (frames[name]) {
        translateTarget(frames[name], i18n.frameDesign[name], "frames", name, code);
      }
    }
    var pages = [];
    for (var v in registry.views) {
      pages.push(registry.views[v]);
    }
    for (var d in registry.dialogs) {
      pages.push(registry.dialogs[d]);
    }
    pages.forEach(translatePage);
    translateSidebar(app, code);
  }

  /* ------------------------------------------------------------------------------------------
   * Pages: registry, dialog stack, page events
   * ---------------------------------------------------------------------------------------- */

  function pageKind(vm) {
    var el = vm.$el;
    if (!el || !el.classList) {
      return null;
    }
    if (el.classList.contains("app-view")) {
      return "view";
    }
    if (el.classList.contains("app-dialog")) {
      return "dialog";
    }
    return null;
  }

  function isPageComponent(vm) {
    return vm.$options && vm.$options.template !== undefined && vm.$options.propsData &&
      hasOwn.call(vm.$options.propsData, "app") && typeof vm.name === "string";
  }

  Vue.mixin({
    created: function () {
      if (isPageComponent(this)) {
        i18n.pageDesign[this._uid] = snapshot(this, "views", this.name);
        translatePage(this);
      }
    },
    mounted: function () {
      var kind = pageKind(this);
      if (kind === "view") {
        registry.views[this.name] = this;
      } else if (kind === "dialog") {
        registry.dialogs[this.name] = this;
        var pending = registry.pendingDialogs[this.name];
        if (pending) {
          delete registry.pendingDialogs[this.name];
          var self = this;
          Vue.nextTick(function () {
            if (pending === "show") {
              self.show();
            }
          });
        }
      }
    },
    destroyed: function () {
      var kind = pageKind(this);
      if (kind === "view" && registry.views[this.name] === this) {
        delete registry.views[this.name];
      } else if (kind === "dialog" && registry.dialogs[this.name] === this) {
        delete registry.dialogs[this.name];
      }
      if (registry.currentView === this) {
        registry.currentView = null;
      }
      delete i18n.pageDesign[this._uid];
    }
  });

  function dialogOfElement(el) {
    for (var name in registry.dialogs) {
      if (registry.dialogs[name].$el === el) {
        return registry.dialogs[name];
      }
    }
    return null;
  }

  $(window.document).on("show.bs.modal", ".app-dialog", function (e) {
    if (e.target !== this) {
      return;
    }
    var vm = dialogOfElement(this);
    if (vm) {
      vm.__mvrHiding = false;
      registry.dialogStack = registry.dialogStack.filter(function (d) { return d !== vm; });
      registry.dialogStack.push(vm);
    }
  });

  // From the moment a dialog starts to close it is no longer the current view.
  $(window.document).on("hide.bs.modal", ".app-dialog", function (e) {
    if (e.target !== this) {
      return;
    }
    var vm = dialogOfElement(this);
    if (vm) {
      vm.__mvrHiding = true;
    }
  });

  $(window.document).on("hidden.bs.modal", ".app-dialog", function (e) {
    if (e.target !== this) {
      return;
    }
    var vm = dialogOfElement(this);
    registry.dialogStack = registry.dialogStack.filter(function (d) { return d !== vm; });
    if (theApp && theApp.internal) {
      theApp.internal.activeDialog = activeDialog();
    }
  });

  // The topmost dialog that is open and not closing.
  function activeDialog() {
    for (var i = registry.dialogStack.length - 1; i >= 0; i--) {
      var vm = registry.dialogStack[i];
      if (!vm.__mvrHiding) {
        return vm;
      }
    }
    return null;
  }

  var pageDomEvents = ["click", "dblclick", "mouseup", "mousedown", "mousemove", "mouseenter",
    "mouseleave", "contextmenu"];

  function setViewEvents(vm) {
    if (pageKind(vm) === "view") {
      registry.currentView = vm;
    }
    if (!vm.$el || vm.$el.__mvrEvents) {
      return;
    }
    vm.$el.__mvrEvents = true;
    var el = vm.$el;
    // A dialog's own events belong to its content box, not to the backdrop around it.
    if (pageKind(vm) === "dialog") {
      el = $(el).find(".modal-content")[0] || el;
    }
    pageDomEvents.forEach(function (name) {
      el.addEventListener(name, function (event) {
        var handler = vm[name + "Handler"];
        if (isFunction(handler)) {
          handler.call(vm, event);
        }
      });
    });
    onSwipe(el, function (event) {
      if (isFunction(vm.swipeRightHandler)) {
        vm.swipeRightHandler(event);
      }
    }, function (event) {
      if (isFunction(vm.swipeLeftHandler)) {
        vm.swipeLeftHandler(event);
      }
    });
  }

  /* ------------------------------------------------------------------------------------------
   * Swipe detection (touch)
   * ---------------------------------------------------------------------------------------- */

  var SWIPE_MIN_DISTANCE = 50;
  var SWIPE_MAX_TIME = 1000;

  function onSwipe(el, onRight, onLeft) {
    var start = null;
    el.addEventListener("touchstart", function (event) {
      if (event.touches && event.touches.length === 1) {
        start = { x: event.touches[0].clientX, y: event.touches[0].clientY, t: Date.now() };
      } else {
        start = null;
      }
    }, { passive: true });
    el.addEventListener("touchend", function (event) {
      if (!start || !event.changedTouches || event.changedTouches.length < 1) {
        return;
      }
      var dx = event.changedTouches[0].clientX - start.x;
      var dy = event.changedTouches[0].clientY - start.y;
      var elapsed = Date.now() - start.t;
      start = null;
      if (elapsed > SWIPE_MAX_TIME || Math.abs(dx) < SWIPE_MIN_DISTANCE ||
          Math.abs(dy) > Math.abs(dx) / 2) {
        return;
      }
      if (dx > 0) {
        onRight(event);
      } else {
        onLeft(event);
      }
    }, { passive: true });
  }

  /* ------------------------------------------------------------------------------------------
   * The app's members: what generated code calls and the public API
   * ---------------------------------------------------------------------------------------- */

  var appMethods = {
    // --- called by generated code ---
    _getCurrentView: function () {
      // The generated dialog code keeps internal.activeDialog from the moment a dialog starts
      // showing; the stack covers dialogs shown some other way.
      var dialog = this.internal && this.internal.activeDialog;
      if (dialog && !dialog.__mvrHiding) {
        return dialog;
      }
      return activeDialog() || registry.currentView;
    },
    _getLoadedViews: function () {
      return registry.views;
    },
    _getLoadedFrames: function () {
      return window.appFrames || {};
    },
    _getLoadedDialogs: function () {
      return registry.dialogs;
    },
    _getActiveDialog: function () {
      return activeDialog();
    },
    _setViewEvents: function (vm) {
      setViewEvents(vm);
    },
    _transformHttpRequest: function (http) {
      var data = http.data;
      if (data === null || data === undefined) {
        return data;
      }
      if ((window.FormData && data instanceof window.FormData) || typeof data === "string") {
        return data;
      }
      var method = String(http.method || "GET").toUpperCase();
      if (method === "GET" || method === "HEAD") {
        return $.param(data);
      }
      if (http.contentType === false) {
        var form = new window.FormData();
        for (var key in data) {
          if (hasOwn.call(data, key)) {
            form.append(key, data[key]);
          }
        }
        return form;
      }
      if (/json/i.test(String(http.contentType || ""))) {
        return JSON.stringify(data);
      }
      return $.param(data);
    },

    // --- public API ---
    showView: function (name, query) {
      var location = { name: name };
      if (query && typeof query === "object") {
        location.query = query;
      }
      this.$router.push(location, function () {}, function () {});
    },
    goBack: function () {
      this.$router.back();
    },
    showDialog: function (name) {
      var vm = registry.dialogs[name];
      if (vm) {
        vm.show();
      } else {
        registry.pendingDialogs[name] = "show";
      }
    },
    hideDialog: function (name) {
      var vm = registry.dialogs[name];
      if (vm) {
        vm.hide();
      } else {
        delete registry.pendingDialogs[name];
      }
    },
    setLanguage: function (code) {
      if (code !== defaultLanguage(this) && !isObject(langs()[code])) {
        logError("Mavorin: unknown language \"" + code + "\"");
        return false;
      }
      applyLanguage(this, code);
      return true;
    },
    getLanguage: function () {
      return i18n.current;
    },
    resource: function (name) {
      var all = langs();
      var current = all[i18n.current];
      if (current && isObject(current.resources) && hasOwn.call(current.resources, name)) {
        return current.resources[name];
      }
      var fallback = all[defaultLanguage(this)];
      if (fallback && isObject(fallback.resources) && hasOwn.call(fallback.resources, name)) {
        return fallback.resources[name];
      }
      return "";
    },
    setTheme: function (name) {
      var theme = String(name || "").toLowerCase();
      if (!/^[a-z0-9_.-]+$/.test(theme) || theme.indexOf("..") >= 0) {
        return false;
      }
      if (this.themes && this.themes.length && this.themes.indexOf(theme) < 0 &&
          theme !== this.theme) {
        return false;
      }
      $("#mvr-theme").attr("href", "app/styles/" + theme + ".css");
      this.theme = theme;
      return true;
    },
    showSidebar: function () {
      state.sidebarOpen = true;
    },
    hideSidebar: function () {
      state.sidebarOpen = false;
    },
    toggleSidebar: function () {
      state.sidebarOpen = !state.sidebarOpen;
    },
    showAlert: function (body, title, kind, buttons, closeCallback) {
      this.alert.body = body === undefined || body === null ? "" : String(body);
      this.alert.title = title === undefined || title === null ? "" : String(title);
      this.alert.kind = kind || "light";
      this.alert.buttons = $.isArray(buttons) ? buttons : [];
      this.alert.closeCallback = isFunction(closeCallback) ? closeCallback : function () {};
    },
    hideAlert: function () {
      this.alert.body = "";
      this.alert.title = "";
    },
    playSound: function (url) {
      if (!window.Audio) {
        return null;
      }
      if (this.internal.lastSound) {
        try {
          this.internal.lastSound.pause();
        } catch (e) {
          // A sound that never loaded cannot be paused; nothing to stop then.
        }
      }
      var sound = new window.Audio(url);
      this.internal.lastSound = sound;
      var played = sound.play();
      if (played && isFunction(played.catch)) {
        played.catch(function (error) {
          logError("Mavorin: cannot play \"" + url + "\": " + (error && error.message));
        });
      }
      return sound;
    }
  };

  /* ------------------------------------------------------------------------------------------
   * Start-up: the app instance, error handlers, DOM, Cordova and extension listeners
   * ---------------------------------------------------------------------------------------- */

  function appCreated(app) {
    theApp = app;
    var root = window.document.documentElement;
    if (app.language) {
      root.setAttribute("lang", app.language);
    }
    if (app.textDirection) {
      root.setAttribute("dir", app.textDirection);
    }
    if (!window.document.title && app.name) {
      window.document.title = app.name;
    }
    if (app.style === "scaled") {
      root.classList.add("mvr-scaled");
    } else {
      root.classList.remove("mvr-scaled");
    }
    i18n.current = defaultLanguage(app);
    var frames = window.appFrames || {};
    for (var name in frames) {
      if (hasOwn.call(frames, name)) {
        i18n.frameDesign[name] = snapshot(frames[name], "frames", name);
      }
    }
    if (app.sidebar) {
      i18n.sidebarDesign = {
        header: app.sidebar.header,
        imageUrl: app.sidebar.imageUrl,
        items: clone(app.sidebar.items)
      };
    }
  }

  function callApp(method, args) {
    if (theApp && isFunction(theApp[method])) {
      return theApp[method].apply(theApp, args || []);
    }
  }

  function handler(method) {
    return function () {
      return callApp(method, Array.prototype.slice.call(arguments));
    };
  }

  function reportVueError(error, vm, info) {
    if (!theApp) {
      logError(error);
      return;
    }
    theApp.error = {
      message: error && error.message !== undefined ? error.message : String(error),
      url: "",
      lineNumber: 0,
      info: info || ""
    };
    callApp("_appEventOnVueJsError", [error]);
  }

  function reportJavascriptError(message, url, lineNumber, column, error) {
    if (!theApp) {
      return false;
    }
    theApp.error = {
      message: message,
      url: url || "",
      lineNumber: lineNumber || 0,
      info: error && error.stack ? error.stack : ""
    };
    callApp("_appEventOnJavascriptError", [error || message]);
    return false;
  }

  function start(app) {
    var doc = window.document;
    [
      ["click", "_appEventOnClick"], ["dblclick", "_appEventOnDblClick"],
      ["keyup", "_appEventOnKeyUp"], ["keydown", "_appEventOnKeyDown"],
      ["mouseup", "_appEventOnMouseUp"], ["mousedown", "_appEventOnMouseDown"],
      ["mousemove", "_appEventOnMouseMove"], ["contextmenu", "_appEventOnContextMenu"]
    ].forEach(function (pair) {
      doc.addEventListener(pair[0], handler(pair[1]));
    });
    window.addEventListener("resize", handler("_appEventOnResize"));
    window.addEventListener("online", handler("_appEventOnOnline"));
    window.addEventListener("offline", handler("_appEventOnOffline"));
    window.addEventListener("orientationchange", handler("_appEventOnOrientationChange"));
    window.addEventListener("message", handler("_appEventOnMessage"));
    onSwipe(doc, handler("_appEventOnSwipeRight"), handler("_appEventOnSwipeLeft"));
    $(function () {
      callApp("_appEventOnDomReady", []);
    });

    // Apache Cordova: its events exist only after `deviceready`.
    doc.addEventListener("deviceready", function (event) {
      doc.addEventListener("pause", handler("_appEventOnPause"));
      doc.addEventListener("resume", handler("_appEventOnResume"));
      doc.addEventListener("online", handler("_appEventOnOnline"));
      doc.addEventListener("offline", handler("_appEventOnOffline"));
      window.addEventListener("batterystatus", handler("_appEventOnBatteryStatus"));
      window.addEventListener("batterylow", handler("_appEventOnBatteryLow"));
      window.addEventListener("batterycritical", handler("_appEventOnBatteryCritical"));
      callApp("_appAttachHardwareButtons", []);
      callApp("_appEventOnDeviceReady", [event]);
    }, false);

    // Browser extension: messages from the extension's other scripts.
    try {
      var chrome = window.chrome || window.browser;
      if (chrome && chrome.runtime && chrome.runtime.id && chrome.runtime.onMessage) {
        chrome.runtime.onMessage.addListener(handler("_appEventOnWebExtensionMessage"));
      }
    } catch (e) {
      // Not running as an extension.
    }

    // A view page that cannot be loaded leaves its route empty; say which one.
    $(doc).ajaxError(function (event, request, settings) {
      if (settings && /app\/views\/html\//.test(settings.url || "")) {
        logError("Mavorin: cannot load the page \"" + settings.url + "\" (" +
          (request ? request.status : "") + ")");
      }
    });
    return app;
  }

  /* ------------------------------------------------------------------------------------------
   * Components
   * ---------------------------------------------------------------------------------------- */

  var pointerEvents = ["click", "dblclick", "mouseup", "mousedown", "mousemove", "mouseenter",
    "mouseleave", "contextmenu"];
  var focusEvents = ["blur", "focus"];
  var clipboardEvents = ["cut", "copy", "paste"];
  var keyEvents = ["keyup", "keydown"];

  // The data object a component is bound to: the control member of its view, or of the frame
  // whose instance it sits in. Handlers run with it as `this`, like methods called by user code.
  function ownerOf(vm) {
    if (vm.__mvrOwner) {
      return vm.__mvrOwner;
    }
    var context = vm.$vnode && vm.$vnode.context;
    var name = vm.name;
    var found = null;
    if (context && name !== undefined) {
      if (isObject(context[name]) && context[name].name === name) {
        found = context[name];
      } else if (context.$data) {
        for (var key in context.$data) {
          var member = context.$data[key];
          if (isObject(member) && isObject(member.frameView)) {
            for (var control in member.frameView) {
              var candidate = member.frameView[control];
              if (isObject(candidate) && candidate.name === name) {
                found = candidate;
                break;
              }
            }
          }
          if (found) {
            break;
          }
        }
      }
    }
    vm.__mvrOwner = found;
    return found;
  }

  var controlMixin = {
    inheritAttrs: false,
    computed: {
      domListeners: function () {
        var self = this;
        var result = {};
        (this.$options.mvrDomEvents || []).forEach(function (name) {
          result[name] = function (event) {
            self.fire(name + "Handler", event);
          };
        });
        return result;
      }
    },
    methods: {
      fire: function (handlerName) {
        var fn = this[handlerName];
        if (!isFunction(fn)) {
          return undefined;
        }
        var args = Array.prototype.slice.call(arguments, 1);
        return fn.apply(ownerOf(this) || this, args);
      }
    }
  };

  // Registers one control component. Every key of the control's data object is a prop; the
  // listed DOM events reach `<event>Handler`, the own handlers are called by the template.
  function control(tag, spec) {
    var domEvents = spec.domEvents || [];
    var props = ["name", "classes", "title", "hidden", "disabled", "tabIndex", "event"]
      .concat(words(spec.keys));
    domEvents.concat(words(spec.handlers)).forEach(function (name) {
      props.push(name + "Handler");
    });
    var unique = [];
    props.forEach(function (p) {
      if (unique.indexOf(p) < 0) {
        unique.push(p);
      }
    });
    var options = extend({}, spec, {
      mixins: [controlMixin].concat(spec.mixins || []),
      props: unique,
      mvrDomEvents: domEvents
    });
    delete options.keys;
    delete options.handlers;
    delete options.domEvents;
    Vue.component(tag, options);
  }

  var valueEvents = ["change"];

  function valueMixin(convert) {
    return {
      methods: {
        onInput: function (event) {
          this.$emit("input", convert(event.target, this));
        },
        onChange: function (event) {
          this.$emit("input", convert(event.target, this));
          this.fire("changeHandler", event);
        }
      }
    };
  }

  var asText = valueMixin(function (target) { return target.value; });
  var asNumber = valueMixin(function (target) {
    return target.value === "" ? "" : Number(target.value);
  });
  var asChecked = valueMixin(function (target) { return target.checked; });

  function badgeTemplate(side) {
    return "<span v-if=\"" + side + "Badge\" class=\"badge mvr-badge-" + side + "\" " +
      "v-bind:class=\"['badge-' + " + side + "BadgeKind, {'badge-pill': " + side +
      "BadgePilled}]\">{{ " + side + "Badge }}</span>";
  }

  var iconsAndText =
    badgeTemplate("left") +
    "<i v-if=\"leftIcon\" v-bind:class=\"leftIcon\" class=\"mvr-icon-left\"></i>" +
    "<span class=\"mvr-text\">{{ text }}</span>" +
    "<i v-if=\"rightIcon\" v-bind:class=\"rightIcon\" class=\"mvr-icon-right\"></i>" +
    badgeTemplate("right");

  var buttonKeys = "size text kind outline active leftIcon rightIcon leftBadge leftBadgeKind " +
    "leftBadgePilled rightBadge rightBadgeKind rightBadgePilled";

  control("mvr-push-button", {
    keys: buttonKeys,
    domEvents: focusEvents.concat(pointerEvents),
    template:
      "<button type=\"button\" v-bind:id=\"name\" v-show=\"!hidden\" class=\"btn mvr-push-button\" " +
      "v-bind:class=\"[(outline ? 'btn-outline-' : 'btn-') + kind, 'btn-' + size, " +
      "{active: active}, classes]\" v-bind:title=\"title\" v-bind:disabled=\"disabled\" " +
      "v-bind:tabindex=\"tabIndex\" v-on=\"domListeners\">" + iconsAndText + "</button>"
  });

  control("mvr-label", {
    keys: "input text leftIcon rightIcon",
    domEvents: pointerEvents,
    template:
      "<label v-bind:id=\"name\" v-show=\"!hidden\" class=\"mvr-label\" v-bind:class=\"classes\" " +
      "v-bind:for=\"input || null\" v-bind:title=\"title\" v-on=\"domListeners\">" +
      "<i v-if=\"leftIcon\" v-bind:class=\"leftIcon\" class=\"mvr-icon-left\"></i>" +
      "<span class=\"mvr-text\">{{ text }}</span>" +
      "<i v-if=\"rightIcon\" v-bind:class=\"rightIcon\" class=\"mvr-icon-right\"></i></label>"
  });

  var textEvents = valueEvents.concat(clipboardEvents, focusEvents, keyEvents, pointerEvents);

  control("mvr-text-input", {
    handlers: "change",
    keys: "type value size placeholder readonly",
    domEvents: textEvents.filter(function (e) { return e !== "change"; }),
    mixins: [asText],
    template:
      "<input v-bind:id=\"name\" v-show=\"!hidden\" v-bind:type=\"type || 'text'\" " +
      "class=\"form-control mvr-text-input\" v-bind:class=\"['form-control-' + size, classes]\" " +
      "v-bind:value=\"value\" v-bind:placeholder=\"placeholder\" v-bind:title=\"title\" " +
      "v-bind:readonly=\"readonly\" v-bind:disabled=\"disabled\" v-bind:tabindex=\"tabIndex\" " +
      "v-on=\"domListeners\" v-on:input=\"onInput\" v-on:change=\"onChange\">"
  });

  control("mvr-number-input", {
    handlers: "change",
    keys: "type value size placeholder readonly min max step",
    domEvents: textEvents.filter(function (e) { return e !== "change"; }),
    mixins: [asNumber],
    template:
      "<input v-bind:id=\"name\" v-show=\"!hidden\" type=\"number\" " +
      "class=\"form-control mvr-number-input\" v-bind:class=\"['form-control-' + size, classes]\" " +
      "v-bind:value=\"value\" v-bind:placeholder=\"placeholder\" v-bind:title=\"title\" " +
      "v-bind:min=\"min\" v-bind:max=\"max\" v-bind:step=\"step\" " +
      "v-bind:readonly=\"readonly\" v-bind:disabled=\"disabled\" v-bind:tabindex=\"tabIndex\" " +
      "v-on=\"domListeners\" v-on:input=\"onInput\" v-on:change=\"onChange\">"
  });

  control("mvr-textarea-input", {
    handlers: "change",
    keys: "value size placeholder readonly",
    domEvents: textEvents.filter(function (e) { return e !== "change"; }),
    mixins: [asText],
    template:
      "<textarea v-bind:id=\"name\" v-show=\"!hidden\" class=\"form-control mvr-textarea-input\" " +
      "v-bind:class=\"['form-control-' + size, classes]\" v-bind:value=\"value\" " +
      "v-bind:placeholder=\"placeholder\" v-bind:title=\"title\" v-bind:readonly=\"readonly\" " +
      "v-bind:disabled=\"disabled\" v-bind:tabindex=\"tabIndex\" v-on=\"domListeners\" " +
      "v-on:input=\"onInput\" v-on:change=\"onChange\"></textarea>"
  });

  function checkTemplate(kind) {
    return "<div v-bind:id=\"name\" v-show=\"!hidden\" class=\"custom-control mvr-" + kind +
      "-input\" v-bind:class=\"['custom-" + kind + "', classes]\" v-bind:title=\"title\">" +
      "<input type=\"checkbox\" class=\"custom-control-input\" v-bind:id=\"name + '-input'\" " +
      "v-bind:checked=\"value\" v-bind:disabled=\"disabled\" v-bind:tabindex=\"tabIndex\" " +
      "v-on=\"domListeners\" v-on:change=\"onChange\">" +
      "<label class=\"custom-control-label\" v-bind:for=\"name + '-input'\">{{ text }}</label></div>";
  }

  var checkEvents = focusEvents.concat(pointerEvents);

  control("mvr-checkbox-input", {
    handlers: "change",
    keys: "value text",
    domEvents: checkEvents,
    mixins: [asChecked],
    template: checkTemplate("checkbox")
  });

  control("mvr-switch-input", {
    handlers: "change",
    keys: "value text",
    domEvents: checkEvents,
    mixins: [asChecked],
    template: checkTemplate("switch")
  });

  control("mvr-radio-input", {
    handlers: "change",
    keys: "value group text",
    domEvents: checkEvents,
    mixins: [asText],
    template:
      "<div v-bind:id=\"name\" v-show=\"!hidden\" class=\"custom-control custom-radio mvr-radio-input\" " +
      "v-bind:class=\"classes\" v-bind:title=\"title\">" +
      "<input type=\"radio\" class=\"custom-control-input\" v-bind:id=\"name + '-input'\" " +
      "v-bind:name=\"group\" v-bind:value=\"value\" v-bind:disabled=\"disabled\" " +
      "v-bind:tabindex=\"tabIndex\" v-on=\"domListeners\" v-on:change=\"onChange\">" +
      "<label class=\"custom-control-label\" v-bind:for=\"name + '-input'\">{{ text }}</label></div>"
  });

  control("mvr-select-input", {
    handlers: "change",
    keys: "value items itemIndex size placeholder",
    domEvents: focusEvents.concat(pointerEvents),
    mixins: [asText],
    template:
      "<select v-bind:id=\"name\" v-show=\"!hidden\" class=\"custom-select mvr-select-input\" " +
      "v-bind:class=\"['custom-select-' + size, classes]\" v-bind:title=\"title\" " +
      "v-bind:disabled=\"disabled\" v-bind:tabindex=\"tabIndex\" v-on=\"domListeners\" " +
      "v-on:change=\"onChange\">" +
      "<option v-if=\"placeholder\" value=\"\" disabled v-bind:selected=\"!(itemIndex >= 0)\">" +
      "{{ placeholder }}</option>" +
      "<option v-for=\"(item, index) in items\" v-bind:value=\"item\" " +
      "v-bind:selected=\"index === itemIndex\">{{ item }}</option></select>",
    watch: {
      itemIndex: function () {
        this.syncSelection();
      },
      items: function () {
        this.$nextTick(this.syncSelection);
      }
    },
    mounted: function () {
      this.syncSelection();
    },
    methods: {
      syncSelection: function () {
        var index = typeof this.itemIndex === "number" ? this.itemIndex : -1;
        var offset = this.placeholder ? 1 : 0;
        this.$el.selectedIndex = index >= 0 && this.items && index < this.items.length ?
          index + offset : (this.placeholder ? 0 : -1);
      }
    }
  });

  /* ------------------------------------------------------------------------------------------
   * Boxes: container, frame, HTML block
   * ---------------------------------------------------------------------------------------- */

  control("mvr-container", {
    domEvents: pointerEvents,
    template:
      "<div v-bind:id=\"name\" v-show=\"!hidden\" class=\"mvr-container\" v-bind:class=\"classes\" " +
      "v-bind:title=\"title\" v-on=\"domListeners\"><slot></slot></div>"
  });

  control("mvr-frame", {
    keys: "frameView",
    domEvents: pointerEvents,
    template:
      "<div v-bind:id=\"name\" v-show=\"!hidden\" class=\"mvr-frame\" v-bind:class=\"classes\" " +
      "v-bind:title=\"title\" v-on=\"domListeners\"><slot></slot></div>"
  });

  var swipeMixin = {
    mounted: function () {
      var self = this;
      onSwipe(this.$el, function (event) {
        self.fire("swipeRightHandler", event);
      }, function (event) {
        self.fire("swipeLeftHandler", event);
      });
    }
  };

  control("mvr-html", {
    handlers: "swipeRight swipeLeft",
    domEvents: pointerEvents,
    mixins: [swipeMixin],
    template:
      "<div v-bind:id=\"name\" v-show=\"!hidden\" class=\"mvr-html\" v-bind:class=\"classes\" " +
      "v-bind:title=\"title\" v-on=\"domListeners\"><slot></slot></div>"
  });

  /* ------------------------------------------------------------------------------------------
   * Table
   * ---------------------------------------------------------------------------------------- */

  control("mvr-table", {
    keys: "striped bordered borderless hover small responsive responsiveBreak tableStyle " +
      "headerStyle data record index",
    handlers: "swipeRight swipeLeft rowClick rowDblClick",
    domEvents: pointerEvents,
    mixins: [swipeMixin],
    template:
      "<div v-bind:id=\"name\" v-show=\"!hidden\" class=\"mvr-table\" v-bind:class=\"[classes, " +
      "responsive ? (responsiveBreak ? 'table-responsive-' + responsiveBreak : 'table-responsive') " +
      ": '']\" v-bind:title=\"title\" v-on=\"domListeners\">" +
      "<table class=\"table\" v-bind:class=\"{'table-striped': striped, 'table-bordered': bordered, " +
      "'table-borderless': borderless, 'table-hover': hover, 'table-sm': small, " +
      "'table-dark': tableStyle === 'dark', 'table-light': tableStyle === 'light'}\">" +
      "<thead v-bind:class=\"headerStyle ? 'thead-' + headerStyle : ''\"><slot name=\"header\"></slot></thead>" +
      "<tbody><slot name=\"records\"></slot></tbody></table></div>"
  });

  /* ------------------------------------------------------------------------------------------
   * Non-visual controls: they render nothing
   * ---------------------------------------------------------------------------------------- */

  function renderNothing(h) {
    return h();
  }

  control("mvr-timer", {
    keys: "interval timer start stop setInterval interval_handler",
    render: renderNothing,
    beforeDestroy: function () {
      var owner = ownerOf(this);
      if (owner && isFunction(owner.stop)) {
        owner.stop();
      } else if (this.timer) {
        clearInterval(this.timer);
      }
    }
  });

  control("mvr-http", {
    keys: "data headers method timeout userName password cache contentType responseType url " +
      "response statusCode textStatus request errorThrown execute setHeader done_handler " +
      "fail_handler",
    render: renderNothing
  });

  control("mvr-websocket", {
    keys: "code status reason socket message url protocols open close send open_handler " +
      "close_handler message_handler error_handler",
    render: renderNothing,
    beforeDestroy: function () {
      var owner = ownerOf(this);
      if (owner && owner.socket && isFunction(owner.socket.close)) {
        owner.socket.close();
      }
    }
  });

  /* ------------------------------------------------------------------------------------------
   * App-level components: sidebar and alert
   * ---------------------------------------------------------------------------------------- */

  Vue.component("mvr-sidebar", {
    inheritAttrs: false,
    props: ["item", "header", "direction", "headerKind", "headerAlign", "imageUrl", "items",
      "itemClickHandler", "headerClickHandler"],
    computed: {
      open: function () {
        return state.sidebarOpen;
      }
    },
    template:
      "<div class=\"mvr-sidebar-host\">" +
      "<div class=\"mvr-sidebar-backdrop\" v-if=\"open\" v-on:click=\"close\"></div>" +
      "<nav class=\"mvr-sidebar\" v-bind:class=\"['mvr-sidebar-' + (direction === 'right' ? " +
      "'right' : 'left'), {'mvr-sidebar-open': open}]\">" +
      "<div class=\"mvr-sidebar-header\" v-bind:class=\"['bg-' + (headerKind || 'light'), " +
      "'text-' + (headerAlign || 'left')]\" v-on:click=\"headerClick\">" +
      "<img v-if=\"imageUrl\" v-bind:src=\"imageUrl\" class=\"mvr-sidebar-image\" alt=\"\">" +
      "<span class=\"mvr-sidebar-title\">{{ header }}</span></div>" +
      "<div class=\"list-group list-group-flush\">" +
      "<template v-for=\"(entry, index) in (items || [])\">" +
      "<a href=\"#\" class=\"list-group-item list-group-item-action mvr-sidebar-item\" " +
      "v-bind:class=\"itemClasses(entry)\" v-on:click.prevent=\"itemClick($event, entry, index, -1)\">" +
      "<i v-if=\"entry.icon\" v-bind:class=\"entry.icon\" class=\"mvr-icon-left\"></i>{{ entry.text }}</a>" +
      "<a v-for=\"(sub, subindex) in (entry.items || [])\" href=\"#\" " +
      "class=\"list-group-item list-group-item-action mvr-sidebar-subitem\" " +
      "v-bind:class=\"itemClasses(sub)\" v-on:click.prevent=\"itemClick($event, sub, index, subindex)\">" +
      "<i v-if=\"sub.icon\" v-bind:class=\"sub.icon\" class=\"mvr-icon-left\"></i>{{ sub.text }}</a>" +
      "</template></div></nav></div>",
    methods: {
      itemClasses: function (entry) {
        var classes = [entry["class"] || ""];
        if (entry.kind && entry.kind !== "none") {
          classes.push("list-group-item-" + entry.kind);
        }
        if (entry.actived) {
          classes.push("active");
        }
        if (entry.disabled) {
          classes.push("disabled");
        }
        return classes;
      },
      close: function () {
        state.sidebarOpen = false;
      },
      itemClick: function (event, entry, index, subindex) {
        if (entry.disabled) {
          return;
        }
        state.sidebarOpen = false;
        if (isFunction(this.itemClickHandler)) {
          this.itemClickHandler(event, entry, index, subindex);
        }
      },
      headerClick: function (event) {
        if (isFunction(this.headerClickHandler)) {
          this.headerClickHandler(event);
        }
      }
    }
  });

  Vue.component("mvr-alert", {
    inheritAttrs: false,
    props: ["body", "kind", "title", "buttons", "closeCallback"],
    computed: {
      visible: function () {
        return !!(this.body || this.title);
      },
      choices: function () {
        var list = this.buttons && this.buttons.length ? this.buttons : ["OK"];
        return list.map(function (b) {
          return typeof b === "object" && b !== null ?
            { text: b.text, kind: b.kind || "primary" } : { text: String(b), kind: "primary" };
        });
      }
    },
    template:
      "<div class=\"mvr-alert-host\" v-if=\"visible\"><div class=\"mvr-alert-backdrop\"></div>" +
      "<div class=\"alert mvr-alert\" role=\"alert\" v-bind:class=\"'alert-' + (kind || 'light')\">" +
      "<h5 v-if=\"title\" class=\"alert-heading\">{{ title }}</h5><p class=\"mvr-alert-body\">{{ body }}</p>" +
      "<div class=\"mvr-alert-buttons\"><button v-for=\"(choice, index) in choices\" type=\"button\" " +
      "class=\"btn btn-sm ml-1\" v-bind:class=\"'btn-' + choice.kind\" v-on:click=\"close(index)\">" +
      "{{ choice.text }}</button></div></div></div>",
    methods: {
      close: function (index) {
        var callback = this.closeCallback;
        if (theApp) {
          theApp.hideAlert();
        }
        if (isFunction(callback)) {
          callback(index);
        }
      }
    }
  });

  /* ------------------------------------------------------------------------------------------
   * More inputs: file, multi-select, range
   * ---------------------------------------------------------------------------------------- */

  control("mvr-file-input", {
    handlers: "change",
    keys: "value size capture accept multiple",
    domEvents: focusEvents.concat(pointerEvents),
    data: function () {
      return { fileNames: "" };
    },
    template:
      "<div v-bind:id=\"name\" v-show=\"!hidden\" class=\"custom-file mvr-file-input\" " +
      "v-bind:class=\"classes\" v-bind:title=\"title\">" +
      "<input type=\"file\" class=\"custom-file-input\" v-bind:id=\"name + '-input'\" " +
      "v-bind:accept=\"accept || null\" v-bind:capture=\"capture || null\" " +
      "v-bind:multiple=\"multiple\" v-bind:disabled=\"disabled\" v-bind:tabindex=\"tabIndex\" " +
      "v-on=\"domListeners\" v-on:change=\"onChange\">" +
      "<label class=\"custom-file-label\" v-bind:class=\"'col-form-label-' + size\" " +
      "v-bind:for=\"name + '-input'\">{{ fileNames }}</label></div>",
    methods: {
      onChange: function (event) {
        var files = event.target.files || [];
        var names = [];
        for (var i = 0; i < files.length; i++) {
          names.push(files[i].name);
        }
        this.fileNames = names.join(", ");
        this.$emit("input", this.multiple ? files : (files.length ? files[0] : null));
        this.fire("changeHandler", event);
      }
    }
  });

  control("mvr-multi-select-input", {
    handlers: "change",
    keys: "multiple value items size placeholder",
    domEvents: focusEvents.concat(pointerEvents),
    template:
      "<select v-bind:id=\"name\" v-show=\"!hidden\" multiple " +
      "class=\"custom-select mvr-multi-select-input\" v-bind:class=\"['custom-select-' + size, classes]\" " +
      "v-bind:title=\"title\" v-bind:disabled=\"disabled\" v-bind:tabindex=\"tabIndex\" " +
      "v-on=\"domListeners\" v-on:change=\"onChange\">" +
      "<option v-for=\"item in items\" v-bind:value=\"item\" " +
      "v-bind:selected=\"isSelected(item)\">{{ item }}</option></select>",
    methods: {
      isSelected: function (item) {
        return $.isArray(this.value) && this.value.indexOf(item) >= 0;
      },
      onChange: function (event) {
        var selected = [];
        var options = event.target.options;
        for (var i = 0; i < options.length; i++) {
          if (options[i].selected) {
            selected.push(options[i].value);
          }
        }
        this.$emit("input", selected);
        this.fire("changeHandler", event);
      }
    }
  });

  control("mvr-range-input", {
    keys: "value step max min orientation",
    handlers: "input change",
    domEvents: focusEvents.concat(pointerEvents),
    template:
      "<input type=\"range\" v-bind:id=\"name\" v-show=\"!hidden\" class=\"custom-range mvr-range-input\" " +
      "v-bind:class=\"[orientation === 'vertical' ? 'mvr-range-vertical' : '', classes]\" " +
      "v-bind:value=\"value\" v-bind:min=\"min\" v-bind:max=\"max\" v-bind:step=\"step\" " +
      "v-bind:title=\"title\" v-bind:disabled=\"disabled\" v-bind:tabindex=\"tabIndex\" " +
      "v-on=\"domListeners\" v-on:input=\"onInput\" v-on:change=\"onChange\">",
    methods: {
      onInput: function (event) {
        this.$emit("input", Number(event.target.value));
        this.fire("inputHandler", event);
      },
      onChange: function (event) {
        this.$emit("input", Number(event.target.value));
        this.fire("changeHandler", event);
      }
    }
  });

  /* ------------------------------------------------------------------------------------------
   * Display controls: inline frame, progress bar, media players, images
   * ---------------------------------------------------------------------------------------- */

  control("mvr-iframe", {
    keys: "source",
    domEvents: ["load"],
    template:
      "<iframe v-bind:id=\"name\" v-show=\"!hidden\" class=\"mvr-iframe\" v-bind:class=\"classes\" " +
      "v-bind:src=\"source || 'about:blank'\" v-bind:title=\"title\" v-on=\"domListeners\"></iframe>"
  });

  control("mvr-progress", {
    keys: "striped animated value kind",
    domEvents: pointerEvents,
    template:
      "<div v-bind:id=\"name\" v-show=\"!hidden\" class=\"progress mvr-progress\" " +
      "v-bind:class=\"[classes, {'mvr-disabled': disabled}]\" v-bind:title=\"title\" " +
      "v-on=\"domListeners\"><div class=\"progress-bar\" role=\"progressbar\" " +
      "v-bind:class=\"['bg-' + kind, {'progress-bar-striped': striped, 'progress-bar-animated': " +
      "striped && animated}]\" v-bind:style=\"{width: percent + '%'}\" v-bind:aria-valuenow=\"percent\" " +
      "aria-valuemin=\"0\" aria-valuemax=\"100\"></div></div>",
    computed: {
      percent: function () {
        var v = Number(this.value);
        return isNaN(v) ? 0 : Math.max(0, Math.min(100, v));
      }
    }
  });

  var mediaEvents = ["play", "pause", "timeupdate", "durationchange", "seeking", "seeked",
    "error", "volumechange", "canplay", "canplaythrough", "ended"];
  var mediaKeys = "source sources volume imageFit controls autoplay muted loop duration " +
    "currentTime paused error play pause stop seek setVolume setSource appendSource";

  function mediaTemplate(tag) {
    return "<" + tag + " v-bind:id=\"name\" v-show=\"!hidden\" class=\"mvr-" + tag + "\" " +
      "v-bind:class=\"classes\" v-bind:title=\"title\" v-bind:controls=\"controls\" " +
      "v-bind:autoplay=\"autoplay\" v-bind:muted=\"muted\" v-bind:loop=\"loop\" " +
      (tag === "video" ? "v-bind:style=\"{objectFit: imageFit}\" " : "") +
      "v-bind:src=\"source && source.url ? source.url : null\" v-on=\"domListeners\">" +
      "<template v-if=\"!(source && source.url)\"><source v-for=\"media in (sources || [])\" " +
      "v-bind:src=\"media.url\" v-bind:type=\"media.type || null\"></template></" + tag + ">";
  }

  var mediaMixin = {
    watch: {
      source: function () {
        this.reload();
      },
      sources: function () {
        this.reload();
      },
      volume: function (v) {
        if (typeof v === "number" && this.$el.volume !== v && v >= 0 && v <= 1) {
          this.$el.volume = v;
        }
      }
    },
    mounted: function () {
      var v = Number(this.volume);
      if (!isNaN(v) && v >= 0 && v <= 1) {
        this.$el.volume = v;
      }
    },
    methods: {
      reload: function () {
        var el = this.$el;
        this.$nextTick(function () {
          if (el && isFunction(el.load)) {
            el.load();
          }
        });
      }
    }
  };

  control("mvr-audio", {
    keys: mediaKeys,
    domEvents: mediaEvents.concat(pointerEvents),
    mixins: [mediaMixin],
    template: mediaTemplate("audio")
  });

  control("mvr-video", {
    keys: mediaKeys,
    domEvents: mediaEvents.concat(pointerEvents),
    mixins: [mediaMixin],
    template: mediaTemplate("video")
  });

  var imageEvents = ["load", "error"].concat(pointerEvents);

  control("mvr-image", {
    keys: "url description imageFit",
    domEvents: imageEvents,
    template:
      "<img v-bind:id=\"name\" v-show=\"!hidden\" class=\"mvr-image\" " +
      "v-bind:class=\"[classes, {'mvr-disabled': disabled}]\" v-bind:src=\"url || null\" " +
      "v-bind:alt=\"description\" v-bind:title=\"title\" v-bind:style=\"{objectFit: imageFit}\" " +
      "v-on=\"domListeners\">"
  });

  control("mvr-figure", {
    keys: "url caption description imageFit",
    domEvents: pointerEvents,
    template:
      "<figure v-bind:id=\"name\" v-show=\"!hidden\" class=\"figure mvr-figure\" " +
      "v-bind:class=\"[classes, {'mvr-disabled': disabled}]\" v-bind:title=\"title\" " +
      "v-on=\"domListeners\"><img class=\"figure-img mvr-figure-image\" v-bind:src=\"url || null\" " +
      "v-bind:alt=\"description\" v-bind:style=\"{objectFit: imageFit}\" " +
      "v-on:load=\"fire('loadHandler', $event)\" v-on:error=\"fire('errorHandler', $event)\">" +
      "<figcaption class=\"figure-caption\">{{ caption }}</figcaption></figure>"
  });

  control("mvr-image-push", {
    keys: "image kind",
    domEvents: focusEvents.concat(pointerEvents),
    template:
      "<button type=\"button\" v-bind:id=\"name\" v-show=\"!hidden\" class=\"btn mvr-image-push\" " +
      "v-bind:class=\"['btn-' + kind, classes]\" v-bind:title=\"title\" v-bind:disabled=\"disabled\" " +
      "v-bind:tabindex=\"tabIndex\" v-on=\"domListeners\"><img v-bind:src=\"image || null\" alt=\"\">" +
      "</button>"
  });

  /* ------------------------------------------------------------------------------------------
   * Command controls with item lists: dropdown, navigation bar, carousel
   * ---------------------------------------------------------------------------------------- */

  var dropdownDirections = { "": "dropdown", dropdown: "dropdown", dropup: "dropup",
    dropend: "dropright", dropright: "dropright", dropstart: "dropleft", dropleft: "dropleft" };

  control("mvr-dropdown", {
    keys: "item items size direction text kind leftIcon rightIcon leftBadge leftBadgeKind " +
      "leftBadgePilled rightBadge rightBadgeKind rightBadgePilled rightAligned appendItem " +
      "appendHeader appendDivider insertItem insertHeader insertDivider removeItem",
    handlers: "itemClick",
    domEvents: focusEvents.concat(pointerEvents),
    computed: {
      directionClass: function () {
        return dropdownDirections[this.direction || ""] || "dropdown";
      }
    },
    template:
      "<div v-bind:id=\"name\" v-show=\"!hidden\" class=\"btn-group mvr-dropdown\" " +
      "v-bind:class=\"[directionClass, classes]\" v-bind:title=\"title\">" +
      "<button type=\"button\" class=\"btn dropdown-toggle\" data-toggle=\"dropdown\" " +
      "aria-haspopup=\"true\" aria-expanded=\"false\" v-bind:class=\"['btn-' + kind, 'btn-' + size]\" " +
      "v-bind:disabled=\"disabled\" v-bind:tabindex=\"tabIndex\" v-on=\"domListeners\">" +
      iconsAndText + "</button>" +
      "<div class=\"dropdown-menu\" v-bind:class=\"{'dropdown-menu-right': rightAligned}\">" +
      "<template v-for=\"(entry, index) in (items || [])\">" +
      "<h6 v-if=\"entry['class'] === 'header'\" class=\"dropdown-header\">{{ entry.text }}</h6>" +
      "<div v-else-if=\"entry['class'] === 'divider'\" class=\"dropdown-divider\"></div>" +
      "<a v-else href=\"#\" class=\"dropdown-item\" v-bind:class=\"{active: entry.actived, " +
      "disabled: entry.disabled}\" v-on:click.prevent=\"itemClick($event, entry, index)\">" +
      "{{ entry.text }}</a></template></div></div>",
    methods: {
      itemClick: function (event, entry, index) {
        if (!entry.disabled) {
          this.fire("itemClickHandler", event, entry, index);
        }
      }
    }
  });

  control("mvr-navbar", {
    keys: "size position navbarStyle background brandText brandImageUrl color items item " +
      "itemIndex itemSubindex",
    handlers: "itemClick brandClick toggleClick",
    domEvents: pointerEvents,
    template:
      "<nav v-bind:id=\"name\" v-show=\"!hidden\" class=\"navbar mvr-navbar\" " +
      "v-bind:class=\"['navbar-expand-' + size, 'navbar-' + navbarStyle, color ? '' : 'bg-' + " +
      "background, position, classes]\" v-bind:style=\"color ? {backgroundColor: color} : null\" " +
      "v-bind:title=\"title\" v-on=\"domListeners\">" +
      "<a class=\"navbar-brand\" href=\"#\" v-on:click.prevent=\"fire('brandClickHandler', $event)\">" +
      "<img v-if=\"brandImageUrl\" v-bind:src=\"brandImageUrl\" class=\"mvr-navbar-brand-image\" alt=\"\">" +
      "{{ brandText }}</a>" +
      "<button class=\"navbar-toggler\" type=\"button\" aria-expanded=\"false\" " +
      "v-on:click=\"toggle\"><span class=\"navbar-toggler-icon\"></span></button>" +
      "<div class=\"collapse navbar-collapse\"><ul class=\"navbar-nav mr-auto\">" +
      "<li v-for=\"(entry, index) in (items || [])\" class=\"nav-item\" " +
      "v-bind:class=\"[entry['class'], {dropdown: hasItems(entry)}]\">" +
      "<a v-if=\"!hasItems(entry)\" class=\"nav-link\" href=\"#\" " +
      "v-on:click.prevent=\"itemClick($event, entry, index, -1)\">" +
      "<i v-if=\"entry.icon\" v-bind:class=\"entry.icon\" class=\"mvr-icon-left\"></i>{{ entry.text }}</a>" +
      "<a v-if=\"hasItems(entry)\" class=\"nav-link dropdown-toggle\" href=\"#\" " +
      "data-toggle=\"dropdown\" aria-haspopup=\"true\" aria-expanded=\"false\" v-on:click.prevent>" +
      "<i v-if=\"entry.icon\" v-bind:class=\"entry.icon\" class=\"mvr-icon-left\"></i>{{ entry.text }}</a>" +
      "<div v-if=\"hasItems(entry)\" class=\"dropdown-menu\">" +
      "<a v-for=\"(sub, subindex) in entry.items\" class=\"dropdown-item\" href=\"#\" " +
      "v-bind:class=\"[sub['class'], {active: sub.actived, disabled: sub.disabled}]\" " +
      "v-on:click.prevent=\"itemClick($event, sub, index, subindex)\">" +
      "<i v-if=\"sub.icon\" v-bind:class=\"sub.icon\" class=\"mvr-icon-left\"></i>{{ sub.text }}</a>" +
      "</div></li></ul><slot></slot></div></nav>",
    methods: {
      hasItems: function (entry) {
        return $.isArray(entry.items) && entry.items.length > 0;
      },
      toggle: function (event) {
        $(this.$el).find(".navbar-collapse").collapse("toggle");
        this.fire("toggleClickHandler", event);
      },
      itemClick: function (event, entry, index, subindex) {
        if (!entry.disabled) {
          this.fire("itemClickHandler", event, entry, index, subindex);
        }
      }
    }
  });

  control("mvr-carousel", {
    keys: "source sources controls indicators captions fade imageFit interval next prev cycle " +
      "pause",
    handlers: "slideClick",
    domEvents: pointerEvents,
    template:
      "<div v-bind:id=\"name\" v-show=\"!hidden\" class=\"mvr-carousel\" v-bind:class=\"classes\" " +
      "v-bind:title=\"title\" v-on=\"domListeners\">" +
      "<div class=\"carousel slide\" v-bind:class=\"{'carousel-fade': fade}\">" +
      "<ol v-if=\"indicators\" class=\"carousel-indicators\">" +
      "<li v-for=\"(slide, index) in (sources || [])\" v-bind:class=\"{active: index === 0}\" " +
      "v-on:click=\"to(index)\"></li></ol>" +
      "<div class=\"carousel-inner\"><div v-for=\"(slide, index) in (sources || [])\" " +
      "class=\"carousel-item\" v-bind:class=\"{active: index === 0}\" " +
      "v-on:click=\"fire('slideClickHandler', $event, index, slide)\">" +
      "<img class=\"d-block mvr-carousel-image\" v-bind:src=\"slide.url\" " +
      "v-bind:style=\"{objectFit: imageFit}\" v-bind:alt=\"slide.caption\">" +
      "<div v-if=\"captions && slide.caption\" class=\"carousel-caption\"><p>{{ slide.caption }}</p>" +
      "</div></div></div>" +
      "<a v-if=\"controls\" class=\"carousel-control-prev\" href=\"#\" role=\"button\" " +
      "v-on:click.prevent.stop=\"move('prev')\"><span class=\"carousel-control-prev-icon\" " +
      "aria-hidden=\"true\"></span></a>" +
      "<a v-if=\"controls\" class=\"carousel-control-next\" href=\"#\" role=\"button\" " +
      "v-on:click.prevent.stop=\"move('next')\"><span class=\"carousel-control-next-icon\" " +
      "aria-hidden=\"true\"></span></a></div></div>",
    mounted: function () {
      this.setup();
    },
    watch: {
      sources: function () {
        this.$nextTick(this.setup);
      },
      interval: function () {
        this.setup();
      }
    },
    beforeDestroy: function () {
      $(this.$el).find(".carousel").carousel("dispose");
    },
    methods: {
      setup: function () {
        var $carousel = $(this.$el).find(".carousel");
        var interval = Number(this.interval);
        $carousel.carousel("dispose");
        $carousel.carousel({ interval: interval > 0 ? interval : false, ride: interval > 0 ?
          "carousel" : false });
        var self = this;
        $carousel.off("slid.bs.carousel.mvr").on("slid.bs.carousel.mvr", function (e) {
          $(self.$el).find(".carousel-indicators li").removeClass("active")
            .eq(e.to).addClass("active");
        });
      },
      move: function (where) {
        $(this.$el).find(".carousel").carousel(where);
      },
      to: function (index) {
        $(this.$el).find(".carousel").carousel(index);
      }
    }
  });

  window.MvrRuntime = {
    version: "1",
    state: state,
    // The app's methods: the runtime's, then the app's own (which win on a clash).
    methods: function (own) {
      return extend({}, appMethods, own);
    },
    created: appCreated,
    start: start,
    vueErrorHandler: reportVueError,
    windowErrorHandler: reportJavascriptError,
    control: control,
    onSwipe: onSwipe,
    ownerOf: ownerOf,
    events: {
      pointer: pointerEvents,
      focus: focusEvents,
      clipboard: clipboardEvents,
      keys: keyEvents
    },
    mixins: {
      text: asText,
      number: asNumber,
      checked: asChecked,
      swipe: swipeMixin
    }
  };
})(window, window.jQuery, window.Vue);
