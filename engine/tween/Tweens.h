#pragma once
// Creating tweens. A tween reads its start value through `getter` when it starts (after its
// delay) and writes every frame through `setter`; both are small callables:
//
//   Tweens::To([cam] { return cam->size(); }, [cam](float v) { cam->SetSize(v); }, 3.5f, 1.5f);
//
// Tweens run on scaled time with the default ease (OutQuad) until told otherwise, play once and
// end themselves when complete. Captures up to a few pointers are stored without allocating.

#include <cmath>
#include <span>
#include <type_traits>
#include <utility>

#include "engine/runtime/Log.h"
#include "engine/runtime/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenHandle.h"

namespace engine::tween {

class Tweens {
 public:
  template <class G, class S>
  static TweenHandle To(G&& getter, S&& setter, float endValue, float duration) {
    return ToValue<float>(std::forward<G>(getter), std::forward<S>(setter), endValue, duration);
  }
  template <class G, class S>
  static TweenHandle To(G&& getter, S&& setter, runtime::Vec2 endValue, float duration) {
    return ToValue<runtime::Vec2>(std::forward<G>(getter), std::forward<S>(setter), endValue, duration);
  }
  template <class G, class S>
  static TweenHandle To(G&& getter, S&& setter, runtime::Vec3 endValue, float duration) {
    return ToValue<runtime::Vec3>(std::forward<G>(getter), std::forward<S>(setter), endValue, duration);
  }
  template <class G, class S>
  static TweenHandle To(G&& getter, S&& setter, runtime::Color endValue, float duration) {
    return ToValue<runtime::Color>(std::forward<G>(getter), std::forward<S>(setter), endValue, duration);
  }

  // Tweens one axis of a Vec2 property. Each frame the setter receives the property as it is now
  // with only that axis replaced, so other writers of the other axis (physics moving a bullet
  // along x while its height is tweened) keep their changes.
  template <class G, class S>
  static TweenHandle ToAxis(G getter, S setter, Axis axis, float endValue, float duration) {
    const int i = axis == Axis::X ? 0 : 1;
    return ToValue<float>([getter, i]() -> float { return Component(getter(), i); },
                          [getter, setter, i](float v) mutable {
                            runtime::Vec2 now = getter();
                            (i == 0 ? now.x : now.y) = v;
                            setter(now);
                          },
                          endValue, duration);
  }

  // Hops from the current point to `end`: the ground line moves with the ease, and `numJumps`
  // parabolic hops of height `jumpPower` ride on it.
  template <class G, class S>
  static TweenHandle Jump(G&& getter, S&& setter, runtime::Vec2 end, float jumpPower, int numJumps,
                          float duration) {
    TweenHandle h = ToValue<runtime::Vec2>(std::forward<G>(getter), std::forward<S>(setter), end, duration);
    if (TweenState* s = TweenManager::Instance().Resolve(h.ref())) {
      s->kind = TweenKind::Jump;
      s->jumpPower = std::isfinite(jumpPower) ? jumpPower : 0.0f;
      s->numJumps = numJumps < 1 ? 1 : numJumps;
    }
    return h;
  }

  // Travels from the current point through `waypoints` at constant speed.
  template <class G, class S>
  static TweenHandle Path(G&& getter, S&& setter, std::span<const runtime::Vec2> waypoints, float duration,
                          PathType type = PathType::Linear, int resolution = 10) {
    TweenHandle h =
        ToValue<runtime::Vec2>(std::forward<G>(getter), std::forward<S>(setter), runtime::Vec2{}, duration);
    if (TweenState* s = TweenManager::Instance().Resolve(h.ref())) {
      s->kind = TweenKind::Path;
      s->waypoints.reserve(waypoints.size() + 1);
      s->waypoints.assign(waypoints.begin(), waypoints.end());
      s->pathType = type;
      s->pathResolution = resolution;
    }
    return h;
  }

  // Calls `onValue` each frame with a value going from `from` to `to`.
  template <class F>
  static TweenHandle Float(float from, float to, float duration, F&& onValue) {
    return ToValue<float>([from] { return from; }, std::forward<F>(onValue), to, duration);
  }

  // Runs `callback` once after `delay` seconds (unscaled time when asked).
  template <class F>
  static TweenHandle DelayedCall(float delay, F&& callback, bool unscaledTime = false) {
    TweenManager& m = TweenManager::Instance();
    TweenHandle h(m.Create(TweenKind::Value));
    if (TweenState* s = m.Resolve(h.ref())) s->components = 0;
    h.SetDelay(delay).SetUpdate(unscaledTime).OnComplete(std::forward<F>(callback));
    return h;
  }

  static Sequence NewSequence();

  static Ease defaultEase() { return TweenManager::Instance().defaultEase(); }
  static void SetDefaultEase(Ease ease) { TweenManager::Instance().SetDefaultEase(ease); }

 private:
  static float Component(runtime::Vec2 v, int i) { return i == 0 ? v.x : v.y; }

  static void Write(float v, float* out) { out[0] = v; }
  static void Write(runtime::Vec2 v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
  }
  static void Write(runtime::Vec3 v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
  }
  static void Write(runtime::Color c, float* out) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
  }
  template <class T>
  static T Read(const float* in) {
    if constexpr (std::is_same_v<T, float>) {
      return in[0];
    } else if constexpr (std::is_same_v<T, runtime::Vec2>) {
      return {in[0], in[1]};
    } else if constexpr (std::is_same_v<T, runtime::Vec3>) {
      return {in[0], in[1], in[2]};
    } else {
      return runtime::Color{in[0], in[1], in[2], in[3]};
    }
  }
  template <class T>
  static constexpr int Components() {
    if constexpr (std::is_same_v<T, float>) return 1;
    if constexpr (std::is_same_v<T, runtime::Vec2>) return 2;
    if constexpr (std::is_same_v<T, runtime::Vec3>) return 3;
    return 4;
  }
  // Non-finite end values leave that component where it is.
  static bool Finite(const float* v, int n) {
    for (int i = 0; i < n; ++i) {
      if (!std::isfinite(v[i])) return false;
    }
    return true;
  }

  template <class T, class G, class S>
  static TweenHandle ToValue(G&& getter, S&& setter, const T& endValue, float duration) {
    static_assert(std::is_invocable_v<std::decay_t<G>&>, "getter takes no arguments");
    static_assert(std::is_invocable_v<std::decay_t<S>&, T>, "setter takes the tweened value");
    TweenManager& m = TweenManager::Instance();
    TweenRef ref = m.Create(TweenKind::Value);
    TweenState& s = *m.Resolve(ref);
    s.components = Components<T>();
    Write(endValue, s.end);
    s.duration = std::isfinite(duration) && duration > 0 ? duration : 0.0f;
    s.getter =
        ValueGetter([g = std::forward<G>(getter)](float* out) mutable { Write(static_cast<T>(g()), out); });
    s.setter = ValueSetter([set = std::forward<S>(setter)](const float* in) mutable { set(Read<T>(in)); });
    if (!Finite(s.end, s.components)) {
      runtime::Log::Warning("tween: non-finite end value, the tween holds its start value");
      s.relative = true;
      for (int i = 0; i < s.components; ++i) s.end[i] = 0;
    }
    return TweenHandle(ref);
  }
};

}  // namespace engine::tween
