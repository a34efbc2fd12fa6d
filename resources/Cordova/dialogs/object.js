/* Apache Cordova Dialogs plug-in (cordova-plugin-dialogs); browser boxes without it. */
app.dialogs = {
  alert: function (message, callback, title, buttonName) {
    if (navigator.notification && navigator.notification.alert) {
      navigator.notification.alert(message, callback || function () {}, title, buttonName);
      return;
    }
    window.alert(message);
    if (callback) { callback(); }
  },
  confirm: function (message, callback, title, buttonLabels) {
    if (navigator.notification && navigator.notification.confirm) {
      navigator.notification.confirm(message, callback || function () {}, title, buttonLabels);
      return;
    }
    var ok = window.confirm(message);
    if (callback) { callback(ok ? 1 : 2); }
  },
  prompt: function (message, callback, title, buttonLabels, defaultText) {
    if (navigator.notification && navigator.notification.prompt) {
      navigator.notification.prompt(message, callback || function () {}, title, buttonLabels, defaultText);
      return;
    }
    var text = window.prompt(message, defaultText || "");
    if (callback) { callback({ buttonIndex: text === null ? 2 : 1, input1: text === null ? "" : text }); }
  },
  beep: function (times) {
    if (navigator.notification && navigator.notification.beep) {
      navigator.notification.beep(times || 1);
    }
  }
};
