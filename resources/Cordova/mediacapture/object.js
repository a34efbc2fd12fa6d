/* Apache Cordova Media Capture plug-in (cordova-plugin-media-capture). */
app.mediaCapture = {
  available: function () {
    return !!(navigator.device && navigator.device.capture);
  },
  captureAudio: function (success, failure, options) {
    app.mediaCapture._capture("captureAudio", success, failure, options);
  },
  captureImage: function (success, failure, options) {
    app.mediaCapture._capture("captureImage", success, failure, options);
  },
  captureVideo: function (success, failure, options) {
    app.mediaCapture._capture("captureVideo", success, failure, options);
  },
  _capture: function (what, success, failure, options) {
    if (!app.mediaCapture.available()) {
      if (failure) { failure({ code: 20, message: "The media capture plug-in is not available" }); }
      return;
    }
    navigator.device.capture[what](success, failure || function () {}, options || { limit: 1 });
  }
};
