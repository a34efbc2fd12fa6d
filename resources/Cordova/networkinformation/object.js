/* Apache Cordova Network Information plug-in (cordova-plugin-network-information). */
app.network = {
  type: function () {
    if (navigator.connection && navigator.connection.type) {
      return navigator.connection.type;
    }
    return navigator.onLine ? "unknown" : "none";
  },
  isOnline: function () {
    if (navigator.connection && navigator.connection.type && window.Connection) {
      return navigator.connection.type !== window.Connection.NONE;
    }
    return navigator.onLine !== false;
  }
};
