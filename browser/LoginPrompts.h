#pragma once
// A site's (or proxy's) request for a user name and password, asked in small
// windows of the browser's own that never hold the main window. They name the
// host and the realm as the engine gives them; Escape or «Отмена» goes on
// without a login (the site's own refusal shows, nothing more is asked), and
// the engine drops the prompt when the user goes elsewhere. What is typed
// answers that request only: nothing is kept on disk or written anywhere.
//
// In:    the view's "authenticate" signal; each request's "cancelled".
// State: the open prompts.
// Out:   an answer to each request, once.
#include <gtkmm.h>
#include <webkit2/webkit2.h>

#include <exception>
#include <functional>
#include <list>
#include <memory>
#include <vector>

namespace yikes {

class TLoginPrompts {
 public:
  TLoginPrompts(WebKitWebView* view, std::function<void(std::exception_ptr)> onError);
  // Open prompts are cancelled.
  ~TLoginPrompts();
  TLoginPrompts(const TLoginPrompts&) = delete;
  TLoginPrompts& operator=(const TLoginPrompts&) = delete;

  // The windows of the open prompts, oldest first.
  std::vector<Gtk::Dialog*> Windows() const;

 private:
  class TPrompt;
  static gboolean Authenticate(WebKitWebView* view, WebKitAuthenticationRequest* request,
                               gpointer self) noexcept;
  void Closed(TPrompt& prompt);

  WebKitWebView* View_;
  std::function<void(std::exception_ptr)> OnError_;
  gulong Id_ = 0;
  std::list<std::unique_ptr<TPrompt>> Open_;
};

}  // namespace yikes
