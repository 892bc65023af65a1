#include "engine/net/image_decode.h"

#include <png.h>
#include <zlib.h>
// jpeglib.h needs size_t and FILE declared first.
#include <chrono>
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

using Clock = std::chrono::steady_clock;

// The decode's deadline from its budget.
struct Budget {
  Clock::time_point end;
  explicit Budget(const ImageLimits& limits)
      : end(Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                               limits.timeBudgetSeconds > 0.0 ? limits.timeBudgetSeconds : 0.0))) {}
  bool Over() const { return Clock::now() > end; }
};

std::uint32_t Be32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// Walks a PNG's chunks before libpng sees them and inflates its image data
// into a scratch buffer, counting: data that inflates past what the picture's
// rows take (plus a little) is refused without libpng ever working on it.
// Null when the file passes; otherwise the reason. Damage is left to libpng.
const char* PngInflateCheck(const std::uint8_t* data, std::size_t size, const ImageLimits& limits,
                            const Budget& budget) {
  std::size_t at = 8;
  std::uint64_t rowBytes = 0, need = 0;
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return "out of memory";
  struct End {
    z_stream& z;
    ~End() { inflateEnd(&z); }
  } end{z};
  std::uint64_t inflated = 0;
  unsigned char scratch[16384];
  while (at + 12 <= size) {
    const std::uint32_t length = Be32(data + at);
    const std::uint8_t* type = data + at + 4;
    if (length > size - at - 12) return nullptr;  // cut short: libpng says so
    const std::uint8_t* body = data + at + 8;
    if (std::memcmp(type, "IHDR", 4) == 0 && length >= 13) {
      const std::uint64_t w = Be32(body), h = Be32(body + 4);
      const unsigned depth = body[8], colour = body[9], interlace = body[12];
      const unsigned channels = colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
      rowBytes = (w * channels * depth + 7) / 8 + 1;  // the filter byte
      // Interlacing adds a filter byte per row of each pass, and partial bytes.
      need = rowBytes * h + (interlace ? h * 15 + 7 * 8 : 0);
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      z.next_in = const_cast<Bytef*>(body);
      z.avail_in = length;
      while (z.avail_in > 0) {
        z.next_out = scratch;
        z.avail_out = sizeof scratch;
        const int rc = inflate(&z, Z_NO_FLUSH);
        inflated += sizeof scratch - z.avail_out;
        if (inflated > need + limits.maxExtraInflatedBytes) return "picture data inflates far past its size";
        if (budget.Over()) return "picture took too long to decode";
        if (rc == Z_STREAM_END) break;
        if (rc != Z_OK && rc != Z_BUF_ERROR) return nullptr;  // damaged: libpng says so
        if (rc == Z_BUF_ERROR && z.avail_out != 0) break;
      }
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      return nullptr;
    }
    at += 12 + static_cast<std::size_t>(length);
  }
  return nullptr;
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
  const Budget budget(limits);
  if (const char* why = PngInflateCheck(data, size, limits, budget)) return SetError(error, why);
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
  png_set_error_fn(png, &work->why, &PngFail, &PngQuietWarning);
  png_set_user_limits(png, static_cast<png_uint_32>(limits.maxWidth), static_cast<png_uint_32>(limits.maxHeight));
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return SetError(error, work->why);
  }
  png_set_read_fn(png, &src, &PngRead);
  // Text and colour-profile chunks are never shown: skipped, not inflated.
  static const png_byte kSkipped[] = {'z', 'T', 'X', 't', '\0', 'i', 'T', 'X', 't', '\0',
                                      't', 'E', 'X', 't', '\0', 'i', 'C', 'C', 'P', '\0'};
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkipped, 4);
  png_set_chunk_malloc_max(png, 1024 * 1024);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info);
  const png_uint_32 h = png_get_image_height(png, info);
  if (!WithinLimits(w, h, limits)) {
    work->why = "picture too large";
    png_longjmp(png, 1);
  }
  const int depth = png_get_bit_depth(png, info);
  const int type = png_get_color_type(png, info);
  if (depth == 16) png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(w) * 4) png_longjmp(png, 1);
  work->pixels.resize(static_cast<std::size_t>(w) * h * 4);
  work->rows.resize(h);
  for (png_uint_32 y = 0; y < h; ++y) work->rows[y] = work->pixels.data() + static_cast<std::size_t>(y) * w * 4;
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < h; ++y) {
      png_read_row(png, work->rows[y], nullptr);
      if ((y & 63) == 0 && budget.Over()) {
        work->why = "picture took too long to decode";
        png_longjmp(png, 1);
      }
    }
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  out->width = static_cast<int>(w);
  out->height = static_cast<int>(h);
  out->pixels = std::move(work->pixels);
  return true;
}

// ---- JPEG ----

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  int warnings = 0;
  const char** why = nullptr;
};

// libjpeg calls this as it works through the data: a progressive picture is
// read scan by scan inside jpeg_start_decompress, so this is where a file of
// endless scans is stopped.
struct JpegProgress {
  jpeg_progress_mgr mgr;
  int maxScans = 0;
  const Budget* budget = nullptr;
};

void JpegMonitor(j_common_ptr common) {
  auto* progress = reinterpret_cast<JpegProgress*>(common->progress);
  auto* err = reinterpret_cast<JpegError*>(common->err);
  const auto* info = reinterpret_cast<j_decompress_ptr>(common);
  const char* why = nullptr;
  if (common->is_decompressor && info->input_scan_number > progress->maxScans) why = "picture has too many scans";
  else if (progress->budget->Over()) why = "picture took too long to decode";
  if (!why) return;
  if (err->why) *err->why = why;
  std::longjmp(err->jump, 1);
}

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
    JpegProgress progress;
  };
  const Budget budget(limits);
  const auto work = std::make_unique<Work>();
  jpeg_decompress_struct& info = work->info;
  JpegError& err = work->err;
  std::vector<std::uint8_t>& pixels = work->pixels;
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = &JpegFail;
  err.mgr.emit_message = &JpegMessage;
  err.why = &work->why;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    return SetError(error, work->why);
  }
  jpeg_create_decompress(&info);
  work->progress.mgr.progress_monitor = &JpegMonitor;
  work->progress.maxScans = limits.maxJpegScans;
  work->progress.budget = &budget;
  info.progress = &work->progress.mgr;
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) std::longjmp(err.jump, 1);
  if (!WithinLimits(info.image_width, info.image_height, limits)) {
    work->why = "picture too large";
    std::longjmp(err.jump, 1);
  }
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  const std::size_t w = info.output_width, h = info.output_height;
  if (info.output_components != 4) std::longjmp(err.jump, 1);
  pixels.resize(w * h * 4);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = pixels.data() + static_cast<std::size_t>(info.output_scanline) * w * 4;
    jpeg_read_scanlines(&info, &row, 1);
    if ((info.output_scanline & 63) == 0 && budget.Over()) {
      work->why = "picture took too long to decode";
      std::longjmp(err.jump, 1);
    }
  }
  jpeg_finish_decompress(&info);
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
