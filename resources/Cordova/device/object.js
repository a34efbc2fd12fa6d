/* Apache Cordova Device plug-in (cordova-plugin-device). */
app.device = {
  info: function () {
    var d = window.device;
    if (d) {
      return { platform: d.platform, version: d.version, model: d.model, uuid: d.uuid,
        manufacturer: d.manufacturer, isVirtual: d.isVirtual, serial: d.serial, cordova: d.cordova };
    }
    return { platform: "browser", version: navigator.appVersion, model: navigator.userAgent,
      uuid: null, manufacturer: navigator.vendor || "", isVirtual: false, serial: null, cordova: null };
  },
  platform: function () {
    return app.device.info().platform;
  },
  isCordova: function () {
    return !!window.cordova;
  }
};
