#pragma once
// Holders for what GLib hands over to free: a string and an error. Each
// frees what it holds when it goes, so no way out of a scope leaks one.
#include <glib.h>

#include <string>
#include <utility>

namespace yikes {

// A string GLib allocated ("transfer full"), freed with g_free.
class TGString {
 public:
  TGString() = default;
  explicit TGString(gchar* text) : Text_(text) {}
  TGString(TGString&& other) noexcept : Text_(std::exchange(other.Text_, nullptr)) {}
  TGString& operator=(TGString other) noexcept {
    std::swap(Text_, other.Text_);
    return *this;
  }
  TGString(const TGString&) = delete;
  ~TGString() { g_free(Text_); }

  const gchar* Get() const { return Text_; }
  // For a call that fills it in: frees what was held.
  gchar** Out() {
    g_free(std::exchange(Text_, nullptr));
    return &Text_;
  }
  explicit operator bool() const { return Text_ != nullptr; }
  // The text, or "" for none.
  std::string Str() const { return Text_ ? Text_ : ""; }

 private:
  gchar* Text_ = nullptr;
};

// An error a GLib call may set, freed when the holder goes.
class TGError {
 public:
  TGError() = default;
  TGError(const TGError&) = delete;
  TGError& operator=(const TGError&) = delete;
  ~TGError() { g_clear_error(&Error_); }

  // For the call's GError** argument: clears what was held.
  GError** Out() {
    g_clear_error(&Error_);
    return &Error_;
  }
  GError* Get() const { return Error_; }
  explicit operator bool() const { return Error_ != nullptr; }
  bool Matches(GQuark domain, gint code) const { return g_error_matches(Error_, domain, code); }
  std::string Message() const { return Error_ ? Error_->message : ""; }

 private:
  GError* Error_ = nullptr;
};

}  // namespace yikes
