/*
 * Mavorin app script. The compiler fills the marker lines; everything else is the template's.
 */
//__APP_VUEJS_CONFIG__

window.appViews = window.appViews || {}; window.appFrames = window.appFrames || {};

//__APP_FRAMES__

//__APP_VIEWS__

//__APP_DIALOGS__

var router = new VueRouter({
  mode: "hash",
  routes: [
//__APP_ROUTES__
  ]
});

Vue.config.errorHandler = function (error, vm, info) {
  MvrRuntime.vueErrorHandler(error, vm, info);
};

window.onerror = function (message, url, lineNumber, column, error) {
  return MvrRuntime.windowErrorHandler(message, url, lineNumber, column, error);
};

var app = new Vue({
  router: router,
  data: function () {
    return {
//__APP_DATA__
      query: false,
      event: null,
      error: {
        message: "",
        url: "",
        lineNumber: 0,
        info: ""
      },
      viewTransitionName: "name",
      viewTransitionMode: "mode",
      viewInAnimation: "enter-active-class",
      viewOutAnimation: "leave-active-class",
      dropdownItem: {
        item: "item",
        header: "header",
        divider: "divider"
      }
    };
  },
  computed: {
    app: function () {
      return this;
    }
  },
  created: function () {
    MvrRuntime.created(this);
  },
  mounted: function () {
    this._appEventOnMounted();
  },
  methods: MvrRuntime.methods({
//__APP_USER_FUNCTIONS__
    _appEventOnJavascriptError: function (event) {
      var
        self = this,
        view = this._getCurrentView(),
        views = this._getLoadedViews(),
        frames = this._getLoadedFrames(),
        dialogs = this._getLoadedDialogs();
      self.event = event === undefined ? null : event;
//__APP_JAVASCRIPT_ERROR_EVENT__
    },
    _appEventOnVueJsError: function (event) {
      var
        self = this,
        view = this._getCurrentView(),
        views = this._getLoadedViews(),
        frames = this._getLoadedFrames(),
        dialogs = this._getLoadedDialogs();
      self.event = event === undefined ? null : event;
//__APP_VUEJS_ERROR_EVENT__
    },
    _appEventOnMounted: function (event) {
      var
        self = this,
        view = this._getCurrentView(),
        views = this._getLoadedViews(),
        frames = this._getLoadedFrames(),
        dialogs = this._getLoadedDialogs();
      self.event = event === undefined ? null : event;
//__APP_MOUNTED_EVENT__
    },
    _appEventOnViewChange: function (event) {
      var
        self = this,
        view = this._getCurrentView(),
        views = this._getLoadedViews(),
        frames = this._getLoadedFrames(),
        dialogs = this._getLoadedDialogs();
      self.event = event === undefined ? null : event;
//__APP_VIEW_CHANGE_EVENT__
    },
    _appEventOnDomReady: function (event) {
      var
        self = this,
        view = this._getCurrentView(),
        views = this._getLoadedViews(),
        frames = this._getLoadedFrames(),
        dialogs = this._getLoadedDialogs();
      self.event = event === undefined ? null : event;
//__APP_DOM_READY_EVENT__
    },
    _appEventOnDeviceReady: function (event) {
      var
        self = this,
        view = this._getCurrentView(),
        views = this._getLoadedViews(),
        frames = this._getLoadedFrames(),
        dialogs = this._getLoadedDialogs();
      self.event = event === undefined ? null : event;
//__APP_DEVICE_READY_EVENT__
    },
    _appEventOnBatteryStatus: function (event) {
      var
        self = this,
        view = this._getCurrentView(),
        views = this._getLoadedViews(),
        frames = this._getLoadedFrames(),
        dialogs = this._getLoadedDialogs();
      self.event = event === undefined ? null : event;
//__APP_BATTERY_STATUS_EVENT__
    },
    _appEventOnBatteryLow: function (event) {
      var
        self = this,
        view = this._getCurrentView(),
        views = this._getLoadedViews(),
        frames = this._getLoadedFrames(),
        dialogs = this._getLoadedDialogs();
      self.event = event === undefined ? null : event;
//__APP_BATTERY_LOW_EVENT__
    },
    _appEventOnBatteryCritical: function (event) {
      var
        self = this,
        view = this._getCurrentView(),
        views = this._getLoadedViews(),
        frames = this._getLoadedFrames(),
        dialogs = this._getLoadedDialogs();
      self.event = event === undefined ? null : event;
//__APP_BATTERY_CRITICAL_EVENT__
    },
    _appEventOnPause: function (event) {
      var
        self = this,
        view = this._getCurrentView(),
        views = this._getLoadedViews(),
        frames = this._getLoadedFrames(),
        dialogs = this._getLoadedDialogs();
      self.event = event === undefined ? null : event;
//__APP_PAUSE_EVENT__
    },
    _appEventOnResume: function (event) {
      var
        self = this,
        view = this._getCurrentView(),
        views = this._getLoadedViews(),
        frames = this._getLoadedFrames(),
        dialogs = this._getLoadedDialogs();
      self.event = event === undefined ? null : event;
//__APP_RESUME_EVENT__
    },
    _appEventOnBackButton: function (event) {
      var
        self = this,
        view = this._getCurrentView(),
        views = this._getLoadedViews(),
        frames = this._getLoadedFrames(),
        dialogs = this._getLoadedDialogs();
      self.event = event === undefined ? null : event;
//__APP_BACK_BUTTON_EVENT__
    },
    _appEventOnVolumeUpButton: function (event) {
      var
        self = this,
        view = this._getCurrentView(),
        views = this._getLoadedViews(),
        frames = this._getLoadedFrames(),
        dialogs = this._getLoadedDialogs();
      self.event = event === undefined ? null : event;
//__APP_VOLUME_UP_BUTTON_EVENT__
    },
    _appEventOnVolumeDownButton: function (event) {
      var
        self = this,
        view = this._getCurrentView(),
        views = this._getLoadedViews(),
        frames = this._getLoadedFrames(),
        dialogs = this._getLoadedDialogs();
      self.event = event === undefined ? null : event;
//__APP_VOLUME_DOWN_BUTTON_EVENT__
    },
    _appEventOnResize: function (event) {
      var
        self = this,
        view = this._getCurrentView(),
        views = this._getLoadedViews(),
        frames = this._getLoadedFrames(),
        dialogs = this._getLoadedDialogs();
      self.event = event === undefined ? null : event;
//__APP_RESIZE_EVENT__
    },
    _appEventOnMessage: function (event) {
      var
        self = this,
        view = this._getCurrentView(),
        views = this._getLoadedViews(),
        frames = this._getLoadedFrames(),
        dialogs = this._getLoadedDialogs();
      self.event = event === undefined ? null : event;
//__APP_MESSAGE_EVENT__
    },
    _appEventOnContextMenu: function (event) {
      var
        self = this,
        view = this._getCurrentView(),
        views = this._getLoadedViews(),
        frames = this._getLoadedFrames(),
        dialogs = this._getLoadedDialogs();
      self.event = event === undefined ? null : event;
//__APP_CONTEXT_MENU_EVENT__
    },
    _appEventOnOnline: function (event) {
      var
        self = this,
        view = this._getCurrentView(),
        views = this._getLoadedViews(),
        frames = this._getLoadedFrames(),
        dialogs = this._getLoadedDialogs();
      self.event = event === undefined ? null : event;
//__APP_ONLINE_EVENT__
    },
    _appEventOnOffline: function (event) {
      var
        self = this,
        view = this._getCurrentView(),
        views = this._getLoadedViews(),
        frames = this._getLoadedFrames(),
        dialogs = this._getLoadedDialogs();
      self.event = event === undefined ? null : event;
//__APP_OFFLINE_EVENT__
    },
    _appEventOnClick: function (event) {
      var
        self = this,
        view = this._getCurrentView(),
        views = this._getLoadedViews(),
        frames = this._getLoadedFrames(),
        dialogs = this._getLoadedDialogs();
      self.event = event === undefined ? null : event;
//__APP_CLICK_EVENT__
    },
    _appEventOnDblClick: function (event) {
      var
        self = this,
        view = this._getCurrentView(),
        views = this._getLoadedViews(),
        frames = this._getLoadedFrames(),
        dialogs = this._getLoadedDialogs();
      self.event = event === undefined ? null : event;
//__APP_DOUBLE_CLICK_EVENT__
    },
    _appEventOnOrientationChange: function (event) {
      var
        self = this,
        view = this._getCurrentView(),
        views = this._getLoadedViews(),
        frames = this._getLoadedFrames(),
        dialogs = this._getLoadedDialogs();
      self.event = event === undefined ? null : event;
//__APP_ORIENTATION_CHANGE_EVENT__
    },
    _appEventOnKeyUp: function (event) {
      var
        self = this,
        view = this._getCurrentView(),
        views = this._getLoadedViews(),
        frames = this._getLoadedFrames(),
        dialogs = this._getLoadedDialogs();
      self.event = event === undefined ? null : event;
//__APP_KEY_UP_EVENT__
    },
    _appEventOnKeyDown: function (event) {
      var
        self = this,
        view = this._getCurrentView(),
        views = this._getLoadedViews(),
        frames = this._getLoadedFrames(),
        dialogs = this._getLoadedDialogs();
      self.event = event === undefined ? null : event;
//__APP_KEY_DOWN_EVENT__
    },
    _appEventOnMouseUp: function (event) {
      var
        self = this,
        view = this._getCurrentView(),
        views = this._getLoadedViews(),
        frames = this._getLoadedFrames(),
        dialogs = this._getLoadedDialogs();
      self.event = event === undefined ? null : event;
//__APP_MOUSE_UP_EVENT__
    },
    _appEventOnMouseDown: function (event) {
      var
        self = this,
        view = this._getCurrentView(),
        views = this._getLoadedViews(),
        frames = this._getLoadedFrames(),
        dialogs = this._getLoadedDialogs();
      self.event = event === undefined ? null : event;
//__APP_MOUSE_DOWN_EVENT__
    },
    _appEventOnMouseMove: function (event) {
      var
        self = this,
        view = this._getCurrentView(),
        views = this._getLoadedViews(),
        frames = this._getLoadedFrames(),
        dialogs = this._getLoadedDialogs();
      self.event = event === undefined ? null : event;
//__APP_MOUSE_MOVE_EVENT__
    },
    _appEventOnWebExtensionMessage: function (event) {
      var
        self = this,
        view = this._getCurrentView(),
        views = this._getLoadedViews(),
        frames = this._getLoadedFrames(),
        dialogs = this._getLoadedDialogs();
      self.event = event === undefined ? null : event;
//__APP_WEBEXTENSION_MESSAGE_EVENT__
    },
    _appEventOnSwipeRight: function (event) {
      var
        self = this,
        view = this._getCurrentView(),
        views = this._getLoadedViews(),
        frames = this._getLoadedFrames(),
        dialogs = this._getLoadedDialogs();
      self.event = event === undefined ? null : event;
//__APP_SWIPE_RIGHT_EVENT__
    },
    _appEventOnSwipeLeft: function (event) {
      var
        self = this,
        view = this._getCurrentView(),
        views = this._getLoadedViews(),
        frames = this._getLoadedFrames(),
        dialogs = this._getLoadedDialogs();
      self.event = event === undefined ? null : event;
//__APP_SWIPE_LEFT_EVENT__
    },
    _appEventOnSidebarItemClick: function (event, item, index, subindex) {
      var
        self = this,
        view = this._getCurrentView(),
        views = this._getLoadedViews(),
        frames = this._getLoadedFrames(),
        dialogs = this._getLoadedDialogs();
      self.event = event === undefined ? null : event;
      self.sidebar.item.index = index;
      self.sidebar.item.subindex = subindex;
//__APP_SIDEBAR_ITEM_CLICK_EVENT__
    },
    _appEventOnSidebarHeaderClick: function (event) {
      var
        self = this,
        view = this._getCurrentView(),
        views = this._getLoadedViews(),
        frames = this._getLoadedFrames(),
        dialogs = this._getLoadedDialogs();
      self.event = event === undefined ? null : event;
//__APP_SIDEBAR_HEADER_CLICK_EVENT__
    },
    _appAttachHardwareButtons: function () {
      var self = this;
//__APP_BACK_BUTTON_EVENT_ATTACH__
//__APP_VOLUME_UP_EVENT_ATTACH__
//__APP_VOLUME_DOWN_EVENT_ATTACH__
    }
  })
});

router.afterEach(function (to, from) {
  Vue.nextTick(function () {
    app._appEventOnViewChange({ to: to, from: from });
  });
});

//__APP_PLUGINS_OBJECTS__

//__CORDOVA_PLUGINS_OBJECTS__

app.$mount("#app");
MvrRuntime.start(app);
