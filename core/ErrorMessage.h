#pragma once
// The text of the application's error box, without any toolkit.
#include <exception>
#include <stdexcept>
#include <string>

namespace yikes {

// The silent error: aborts a handler and shows nothing.
class EAbort : public std::exception {
 public:
  const char* what() const noexcept override { return "Operation aborted"; }
};

// A full stop is appended when the message's last character sorts above it.
std::string ErrorBoxText(const std::string& message);

// The text for an escaped error; empty for an abort-class error, which shows
// no box at all.
std::string ErrorBoxText(std::exception_ptr error);

}  // namespace yikes
