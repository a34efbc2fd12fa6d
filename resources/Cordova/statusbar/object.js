/* Apache Cordova Status Bar plug-in (cordova-plugin-statusbar); does nothing in a browser. */
app.statusBar = {
  available: function () {
    return typeof window.StatusBar !== "undefined";
  },
  show: function () {
    if (app.statusBar.available()) { window.StatusBar.show(); }
  },
  hide: function () {
    if (app.statusBar.available()) { window.StatusBar.hide(); }
  },
  setBackgroundColor: function (color) {
    if (app.statusBar.available()) { window.StatusBar.backgroundColorByHexString(color); }
  },
  styleLight: function () {
    if (app.statusBar.available()) { window.StatusBar.styleLightContent(); }
  },
  styleDark: function () {
    if (app.statusBar.available()) { window.StatusBar.styleDefault(); }
  },
  overlaysWebView: function (overlays) {
    if (app.statusBar.available()) { window.StatusBar.overlaysWebView(!!overlays); }
  }
};
