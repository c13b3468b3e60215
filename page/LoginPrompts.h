#pragma once
// A site's (or proxy's) request for a user name and password, asked in small
// windows of the browser's own that never hold the main window. They name the
// host and the realm as the engine gives them, wrapped within the screen;
// Escape or «Отмена» goes on without a login (the site's own refusal shows,
// nothing more is asked). When the user goes elsewhere, the browser or the
// engine cancels the request and the prompt closes. What is typed
// answers that request only: nothing is kept on disk or written anywhere.
//
// In:    the requests the browser hands on; each request's "cancelled".
// State: the open prompts.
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
  // Cancels the open prompts' requests for the user, who has gone elsewhere.
  void CloseAll();

 private:
  class TPrompt;
  void Closed(TPrompt& prompt);

  TWebBrowser& Browser_;
  std::list<std::unique_ptr<TPrompt>> Open_;
  TDeleteLater Closing_;
};

}  // namespace yikes
