#include "engine/platform/web/browser_page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstddef>
#include <cstdlib>
#include <vector>

namespace hw::web {

// The JS side keeps its state in Module.hwStorage: ready, busy, again (a save was
// asked for while one ran), saves (finished), error (the last failure).
// (JavaScript, which the formatter would read as C++.)
// clang-format off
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
  // Hidden or left: the store's waiting writes go to its file first (they are
  // committed after the frame that made them), then the files to storage.
  st.leave = function() {
    if (st.ready && Module['_hw_settle_store']) Module['_hw_settle_store']();
    st.save();
  };
  document.addEventListener('visibilitychange', function() {
    if (document.visibilityState === 'hidden') st.leave();
  });
  window.addEventListener('pagehide', function() { st.leave(); });
});
// clang-format on

EM_JS(int, hw_storage_ready, (), { return Module.hwStorage && Module.hwStorage.ready ? 1 : 0; });
EM_JS(void, hw_save_storage, (), { if (Module.hwStorage) Module.hwStorage.save(); });
EM_JS(int, hw_page_hidden, (), { return document.visibilityState === 'hidden' ? 1 : 0; });

EM_JS(void, hw_vibrate, (int ms), {
  try {
    if (navigator.vibrate) navigator.vibrate(ms);
  } catch (e) {
  }
});

EM_JS(void, hw_manage_audio, (), {
  var each = function(f) {
    // typeof is needed because reading an undeclared AL would throw in a build without OpenAL.
    if (typeof AL === 'undefined' || !AL.contexts) return;
    for (var id in AL.contexts) {
      var c = AL.contexts[id];
      if (c && c.audioCtx) f(c.audioCtx);
    }
  };
  var resume = function() {
    // Input that arrives while the page is hidden must not undo the suspend.
    if (document.visibilityState === 'hidden') return;
    each(function(a) { if (a.state === 'suspended') a.resume(); });
  };
  ['pointerdown', 'touchstart', 'keydown'].forEach(function(type) {
    // Capturing on the document runs this before handlers on inner elements, which could stop the
    // event. The listeners stay on, so later input can resume audio again.
    document.addEventListener(type, resume, {capture: true, passive: true});
  });
  document.addEventListener('visibilitychange', function() {
    if (document.visibilityState === 'hidden') each(function(a) { a.suspend(); });
    else resume();
  });
});

// The result is allocated on the C heap and belongs to the caller, which must free it. The extra
// byte is for the terminating zero, which lengthBytesUTF8 does not count.
EM_JS(char*, hw_user_agent, (), {
  var s = navigator.userAgent || "";
  var n = lengthBytesUTF8(s) + 1;
  var p = _malloc(n);
  stringToUTF8(s, p, n);
  return p;
});

// Module.hwDevice: what the page knows of the screen, kept up to date by
// listeners (reading it is two property loads): touch (maxTouchPoints, a coarse
// pointer, or a touch seen) and the safe-area insets, measured from a hidden
// element padded with env(safe-area-inset-*) whenever the page's size or
// orientation changes.
EM_JS(void, hw_device_watch, (), {
  if (Module.hwDevice) return;
  var d = Module.hwDevice = {touch: false, insets: [0, 0, 0, 0]};
  var coarse = window.matchMedia ? window.matchMedia('(pointer: coarse)') : null;
  var touchNow = function() {
    d.touch = d.touch || (navigator.maxTouchPoints || 0) > 0 || !!(coarse && coarse.matches);
  };
  touchNow();
  if (coarse && coarse.addEventListener) coarse.addEventListener('change', touchNow);
  var seen = function(e) { if (e.pointerType === 'touch') d.touch = true; };
  document.addEventListener('pointerdown', seen, {capture: true, passive: true});
  document.addEventListener('touchstart', function() { d.touch = true; }, {capture: true, passive: true});
  var probe = document.createElement('div');
  probe.setAttribute('aria-hidden', 'true');
  probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
    'padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) env(safe-area-inset-bottom,0px) ' +
    'env(safe-area-inset-left,0px)';
  document.body.appendChild(probe);
  var measure = function() {
    var cs = getComputedStyle(probe);
    d.insets = [parseFloat(cs.paddingLeft) || 0, parseFloat(cs.paddingTop) || 0,
      parseFloat(cs.paddingRight) || 0, parseFloat(cs.paddingBottom) || 0];
  };
  measure();
  // A turned phone settles its insets after the rotation, and some changes (a
  // browser's own bars) fire no event: measured again after each change and
  // once a second (a hidden page's timers stand still).
  var soon = function() { measure(); setTimeout(measure, 500); };
  window.addEventListener('resize', soon);
  window.addEventListener('orientationchange', soon);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', soon);
  setInterval(measure, 1000);
  Module.hwMeasureSafeArea = measure;
});
EM_JS(int, hw_device_touch, (), { return Module.hwDevice.touch ? 1 : 0; });
EM_JS(void, hw_device_safe_area, (float* out), {
  var v = Module.hwDevice.insets;
  for (var i = 0; i < 4; i++) HEAPF32[(out >> 2) + i] = v[i];
});

EM_JS(void, hw_fetch_page_file, (const char* name, const char* path, int token), {
  var file = UTF8ToString(name), dest = UTF8ToString(path);
  var table = window.HW_FILES || {};
  var url = table[file] ? table[file].url : file;
  fetch(url).then(function(r) {
    if (!r.ok) throw new Error('HTTP ' + r.status);
    return r.arrayBuffer();
  }).then(function(bytes) {
    var dir = dest.substring(0, dest.lastIndexOf('/'));
    if (dir) FS.mkdirTree(dir);
    FS.writeFile(dest, new Uint8Array(bytes));
    Module.ccall('hw_page_file_fetched', null, ['number', 'number'], [token, 1]);
  }).catch(function(e) {
    console.warn('[Page] could not fetch ' + file + ': ' + e.message);
    Module.ccall('hw_page_file_fetched', null, ['number', 'number'], [token, 0]);
  });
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
struct PendingFetch {
  int token;
  void (*done)(bool, void*);
  void* arg;
};
std::vector<PendingFetch> gFetches;
int gNextFetch = 1;

void (*gVisibilityChanged)(bool, void*) = nullptr;
void* gVisibilityArg = nullptr;

EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  if (gVisibilityChanged) gVisibilityChanged(e->hidden != 0, gVisibilityArg);
  return EM_FALSE;
}
}  // namespace

void WatchVisibility(void (*changed)(bool hidden, void* arg), void* arg) {
  // The browser callback is registered once and reads the two globals at each event, so replacing
  // the watcher only needs new values in them.
  const bool first = gVisibilityChanged == nullptr;
  gVisibilityChanged = changed;
  gVisibilityArg = arg;
  if (first) emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibilityChange);
}

void LoadStorage(const std::string& folder) { hw_load_storage(folder.c_str()); }
bool StorageReady() { return hw_storage_ready() != 0; }
void SaveStorage() { hw_save_storage(); }
bool PageHidden() { return hw_page_hidden() != 0; }

// Adding 0.5 before the cast rounds to the nearest pixel: 800.4 gives 800 and 800.5 gives 801.
// Both sizes start at 0, a value FollowCanvas ignores.
void CanvasCssSize(int* width, int* height) {
  double w = 0, h = 0;
  emscripten_get_element_css_size("#canvas", &w, &h);
  *width = static_cast<int>(w + 0.5);
  *height = static_cast<int>(h + 0.5);
}

double DevicePixelRatio() { return emscripten_get_device_pixel_ratio(); }

void ManageAudio() { hw_manage_audio(); }
void Vibrate(int milliseconds) {
  if (milliseconds > 0) hw_vibrate(milliseconds);
}

std::string UserAgent() {
  char* p = hw_user_agent();
  std::string s = p ? p : "";
  std::free(p);
  return s;
}

void FetchPageFile(const std::string& name, const std::string& path, void (*done)(bool ok, void* arg), void* arg) {
  const int token = gNextFetch++;
  gFetches.push_back({token, done, arg});
  hw_fetch_page_file(name.c_str(), path.c_str(), token);
}

void WatchDevice() { hw_device_watch(); }

bool DeviceTouch() {
  hw_device_watch();
  return hw_device_touch() != 0;
}

void DeviceSafeArea(float out[4]) {
  hw_device_watch();
  hw_device_safe_area(out);
}

bool OpenWindow(const std::string& url) { return hw_open_window(url.c_str()) != 0; }

void SetStatus(const char* key, const std::string& value) { hw_set_status(key, value.c_str()); }

}  // namespace hw::web

extern "C" EMSCRIPTEN_KEEPALIVE void hw_page_file_fetched(int token, int ok) {
  auto& list = hw::web::gFetches;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].token != token) continue;
    const hw::web::PendingFetch f = list[i];
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    if (f.done) f.done(ok != 0, f.arg);
    return;
  }
}
