/* Apache Cordova Camera plug-in (cordova-plugin-camera). */
app.camera = {
  available: function () {
    return !!(navigator.camera && navigator.camera.getPicture);
  },
  takePicture: function (success, failure, options) {
    if (!app.camera.available()) {
      if (failure) { failure("The camera plug-in is not available"); }
      return;
    }
    var o = options || {};
    navigator.camera.getPicture(success, failure || function () {}, {
      quality: o.quality || 50,
      destinationType: o.destinationType !== undefined ? o.destinationType : window.Camera.DestinationType.FILE_URI,
      sourceType: window.Camera.PictureSourceType.CAMERA,
      correctOrientation: true
    });
  },
  choosePicture: function (success, failure, options) {
    if (!app.camera.available()) {
      if (failure) { failure("The camera plug-in is not available"); }
      return;
    }
    var o = options || {};
    navigator.camera.getPicture(success, failure || function () {}, {
      quality: o.quality || 50,
      destinationType: o.destinationType !== undefined ? o.destinationType : window.Camera.DestinationType.FILE_URI,
      sourceType: window.Camera.PictureSourceType.PHOTOLIBRARY
    });
  },
  cleanup: function () {
    if (app.camera.available() && navigator.camera.cleanup) {
      navigator.camera.cleanup(function () {}, function () {});
    }
  }
};
