/* Apache Cordova Battery Status plug-in (cordova-plugin-battery-status). The app's battery
   events report changes; this object keeps the last state known. */
app.battery = (function () {
  var battery = {
    level: null,
    isPlugged: null,
    refresh: function (callback) {
      var report = function () {
        if (callback) { callback({ level: battery.level, isPlugged: battery.isPlugged }); }
      };
      if (navigator.getBattery) {
        navigator.getBattery().then(function (b) {
          battery.level = Math.round(b.level * 100);
          battery.isPlugged = b.charging;
          report();
        }, report);
      } else {
        report();
      }
    }
  };
  window.addEventListener("batterystatus", function (status) {
    battery.level = status.level;
    battery.isPlugged = status.isPlugged;
  }, false);
  return battery;
})();
