/* Apache Cordova Screen Orientation plug-in (cordova-plugin-screen-orientation). */
app.screenOrientation = {
  current: function () {
    return window.screen && window.screen.orientation ? window.screen.orientation.type : "";
  },
  lock: function (orientation) {
    if (window.screen && window.screen.orientation && window.screen.orientation.lock) {
      var p = window.screen.orientation.lock(orientation);
      if (p && p.catch) {
        p.catch(function () {});
      }
      return true;
    }
    return false;
  },
  unlock: function () {
    if (window.screen && window.screen.orientation && window.screen.orientation.unlock) {
      window.screen.orientation.unlock();
    }
  }
};
