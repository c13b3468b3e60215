#pragma once
// The application's error box: where every error that escapes a handler ends
// unless its owner routes it elsewhere (support/ErrorRoute.h).
#include <exception>

#include "support/ErrorRoute.h"

namespace yikes {

// Shows the error modally, captioned with the application title; an
// abort-class error shows nothing. Never throws.
void ShowErrorBox(std::exception_ptr error) noexcept;

// Routes errors that escape gtkmm's own signal wrappers to the box.
void InstallErrorBox();

}  // namespace yikes
