#pragma once
// A move-only callable with inline storage. Tween getters, setters and callbacks live in pooled
// tween records, so a capture that fits the buffer (a pointer or two, a few floats) never touches
// the heap; a larger one still works and is boxed on the heap.

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine::tween {

template <class Signature, std::size_t Capacity = 48>
class InplaceFunction;

namespace detail {
template <class T>
struct IsStdFunction : std::false_type {};
template <class S>
struct IsStdFunction<std::function<S>> : std::true_type {};
template <class T>
struct IsInplaceFunction : std::false_type {};
template <class S, std::size_t N>
struct IsInplaceFunction<InplaceFunction<S, N>> : std::true_type {};
}  // namespace detail

template <class R, class... Args, std::size_t Capacity>
class InplaceFunction<R(Args...), Capacity> {
 public:
  InplaceFunction() noexcept = default;
  InplaceFunction(std::nullptr_t) noexcept {}  // NOLINT(google-explicit-constructor)

  template <class F, class D = std::decay_t<F>>
  requires(!detail::IsInplaceFunction<D>::value && std::is_invocable_r_v<R, D&, Args...>)
      InplaceFunction(F&& f) {  // NOLINT(google-explicit-constructor)
    if constexpr (std::is_pointer_v<D> || detail::IsStdFunction<D>::value) {
      if (!f) return;
    }
    if constexpr (kFitsInline<D>) {
      ::new (static_cast<void*>(storage_)) D(std::forward<F>(f));
      ops_ = &kInlineOps<D>;
    } else {
      ::new (static_cast<void*>(storage_)) D*(new D(std::forward<F>(f)));
      ops_ = &kHeapOps<D>;
    }
  }

  InplaceFunction(InplaceFunction&& other) noexcept { MoveFrom(other); }
  InplaceFunction& operator=(InplaceFunction&& other) noexcept {
    if (this != &other) {
      Reset();
      MoveFrom(other);
    }
    return *this;
  }
  InplaceFunction(const InplaceFunction&) = delete;
  InplaceFunction& operator=(const InplaceFunction&) = delete;
  ~InplaceFunction() { Reset(); }

  explicit operator bool() const noexcept { return ops_ != nullptr; }
  // True when the callable sits in the inline buffer (empty counts as inline).
  bool IsInline() const noexcept { return ops_ == nullptr || ops_->isInline; }

  R operator()(Args... args) const { return ops_->invoke(storage_, std::forward<Args>(args)...); }

  void Reset() noexcept {
    if (ops_) {
      ops_->destroy(storage_);
      ops_ = nullptr;
    }
  }

  template <class D>
  static constexpr bool kFitsInline =
      sizeof(D) <= Capacity &&
      alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;

 private:
  struct Ops {
    R (*invoke)(void* self, Args&&... args);
    void (*destroy)(void* self) noexcept;
    void (*move)(void* dst, void* src) noexcept;  // move-constructs dst from src and destroys src
    bool isInline;
  };

  template <class D>
  static R InvokeInline(void* self, Args&&... args) {
    if constexpr (std::is_void_v<R>) {
      std::invoke(*static_cast<D*>(self), std::forward<Args>(args)...);
    } else {
      return std::invoke(*static_cast<D*>(self), std::forward<Args>(args)...);
    }
  }
  template <class D>
  static R InvokeHeap(void* self, Args&&... args) {
    return InvokeInline<D>(*static_cast<D**>(self), std::forward<Args>(args)...);
  }

  template <class D>
  static constexpr Ops kInlineOps{&InvokeInline<D>, [](void* self) noexcept { static_cast<D*>(self)->~D(); },
                                  [](void* dst, void* src) noexcept {
                                    ::new (dst) D(std::move(*static_cast<D*>(src)));
                                    static_cast<D*>(src)->~D();
                                  },
                                  true};
  template <class D>
  static constexpr Ops kHeapOps{&InvokeHeap<D>, [](void* self) noexcept { delete *static_cast<D**>(self); },
                                [](void* dst, void* src) noexcept { ::new (dst) D*(*static_cast<D**>(src)); },
                                false};

  void MoveFrom(InplaceFunction& other) noexcept {
    if (other.ops_) {
      other.ops_->move(storage_, other.storage_);
      ops_ = other.ops_;
      other.ops_ = nullptr;
    }
  }

  const Ops* ops_ = nullptr;  // first, so testing for a callable reads the object's first bytes
  alignas(std::max_align_t) mutable unsigned char storage_[Capacity];
};

}  // namespace engine::tween
