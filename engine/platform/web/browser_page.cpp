#include "engine/platform/web/browser_page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>

namespace hw::web {

// The JS side keeps its state in Module.hwStorage: ready, busy, again (a save was
// asked for while one ran), saves (finished), error (the last failure).
EM_JS(void, hw_load_storage, (const char* folder), {
  var dir = UTF8ToString(folder);
  var st = Module.hwStorage = {ready: false, busy: false, again: false, saves: 0, error: ""};
  try { FS.mkdirTree(dir); } catch (e) {}
  FS.mount(IDBFS, {}, dir);
  FS.syncfs(true, function(err) {
    if (err) { st.error = String(err); console.error('[Storage] could not read the saved files: ' + err); }
    st.ready = true;
  });
  st.save = function() {
    if (!st.ready) return;
    if (st.busy) { st.again = true; return; }
    st.busy = true;
    FS.syncfs(false, function(err) {
      st.busy = false;
      if (err) { st.error = String(err); console.error('[Storage] could not save: ' + err); }
      else st.saves++;
      if (st.again) { st.again = false; st.save(); }
    });
  };
  document.addEventListener('visibilitychange', function() {
    if (document.visibilityState === 'hidden') st.save();
  });
  window.addEventListener('pagehide', function() { st.save(); });
});

EM_JS(int, hw_storage_ready, (), { return Module.hwStorage && Module.hwStorage.ready ? 1 : 0; });
EM_JS(void, hw_save_storage, (), { if (Module.hwStorage) Module.hwStorage.save(); });
EM_JS(int, hw_page_hidden, (), { return document.visibilityState === 'hidden' ? 1 : 0; });

EM_JS(void, hw_vibrate, (int ms), {
  try {
    if (navigator.vibrate) navigator.vibrate(ms);
  } catch (e) {}
});

EM_JS(void, hw_manage_audio, (), {
  var each = function(f) {
    if (typeof AL === 'undefined' || !AL.contexts) return;
    for (var id in AL.contexts) {
      var c = AL.contexts[id];
      if (c && c.audioCtx) f(c.audioCtx);
    }
  };
  var resume = function() {
    if (document.visibilityState === 'hidden') return;
    each(function(a) { if (a.state === 'suspended') a.resume(); });
  };
  ['pointerdown', 'touchstart', 'keydown'].forEach(function(type) {
    document.addEventListener(type, resume, {capture: true, passive: true});
  });
  document.addEventListener('visibilitychange', function() {
    if (document.visibilityState === 'hidden') each(function(a) { a.suspend(); });
    else resume();
  });
});

EM_JS(char*, hw_user_agent, (), {
  var s = navigator.userAgent || "";
  var n = lengthBytesUTF8(s) + 1;
  var p = _malloc(n);
  stringToUTF8(s, p, n);
  return p;
});

EM_JS(int, hw_open_window, (const char* url), {
  var w = window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
  // With noopener the browser returns null even when it opened the page.
  return 1;
});

EM_JS(void, hw_set_status, (const char* key, const char* value), {
  if (Module.hwFlushLines) Module.hwFlushLines();  // the lines before it, first
  var el = document.getElementById('status');
  if (el) el.setAttribute('data-' + UTF8ToString(key), UTF8ToString(value));
});

namespace {
void (*gVisibilityChanged)(bool, void*) = nullptr;
void* gVisibilityArg = nullptr;

EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  if (gVisibilityChanged) gVisibilityChanged(e->hidden != 0, gVisibilityArg);
  return EM_FALSE;
}
}  // namespace

void WatchVisibility(void (*changed)(bool hidden, void* arg), void* arg) {
  const bool first = gVisibilityChanged == nullptr;
  gVisibilityChanged = changed;
  gVisibilityArg = arg;
  if (first) emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibilityChange);
}

void LoadStorage(const std::string& folder) { hw_load_storage(folder.c_str()); }
bool StorageReady() { return hw_storage_ready() != 0; }
void SaveStorage() { hw_save_storage(); }
bool PageHidden() { return hw_page_hidden() != 0; }

void CanvasCssSize(int* width, int* height) {
  double w = 0, h = 0;
  emscripten_get_element_css_size("#canvas", &w, &h);
  *width = static_cast<int>(w + 0.5);
  *height = static_cast<int>(h + 0.5);
}

double DevicePixelRatio() { return emscripten_get_device_pixel_ratio(); }

void ManageAudio() { hw_manage_audio(); }
void Vibrate(int milliseconds) { if (milliseconds > 0) hw_vibrate(milliseconds); }

std::string UserAgent() {
  char* p = hw_user_agent();
  std::string s = p ? p : "";
  std::free(p);
  return s;
}

bool OpenWindow(const std::string& url) { return hw_open_window(url.c_str()) != 0; }

void SetStatus(const char* key, const std::string& value) { hw_set_status(key, value.c_str()); }

}  // namespace hw::web
