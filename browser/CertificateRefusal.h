#pragma once
// A certificate refused in one view: its own page, and the user's answer on
// it. Going on all the same allows that host with that very certificate, in
// the engine's memory only, until the browser closes.
//
// The page answers by loading an address of the own scheme that carries a
// random token of that page alone. It counts only while that page is the
// view's, on the user's own press of a button, with the token it was given:
// no other page can read the token, and one that knows the address without it
// allows nothing.
//
// A refusal the engine loses (see Retry) is loaded again, a few times.
#include <webkit2/webkit2.h>

#include <string>

#include "support/ObjectRef.h"

namespace yikes {

class TCertificateRefusal {
 public:
  TCertificateRefusal() = default;
  TCertificateRefusal(const TCertificateRefusal&) = delete;
  TCertificateRefusal& operator=(const TCertificateRefusal&) = delete;

  // The page for `view`'s refused load of `address`, whose answers count
  // from now on; an earlier page's no longer do.
  std::string Refuse(WebKitWebView* view, const std::string& address, GTlsCertificate* certificate,
                     GTlsCertificateFlags errors);
  // A navigation to an own address: whether it is an answer, which never
  // loads (then the decision is taken here, and the answer acted on only if
  // the refused page gave it). Other own addresses are left to the caller.
  bool Decide(WebKitWebView* view, WebKitNavigationPolicyDecision* decision);
  // A failed load of `view`: whether it was a refusal the engine lost, now
  // loaded again (then the failure is handled).
  bool Retry(WebKitWebView* view, WebKitLoadEvent event, const char* uri, const GError* error);

 private:
  void Forget();

  // The address last loaded again after the engine lost its certificate
  // check, and how often.
  std::string Retried_;
  int Retries_ = 0;

  std::string Address_;
  std::string Host_;
  std::string Token_;
  // The page on screen when the load was refused; where leaving goes.
  std::string Before_;
  TObjectRef<GTlsCertificate> Certificate_;
};

}  // namespace yikes
