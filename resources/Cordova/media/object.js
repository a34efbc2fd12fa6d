/* Apache Cordova Media plug-in (cordova-plugin-media); HTML5 audio in a browser. */
app.media = {
  create: function (src, success, failure, status) {
    if (typeof window.Media === "function") {
      return new window.Media(src, success, failure, status);
    }
    var audio = new Audio(src);
    audio.addEventListener("ended", function () { if (success) { success(); } });
    audio.addEventListener("error", function () {
      if (failure) { failure({ code: audio.error ? audio.error.code : 0, message: "Cannot play " + src }); }
    });
    return {
      play: function () {
        var p = audio.play();
        if (p && p.catch) { p.catch(function (e) { if (failure) { failure({ code: 0, message: String(e) }); } }); }
      },
      pause: function () { audio.pause(); },
      stop: function () { audio.pause(); audio.currentTime = 0; },
      release: function () { audio.pause(); audio.removeAttribute("src"); },
      seekTo: function (milliseconds) { audio.currentTime = milliseconds / 1000; },
      setVolume: function (volume) { audio.volume = volume; },
      getDuration: function () { return isNaN(audio.duration) ? -1 : audio.duration; },
      getCurrentPosition: function (callback) { if (callback) { callback(audio.currentTime); } },
      startRecord: function () { if (failure) { failure({ code: 0, message: "Recording needs the media plug-in" }); } },
      stopRecord: function () {}
    };
  }
};
