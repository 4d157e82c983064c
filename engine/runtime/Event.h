#pragma once
// A multicast event. Handlers may subscribe and unsubscribe while it is being raised: a handler
// removed during a raise is not called afterwards, one added during a raise waits for the next.

#include <cstdint>
#include <functional>
#include <vector>

namespace engine::runtime {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = uint64_t;

  Token Subscribe(Handler handler) {
    Token t = ++lastToken_;
    (depth_ > 0 ? pending_ : subs_).push_back(Sub{t, std::move(handler), false});
    return t;
  }
  Token operator+=(Handler handler) { return Subscribe(std::move(handler)); }

  void Unsubscribe(Token token) {
    for (auto* list : {&subs_, &pending_}) {
      for (auto& s : *list) {
        if (s.token == token) s.removed = true;
      }
    }
    if (depth_ == 0) Compact();
  }

  void Invoke(Args... args) {
    ++depth_;
    std::size_t n = subs_.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (!subs_[i].removed && subs_[i].fn) subs_[i].fn(args...);
    }
    if (--depth_ == 0) {
      for (auto& p : pending_) subs_.push_back(std::move(p));
      pending_.clear();
      Compact();
    }
  }
  void operator()(Args... args) { Invoke(args...); }

  void Clear() {
    if (depth_ > 0) {
      for (auto& s : subs_) s.removed = true;
      pending_.clear();
    } else {
      subs_.clear();
      pending_.clear();
    }
  }
  std::size_t count() const {
    std::size_t n = 0;
    for (auto& s : subs_) n += s.removed ? 0 : 1;
    for (auto& s : pending_) n += s.removed ? 0 : 1;
    return n;
  }

 private:
  struct Sub {
    Token token;
    Handler fn;
    bool removed;
  };
  void Compact() {
    std::erase_if(subs_, [](const Sub& s) { return s.removed; });
  }
  std::vector<Sub> subs_;
  std::vector<Sub> pending_;
  Token lastToken_ = 0;
  int depth_ = 0;
};

}  // namespace engine::runtime
