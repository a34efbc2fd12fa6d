/* Apache Cordova InAppBrowser plug-in (cordova-plugin-inappbrowser); window.open in a browser. */
app.inAppBrowser = {
  open: function (url, target, options) {
    var opener = window.cordova && window.cordova.InAppBrowser ? window.cordova.InAppBrowser.open : window.open;
    return opener(url, target || "_blank", options || "location=yes");
  },
  openSystem: function (url) {
    return app.inAppBrowser.open(url, "_system");
  }
};
