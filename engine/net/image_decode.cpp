/*
 * Picks a decoder from the first bytes of the buffer and turns the picture into four bytes per
 * pixel. Both decoders work alike: install error hooks, set a jump point, read the header, check
 * the size, then allocate and read rows. The C libraries report fatal errors by calling a hook
 * that must not return, so failures jump back into the decoder, which frees the library state and
 * reports the reason kept in its Work block. The output image is filled in after the library has
 * finished without an error.
 */
#include "engine/net/image_decode.h"

#include <png.h>
// jpeglib.h needs size_t and FILE declared first.
#include <cstdio>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <vector>

#include <jpeglib.h>

namespace hw {

namespace {

// Returns false so that a caller can report and fail in one return statement; error may be null.
bool SetError(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

// Both maxima are inclusive: with a limit of 2048, a width of 2048 passes and 2049 fails. Zero on
// either side fails too.
bool WithinLimits(unsigned long w, unsigned long h, const ImageLimits& limits) {
  return w > 0 && h > 0 && w <= static_cast<unsigned long>(limits.maxWidth) &&
         h <= static_cast<unsigned long>(limits.maxHeight);
}

// ---- PNG ----

struct PngSource {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at;
};

// libpng calls this for its input and expects exactly n bytes, so a short buffer is an error and
// not a partial read.
void PngRead(png_structp png, png_bytep out, png_size_t n) {
  auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
  // at never passes size, so the subtraction cannot wrap, while at + n could. With size 100, at 90
  // and n 16, the 10 bytes left are too few. png_error does not return, so the copy below is not
  // reached.
  if (src->size - src->at < n) png_error(png, "truncated");
  std::memcpy(out, src->data + src->at, n);
  src->at += n;
}

// The error pointer is where the reason goes: a size over the user limits set
// below is the cap (libpng warns about it, then fails on the header), anything
// else is damage.
void PngNoteReason(png_structp png, png_const_charp message) {
  // The error pointer is null while the read struct is being created, hence the null test before
  // writing through it.
  auto** why = static_cast<const char**>(png_get_error_ptr(png));
  if (why && message && std::strstr(message, "user limit")) *why = "picture too large";
}
void PngQuietWarning(png_structp png, png_const_charp message) { PngNoteReason(png, message); }
// libpng requires its error hook not to return; this one goes back to the setjmp in DecodePng.
void PngFail(png_structp png, png_const_charp message) {
  PngNoteReason(png, message);
  png_longjmp(png, 1);
}

bool DecodePng(const std::uint8_t* data, std::size_t size, const ImageLimits& limits, Image* out,
               std::string* error) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &PngFail, &PngQuietWarning);
  if (!png) return SetError(error, "out of memory");
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return SetError(error, "out of memory");
  }
  PngSource src{data, size, 0};
  // Everything changed after setjmp lives behind this pointer: locals changed
  // between setjmp and a jump back would be indeterminate.
  struct Work {
    std::vector<std::uint8_t> pixels;
    std::vector<png_bytep> rows;
    const char* why = "damaged PNG";
  };
  const auto work = std::make_unique<Work>();
  // The hooks are set again because the create call had no Work to point at; from here messages
  // can change why.
  png_set_error_fn(png, &work->why, &PngFail, &PngQuietWarning);
  png_set_user_limits(png, static_cast<png_uint_32>(limits.maxWidth), static_cast<png_uint_32>(limits.maxHeight));
  // Jumps land here with png, info and work unchanged since before setjmp, so they can be used for
  // the clean-up.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return SetError(error, work->why);
  }
  png_set_read_fn(png, &src, &PngRead);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info);
  const png_uint_32 h = png_get_image_height(png, info);
  if (!WithinLimits(w, h, limits)) {
    work->why = "picture too large";
    png_longjmp(png, 1);
  }
  // type stays the colour type of the file; the transforms below do not change it. Together they
  // bring each layout to 8-bit RGBA: 1-bit grey without transparency, for example, is expanded to
  // 8 bits, then to RGB, then gets a filler byte of 255 as alpha.
  const int depth = png_get_bit_depth(png, info);
  const int type = png_get_color_type(png, info);
  if (depth == 16) png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  // Filler goes in only if no alpha comes from the colour type or a tRNS chunk; otherwise there
  // would be a fifth channel.
  if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  // Must come before png_read_update_info, so that png_read_image can merge the passes of an
  // interlaced picture.
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // The row pointers below assume four bytes per pixel, 400 for a width of 100. Any other row size
  // would make libpng write outside its row.
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(w) * 4) png_longjmp(png, 1);
  work->pixels.resize(static_cast<std::size_t>(w) * h * 4);
  work->rows.resize(h);
  for (png_uint_32 y = 0; y < h; ++y) work->rows[y] = work->pixels.data() + static_cast<std::size_t>(y) * w * 4;
  png_read_image(png, work->rows.data());
  // Reads on to the end chunk, so a file cut off after its pixels still fails.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  out->width = static_cast<int>(w);
  out->height = static_cast<int>(h);
  out->pixels = std::move(work->pixels);
  return true;
}

// ---- JPEG ----

struct JpegError {
  // Must stay the first member: the hooks get a pointer to mgr and cast it back to JpegError.
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  int warnings = 0;
};

void JpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }

// Warnings (premature end of data, corrupt segments) count as failure: libjpeg would
// otherwise pad a truncated picture with grey.
void JpegMessage(j_common_ptr info, int level) {
  // libjpeg passes -1 for a warning and 0 or more for trace messages, which are dropped.
  if (level < 0) ++reinterpret_cast<JpegError*>(info->err)->warnings;
}

bool DecodeJpeg(const std::uint8_t* data, std::size_t size, const ImageLimits& limits, Image* out,
                std::string* error) {
  // As for PNG: what changes after setjmp lives behind one pointer.
  struct Work {
    jpeg_decompress_struct info;
    JpegError err;
    std::vector<std::uint8_t> pixels;
    const char* why = "damaged JPEG";
  };
  // make_unique zeroes info, so destroying it after a very early failure finds no memory manager
  // and does nothing.
  const auto work = std::make_unique<Work>();
  jpeg_decompress_struct& info = work->info;
  JpegError& err = work->err;
  std::vector<std::uint8_t>& pixels = work->pixels;
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = &JpegFail;
  err.mgr.emit_message = &JpegMessage;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    return SetError(error, work->why);
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) std::longjmp(err.jump, 1);
  if (!WithinLimits(info.image_width, info.image_height, limits)) {
    work->why = "picture too large";
    std::longjmp(err.jump, 1);
  }
  // Has to follow jpeg_read_header, which sets a default output space. This libjpeg-turbo
  // extension writes opaque alpha itself.
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  const std::size_t w = info.output_width, h = info.output_height;
  if (info.output_components != 4) std::longjmp(err.jump, 1);
  pixels.resize(w * h * 4);
  // jpeg_read_scanlines advances output_scanline, which both ends the loop and picks the next
  // row's address.
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = pixels.data() + static_cast<std::size_t>(info.output_scanline) * w * 4;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  // Tested after jpeg_finish_decompress, since reading the tail of the data can still raise
  // warnings.
  const bool clean = err.warnings == 0;
  jpeg_destroy_decompress(&info);
  if (!clean) return SetError(error, "damaged JPEG");
  out->width = static_cast<int>(w);
  out->height = static_cast<int>(h);
  out->pixels = std::move(pixels);
  return true;
}

}  // namespace

bool DecodeImage(const std::uint8_t* data, std::size_t size, const ImageLimits& limits, Image* out,
                 std::string* error) {
  if (!out) return SetError(error, "no output");
  if (!data || size == 0) return SetError(error, "not a PNG or JPEG picture");
  static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The length is tested first so that memcmp stays within a short buffer.
  if (size >= 8 && std::memcmp(data, kPng, 8) == 0) return DecodePng(data, size, limits, out, error);
  if (size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff)
    return DecodeJpeg(data, size, limits, out, error);
  return SetError(error, "not a PNG or JPEG picture");
}

}  // namespace hw
