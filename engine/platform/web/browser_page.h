#pragma once
// What the game needs from the web page it runs in (browser build only). The
// page's own behaviour (the canvas filling it, no long-press menu, selection,
// zoom or scrolling, the fullscreen button) lives in its HTML shell; these are the
// parts the game drives.
//
// Storage: the preference store's folder is kept in the browser's IndexedDB.
// LoadStorage mounts it and starts copying the saved files in; the store may only
// be opened once StorageReady() is true. SaveStorage copies the folder out; a
// write is durable once the copy that started after it has finished (saves asked
// for while one runs are merged into one more). The page saves by itself when it
// is hidden.
//
// Everything here is called on the page's main thread.
#include <string>

namespace hw {
class Window;
}

namespace hw::web {

void LoadStorage(const std::string& folder);
bool StorageReady();
void SaveStorage();

// True while the page is hidden (another tab, the phone's screen off).
bool PageHidden();
// Calls changed(hidden, arg) when the page is hidden or shown again. Call it after
// the game's window is open: the window's own listener (which turns a hidden page
// into the window being hidden, a focus loss for the game) then runs first, so the
// callback sees that event waiting. One watcher; a second call replaces the first.
void WatchVisibility(void (*changed)(bool hidden, void* arg), void* arg);

// Sizes the game's window (opened by this platform) to the canvas's CSS size, its
// drawing buffer to that times the device pixel ratio. True when it changed.
bool FollowCanvas(Window& window);

// The canvas's size in CSS pixels and the screen's device pixel ratio.
void CanvasCssSize(int* width, int* height);
double DevicePixelRatio();

// Browsers start audio suspended until the first touch, click or key: resumes
// the game's audio context then; suspends it (mutes) while the page is hidden.
void ManageAudio();

// The page's report of the screen: starts watching it (at once: the first
// frame already knows), then answers from what the watchers keep. Touch:
// navigator.maxTouchPoints > 0, a coarse pointer, or a touch seen on the page.
// Safe area: env(safe-area-inset-left, -top, -right, -bottom) in CSS pixels,
// remeasured when the page's size or orientation changes.
void WatchDevice();
bool DeviceTouch();
void DeviceSafeArea(float out[4]);

// Fetches a file the page serves into the page's file system at `path`, then
// calls done(ok, arg) on the main thread (later, never inside this call). The
// address is the page's own file `name` (a hashed name when the page has a file
// table, window.HW_FILES). A failure logs one warning line.
void FetchPageFile(const std::string& name, const std::string& path, void (*done)(bool ok, void* arg), void* arg);

// The browser's user agent (the operating-system description of the device).
std::string UserAgent();
// Opens the address in a new tab or window (without giving it this page). The
// browser does not tell whether its pop-up blocker stopped it.
bool OpenWindow(const std::string& url);

// A vibration of the phone for that many milliseconds (navigator.vibrate); nothing
// where the browser has none or refuses (desktop browsers, before the first touch).
void Vibrate(int milliseconds);

// Writes a short status for the page and its tests ("frame", "scene", ...):
// data-* attributes of the element with id "status".
// The page holds the game's output lines until the current task returns; they
// reach the console before the status changes, so a watcher of the status has
// seen every line written before it.
void SetStatus(const char* key, const std::string& value);

}  // namespace hw::web
