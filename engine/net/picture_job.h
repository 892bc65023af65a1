#pragma once
// Decoding a downloaded picture without holding up a frame.
//
// A PictureJob hands the bytes to one decoding thread shared by the process
// (started at the first job) and is polled from the game's thread until Done.
// The decode runs under the limits of image_decode.h, its time budget
// included, so a hostile picture costs that thread at most the budget and the
// frames none of it. Jobs are decoded one at a time, oldest first.
//
// Lifetime: dropping a job that is still queued cancels it; one being decoded
// finishes on its thread and is thrown away. The thread ends with the process
// (after the job it is on).
//
// Browser build: the page runs without threads, so the job decodes at once in
// its constructor, under the same limits.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/image/image.h"
#include "engine/net/image_decode.h"

namespace hw {

class PictureJob {
 public:
  using Decoder = std::function<bool(const std::uint8_t*, std::size_t, const ImageLimits&, Image*, std::string*)>;

  PictureJob() = default;
  PictureJob(std::vector<std::uint8_t> bytes, const ImageLimits& limits);
  ~PictureJob();
  PictureJob(PictureJob&&) noexcept = default;
  PictureJob& operator=(PictureJob&&) noexcept;
  PictureJob(const PictureJob&) = delete;
  PictureJob& operator=(const PictureJob&) = delete;

  // True once the picture is decoded or refused (an empty job is done).
  bool Done() const;
  // After Done: whether it decoded, the picture (moved out) and why not.
  bool Ok() const;
  Image TakeImage();
  std::string Error() const;

  // Tests: the function that decodes the jobs started from now on (empty goes
  // back to DecodeImage).
  static void SetDecoderForTests(Decoder decoder);

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace hw
