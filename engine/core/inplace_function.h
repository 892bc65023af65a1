#pragma once
// A callable kept in a buffer of its own, for the per-frame paths where
// std::function would go to the heap (its inline room is two pointers). Any
// callable up to Capacity bytes is stored in place; a bigger one still works
// and is kept on the heap, so nothing breaks when a caller captures a lot.
// Copyable and movable like std::function; an empty one is false.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace hw {

template <typename Signature, std::size_t Capacity = 48>
class InplaceFunction;

template <typename R, typename... Args, std::size_t Capacity>
class InplaceFunction<R(Args...), Capacity> {
 public:
  InplaceFunction() noexcept = default;
  InplaceFunction(std::nullptr_t) noexcept {}

  template <typename F, typename D = std::decay_t<F>,
            typename = std::enable_if_t<!std::is_same_v<D, InplaceFunction> && std::is_invocable_r_v<R, D&, Args...>>>
  InplaceFunction(F&& f) {
    if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D>) {
      if (!f) return;
    } else if constexpr (std::is_constructible_v<bool, const D&>) {
      if (!static_cast<bool>(f)) return;  // an empty std::function stays empty here
    }
    Store<D>(std::forward<F>(f));
  }

  InplaceFunction(const InplaceFunction& o) {
    if (o.ops_) {
      o.ops_->copy(&o.buf_, &buf_);
      ops_ = o.ops_;
    }
  }
  InplaceFunction(InplaceFunction&& o) noexcept {
    if (o.ops_) {
      o.ops_->move(&o.buf_, &buf_);
      ops_ = o.ops_;
      o.Reset();
    }
  }
  InplaceFunction& operator=(const InplaceFunction& o) {
    if (this != &o) {
      InplaceFunction copy(o);
      *this = std::move(copy);
    }
    return *this;
  }
  InplaceFunction& operator=(InplaceFunction&& o) noexcept {
    if (this != &o) {
      Reset();
      if (o.ops_) {
        o.ops_->move(&o.buf_, &buf_);
        ops_ = o.ops_;
        o.Reset();
      }
    }
    return *this;
  }
  InplaceFunction& operator=(std::nullptr_t) noexcept {
    Reset();
    return *this;
  }
  ~InplaceFunction() { Reset(); }

  explicit operator bool() const noexcept { return ops_ != nullptr; }
  bool operator==(std::nullptr_t) const noexcept { return ops_ == nullptr; }
  bool operator!=(std::nullptr_t) const noexcept { return ops_ != nullptr; }

  R operator()(Args... args) const { return ops_->call(const_cast<Buffer*>(&buf_), std::forward<Args>(args)...); }

  // Whether a callable of type F is kept in place (no heap).
  template <typename F>
  static constexpr bool FitsInPlace() {
    return sizeof(F) <= Capacity && alignof(F) <= alignof(std::max_align_t) &&
           std::is_nothrow_move_constructible_v<F>;
  }

 private:
  struct alignas(std::max_align_t) Buffer {
    unsigned char bytes[Capacity];
  };
  struct Ops {
    R (*call)(Buffer*, Args&&...);
    void (*copy)(const Buffer*, Buffer*);
    void (*move)(Buffer*, Buffer*);
    void (*destroy)(Buffer*);
  };

  template <typename F>
  static F* InPlace(Buffer* b) {
    return std::launder(reinterpret_cast<F*>(b->bytes));
  }
  template <typename F>
  static F*& OnHeap(Buffer* b) {
    return *std::launder(reinterpret_cast<F**>(b->bytes));
  }

  template <typename F>
  static const Ops* OpsFor() {
    if constexpr (FitsInPlace<F>()) {
      static const Ops ops = {
          [](Buffer* b, Args&&... a) -> R { return (*InPlace<F>(b))(std::forward<Args>(a)...); },
          [](const Buffer* from, Buffer* to) { ::new (to->bytes) F(*InPlace<F>(const_cast<Buffer*>(from))); },
          [](Buffer* from, Buffer* to) {
            ::new (to->bytes) F(std::move(*InPlace<F>(from)));
            InPlace<F>(from)->~F();
          },
          [](Buffer* b) { InPlace<F>(b)->~F(); }};
      return &ops;
    } else {
      static const Ops ops = {
          [](Buffer* b, Args&&... a) -> R { return (*OnHeap<F>(b))(std::forward<Args>(a)...); },
          [](const Buffer* from, Buffer* to) {
            ::new (to->bytes) F*(new F(*OnHeap<F>(const_cast<Buffer*>(from))));
          },
          [](Buffer* from, Buffer* to) {
            ::new (to->bytes) F*(OnHeap<F>(from));
            OnHeap<F>(from) = nullptr;
          },
          [](Buffer* b) { delete OnHeap<F>(b); }};
      return &ops;
    }
  }

  template <typename F, typename Arg>
  void Store(Arg&& f) {
    if constexpr (FitsInPlace<F>()) {
      ::new (buf_.bytes) F(std::forward<Arg>(f));
    } else {
      ::new (buf_.bytes) F*(new F(std::forward<Arg>(f)));
    }
    ops_ = OpsFor<F>();
  }

  void Reset() noexcept {
    if (ops_) {
      ops_->destroy(&buf_);
      ops_ = nullptr;
    }
  }

  Buffer buf_;
  const Ops* ops_ = nullptr;
};

}  // namespace hw
