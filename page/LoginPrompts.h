#pragma once
// A site's (or proxy's) request for a user name and password, asked in small
// windows of the browser's own that never hold the main window. They name the
// host and the realm as the engine gives them, wrapped within the screen;
// Escape or «Отмена» goes on without a login (the site's own refusal shows,
// nothing more is asked). When the user goes elsewhere, the browser or the
// engine cancels the request and the prompt closes. What is typed
// answers that request only: nothing is kept on disk or written anywhere.
// A page that asks again and again (a new realm after each refusal) is
// offered, once the user has refused it three times, not to be asked any
// more: its sites' logins are then cancelled unasked until the user goes
// elsewhere. A proxy's are the user's own, and always asked.
//
// In:    the requests the browser hands on; each request's "cancelled";
//        the user going elsewhere.
// State: the open prompts; the user's refusals since going elsewhere, and
//        whether the page is to ask no more.
// Out:   an answer to each request, once.
#include <gtkmm.h>
#include <webkit2/webkit2.h>

#include <list>
#include <memory>
#include <vector>

#include "browser/WebBrowser.h"
#include "support/DeleteLater.h"

namespace yikes {

class TLoginPrompts {
 public:
  explicit TLoginPrompts(TWebBrowser& browser);
  // Open prompts are cancelled.
  ~TLoginPrompts();
  TLoginPrompts(const TLoginPrompts&) = delete;
  TLoginPrompts& operator=(const TLoginPrompts&) = delete;

  // The windows of the open prompts, oldest first.
  std::vector<Gtk::Dialog*> Windows() const;
  // Asks the user for `request`, in a window of its own.
  void Ask(WebKitAuthenticationRequest* request);
  // Cancels the open prompts' requests for the user, who has gone elsewhere:
  // the next page is asked afresh.
  void CloseAll();

 private:
  class TPrompt;
  // The user answered `prompt`: refused it (`refused`), and told the page
  // to ask no more (`stop`).
  void Answered(TPrompt& prompt, bool refused, bool stop);
  void Closed(TPrompt& prompt);

  TWebBrowser& Browser_;
  unsigned Refused_ = 0;
  bool Stopped_ = false;
  std::list<std::unique_ptr<TPrompt>> Open_;
  TDeleteLater Closing_;
};

}  // namespace yikes
