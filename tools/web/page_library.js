// JavaScript functions linked into every page (--js-library): replacements of
// emscripten's own where the page needs a different answer.

mergeInto(LibraryManager.library, {
  // The drawing buffer's pixels per CSS pixel, capped at 2: a phone at ratio 3
  // would otherwise draw 2.25 times the pixels of ratio 2 for a sharpness few
  // can see. SDL sizes the canvas with this, and the game follows the canvas
  // with it, so both agree.
  emscripten_get_device_pixel_ratio: function() {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    return Math.min(ratio, 2.0);
  },
});
