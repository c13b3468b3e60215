#pragma once
// Where an error that escapes a handler goes: a route set by whoever owns the
// handler (the browser's, the tests' own), else the application's error box.
#include <exception>
#include <functional>

namespace yikes {

using TErrorRoute = std::function<void(std::exception_ptr)>;

// Hands `error` to `route`; to the error box when there is no route or the
// route fails in its turn. Never throws.
void Report(const TErrorRoute& route, std::exception_ptr error) noexcept;

// Runs a handler at an entry from GTK or WebKit: the one way an error leaves it.
template <class F>
void Guarded(const TErrorRoute& route, F&& handler) noexcept {
  try {
    handler();
  } catch (...) {
    Report(route, std::current_exception());
  }
}

// As above, to the error box.
template <class F>
void Guarded(F&& handler) noexcept {
  Guarded(TErrorRoute(), std::forward<F>(handler));
}

}  // namespace yikes
