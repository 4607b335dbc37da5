// The web backend's side in the page (page_glue.h). Each instance of the program is given a
// `page` object (page/page.js) that owns the canvas, the text screen, the events and the
// controllers; these functions only pass things between it and the program's memory.
mergeInto(LibraryManager.library, {
  web_day_offset: function () {
    var d = new Date();
    var millis = ((d.getHours() * 60 + d.getMinutes()) * 60 + d.getSeconds()) * 1000 +
        d.getMilliseconds();
    return millis - performance.now();
  },

  web_next_event: function (fields, code, key, size) {
    var event = Module.page.takeEvent();
    if (!event) {
      return 0;
    }
    HEAP32[fields >> 2] = event.repeat ? 1 : 0;
    HEAP32[(fields >> 2) + 1] = event.modifiers;
    stringToUTF8(event.code, code, size);
    stringToUTF8(event.key, key, size);
    return event.kind;
  },

  web_wait: function (millis, untilRefresh) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.page.wait(millis, untilRefresh !== 0, wakeUp);
    });
  },

  web_take_refresh: function () {
    return Module.page.takeRefresh() ? 1 : 0;
  },

  web_present: function (rgba) {
    Module.page.present(HEAPU8.subarray(rgba, rgba + 320 * 200 * 4));
  },

  web_show_console: function (html) {
    Module.page.showConsole(UTF8ToString(html));
  },

  web_set_text_mode: function (text) {
    Module.page.setTextMode(text !== 0);
  },

  web_read_pads: function (out) {
    var fields = Module.page.readPads();
    for (var i = 0; i < fields.length; ++i) {
      HEAP32[(out >> 2) + i] = fields[i];
    }
  },

  web_pad_presses: function () {
    return Module.page.padPresses();
  },

  web_flush_storage: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      FS.syncfs(false, function (error) {
        if (error) {
          Module.page.storageFailed(error);
        }
        if (!Module.page.abandoned) {
          wakeUp();
        }
      });
    });
  },

  web_exited: function (code) {
    Module.page.exited(code);
  },

  web_halt: function () {
    return Asyncify.handleSleep(function () {});
  },
});
