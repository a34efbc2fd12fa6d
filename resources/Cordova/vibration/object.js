/* Apache Cordova Vibration plug-in (cordova-plugin-vibration). */
app.vibration = {
  vibrate: function (pattern) {
    if (navigator.vibrate) {
      return navigator.vibrate(pattern);
    }
    return false;
  },
  cancel: function () {
    if (navigator.vibrate) {
      return navigator.vibrate(0);
    }
    return false;
  }
};
