/*
 * Moves a picture decode off the caller's thread by sharing one State between the handle and a
 * queue. The constructor fills State and queues it; the worker runs the decode, and the handle
 * reads the outcome once the done flag is set. Because both sides hold a shared_ptr, either may
 * let go first. Under Emscripten the constructor runs the decode itself, so the job is done when
 * it returns.
 */
#include "engine/net/picture_job.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace hw {

struct PictureJob::State {
  std::vector<std::uint8_t> bytes;
  ImageLimits limits;
  Decoder decode;
  std::atomic<bool> done{false};
  std::atomic<bool> cancelled{false};
  bool ok = false;  // written before done is set, read after
  Image image;
  std::string error;

  void Run() {
    ok = decode(bytes.data(), bytes.size(), limits, &image, &error);
    bytes.clear();
    bytes.shrink_to_fit();
    // The release store pairs with the acquire load in Done(): a thread that sees true also sees
    // ok, image and error complete. Nothing in State may be written here after it.
    done.store(true, std::memory_order_release);
  }
};

namespace {

std::mutex& DecoderMutex() {
  static std::mutex m;
  return m;
}
PictureJob::Decoder& TestDecoder() {
  static PictureJob::Decoder d;
  return d;
}

#if !defined(__EMSCRIPTEN__)
class Worker {
 public:
  static Worker& Get() {
    static Worker w;
    return w;
  }
  void Add(std::shared_ptr<PictureJob::State> job) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Checked under the mutex, so two first callers cannot both start a thread.
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
      queue_.push_back(std::move(job));
    }
    wake_.notify_one();
  }
  ~Worker() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // Stopping wins over a non-empty queue: jobs still waiting are dropped undecoded.
      if (stopping_) return;
      std::shared_ptr<PictureJob::State> job = std::move(queue_.front());
      queue_.pop_front();
      // Decoding runs unlocked, so Add() never waits for a picture to finish.
      lock.unlock();
      if (!job->cancelled.load()) job->Run();
      // May be the last owner; letting go here frees the pixels before the lock is retaken.
      job.reset();
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<PictureJob::State>> queue_;
  bool stopping_ = false;
  std::thread thread_;
};
#endif

}  // namespace

void PictureJob::SetDecoderForTests(Decoder decoder) {
  std::lock_guard<std::mutex> lock(DecoderMutex());
  TestDecoder() = std::move(decoder);
}

PictureJob::PictureJob(std::vector<std::uint8_t> bytes, const ImageLimits& limits) : state_(std::make_shared<State>()) {
  state_->bytes = std::move(bytes);
  state_->limits = limits;
  {
    std::lock_guard<std::mutex> lock(DecoderMutex());
    // Copied, so a later SetDecoderForTests() leaves this job alone.
    state_->decode = TestDecoder();
  }
  if (!state_->decode)
    state_->decode = [](const std::uint8_t* data, std::size_t size, const ImageLimits& l, Image* out,
                        std::string* error) { return DecodeImage(data, size, l, out, error); };
#if defined(__EMSCRIPTEN__)
  state_->Run();
#else
  Worker::Get().Add(state_);
#endif
}

PictureJob::~PictureJob() {
  if (state_) state_->cancelled.store(true);
}

PictureJob& PictureJob::operator=(PictureJob&& other) noexcept {
  if (this != &other) {
    if (state_) state_->cancelled.store(true);
    state_ = std::move(other.state_);
  }
  return *this;
}

bool PictureJob::Done() const { return !state_ || state_->done.load(std::memory_order_acquire); }
bool PictureJob::Ok() const { return Done() && state_ && state_->ok; }
// Ok() stays true afterwards, so take the image only once.
Image PictureJob::TakeImage() { return Ok() ? std::move(state_->image) : Image(); }
std::string PictureJob::Error() const { return Done() && state_ ? state_->error : std::string(); }

}  // namespace hw
