/* Apache Cordova Geolocation plug-in (cordova-plugin-geolocation). */
app.geolocation = {
  available: function () {
    return !!navigator.geolocation;
  },
  getPosition: function (success, failure, options) {
    if (!navigator.geolocation) {
      if (failure) { failure({ code: 2, message: "Geolocation is not available" }); }
      return;
    }
    navigator.geolocation.getCurrentPosition(success, failure || function () {},
      options || { enableHighAccuracy: true, timeout: 30000, maximumAge: 60000 });
  },
  watchPosition: function (success, failure, options) {
    if (!navigator.geolocation) {
      if (failure) { failure({ code: 2, message: "Geolocation is not available" }); }
      return null;
    }
    return navigator.geolocation.watchPosition(success, failure || function () {},
      options || { enableHighAccuracy: true, timeout: 30000, maximumAge: 60000 });
  },
  clearWatch: function (id) {
    if (navigator.geolocation && id !== null && id !== undefined) {
      navigator.geolocation.clearWatch(id);
    }
  }
};
