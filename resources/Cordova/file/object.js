/* Apache Cordova File plug-in (cordova-plugin-file). */
app.file = {
  available: function () {
    return typeof window.resolveLocalFileSystemURL === "function";
  },
  directory: function (name) {
    var dirs = window.cordova && window.cordova.file ? window.cordova.file : {};
    return dirs[name] || null;
  },
  readText: function (path, success, failure) {
    if (!app.file.available()) {
      if (failure) { failure({ code: -1, message: "The file plug-in is not available" }); }
      return;
    }
    window.resolveLocalFileSystemURL(path, function (entry) {
      entry.file(function (file) {
        var reader = new FileReader();
        reader.onloadend = function () { if (success) { success(this.result); } };
        reader.onerror = function (e) { if (failure) { failure(e); } };
        reader.readAsText(file);
      }, failure);
    }, failure);
  },
  writeText: function (directory, fileName, text, success, failure) {
    if (!app.file.available()) {
      if (failure) { failure({ code: -1, message: "The file plug-in is not available" }); }
      return;
    }
    window.resolveLocalFileSystemURL(directory, function (dir) {
      dir.getFile(fileName, { create: true, exclusive: false }, function (entry) {
        entry.createWriter(function (writer) {
          writer.onwriteend = function () { if (success) { success(entry.toURL()); } };
          writer.onerror = function (e) { if (failure) { failure(e); } };
          writer.write(new Blob([text], { type: "text/plain" }));
        }, failure);
      }, failure);
    }, failure);
  },
  remove: function (path, success, failure) {
    if (!app.file.available()) {
      if (failure) { failure({ code: -1, message: "The file plug-in is not available" }); }
      return;
    }
    window.resolveLocalFileSystemURL(path, function (entry) {
      entry.remove(function () { if (success) { success(); } }, failure);
    }, failure);
  }
};
