#pragma once
// The application's error box: where every error that escapes a handler ends.
#include <exception>

namespace yikes {

// Shows the error modally, captioned with the application title; an
// abort-class error shows nothing. Never throws.
void ShowErrorBox(std::exception_ptr error) noexcept;

// Runs a handler at an entry from GTK or WebKit; its error goes to the box.
template <class F>
void Guarded(F&& handler) noexcept {
  try {
    handler();
  } catch (...) {
    ShowErrorBox(std::current_exception());
  }
}

// Routes errors that escape gtkmm's own signal wrappers to the box.
void InstallErrorBox();

}  // namespace yikes
