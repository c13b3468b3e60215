#include "page/LoginPrompts.h"

#include <string>

#include "core/FileName.h"
#include "support/ObjectRef.h"
#include "support/ScreenFit.h"
#include "support/SignalConnection.h"
#include "support/TypingGuard.h"

namespace yikes {

namespace {

// A realm is the site's text: a long one must not stretch the window.
constexpr size_t MaxRealmBytes = 200;
// Lines wrap at this width, within any word: the site's words never push the
// site line or the buttons off the screen.
constexpr int LineChars = 50;
// Refusals of one page's prompts before the next offers to stop them.
constexpr unsigned RefusalsBeforeStop = 3;

// The host that asks, with its port when not the scheme's own.
std::string AskingHost(WebKitAuthenticationRequest* request) {
  std::string host;
  guint16 port = 0;
  if (WebKitSecurityOrigin* origin = webkit_authentication_request_get_security_origin(request)) {
    const char* name = webkit_security_origin_get_host(origin);
    host = name ? name : "";
    port = webkit_security_origin_get_port(origin);
    webkit_security_origin_unref(origin);
  }
  if (host.empty()) {
    const char* name = webkit_authentication_request_get_host(request);
    host = name ? name : "";
    port = 0;
  }
  // An IPv6 address, bracketed as in an address, so the port stands apart.
  if (host.find(':') != std::string::npos && host.front() != '[') host = "[" + host + "]";
  return port != 0 ? host + ":" + std::to_string(port) : host;
}

}  // namespace

// One request, answered once: by the user, or cancelled for the user.
class TLoginPrompts::TPrompt : public Gtk::Dialog {
 public:
  // `offerStop`: offer that the page ask no more.
  TPrompt(TLoginPrompts& owner, WebKitAuthenticationRequest* request, bool offerStop)
      : Owner_(owner), Request_(request) {
    const std::string host = AskingHost(request);
    const bool proxy = webkit_authentication_request_is_for_proxy(request);
    ForPage_ = !proxy;
    set_title((proxy ? "Вход на прокси-сервер " : "Вход на сайт ") + host);
    set_modal(false);
    set_resizable(false);
    GtkWidget* top = gtk_widget_get_toplevel(owner.Browser_.Widget());
    if (GTK_IS_WINDOW(top)) gtk_window_set_transient_for(GTK_WINDOW(gobj()), GTK_WINDOW(top));

    Gtk::Box& area = *get_content_area();
    area.set_spacing(8);
    area.set_border_width(8);
    Host_.set_text((proxy ? "Прокси-сервер " : "Сайт ") + host + " просит войти.");
    WrapWithin(Host_, LineChars);
    area.pack_start(Host_, Gtk::PACK_SHRINK);
    const char* realm = webkit_authentication_request_get_realm(request);
    if (realm != nullptr && *realm != 0) {
      std::string text = realm;
      if (text.size() > MaxRealmBytes) text = Utf8Prefix(text, MaxRealmBytes) + "…";
      // Plain text: the site's words, shown as its, never as markup.
      Realm_.set_text("Раздел: «" + text + "»");
      WrapWithin(Realm_, LineChars);
      area.pack_start(Realm_, Gtk::PACK_SHRINK);
    }
    if (webkit_authentication_request_is_retry(request)) {
      Retry_.set_text("Имя или пароль не подошли.");
      Retry_.set_xalign(0);
      area.pack_start(Retry_, Gtk::PACK_SHRINK);
    }
    Grid_.set_row_spacing(6);
    Grid_.set_column_spacing(8);
    UserLabel_.set_text_with_mnemonic("_Имя пользователя:");
    UserLabel_.set_mnemonic_widget(User_);
    UserLabel_.set_xalign(0);
    PasswordLabel_.set_text_with_mnemonic("_Пароль:");
    PasswordLabel_.set_mnemonic_widget(Password_);
    PasswordLabel_.set_xalign(0);
    Password_.set_visibility(false);
    Password_.set_input_purpose(Gtk::INPUT_PURPOSE_PASSWORD);
    User_.set_activates_default(true);
    Password_.set_activates_default(true);
    User_.set_hexpand(true);
    Grid_.attach(UserLabel_, 0, 0);
    Grid_.attach(User_, 1, 0);
    Grid_.attach(PasswordLabel_, 0, 1);
    Grid_.attach(Password_, 1, 1);
    area.pack_start(Grid_, Gtk::PACK_SHRINK);
    if (offerStop) {
      Stop_.set_label("Больше не спрашивать на этой странице");
      area.pack_start(Stop_, Gtk::PACK_SHRINK);
    }

    add_button("Отмена", Gtk::RESPONSE_CANCEL);
    add_button("Войти", Gtk::RESPONSE_OK);
    set_default_response(Gtk::RESPONSE_OK);
    Cancelled_ = TSignalConnection(request, "cancelled", G_CALLBACK(Cancelled), this);
    show_all();
    User_.grab_focus();
  }

  ~TPrompt() override { Answer(false); }

  // A site's ask, not a proxy's.
  bool ForPage() const { return ForPage_; }

  // Gives the engine its answer, once; the typed password goes with it.
  void Answer(bool login) noexcept {
    if (!Request_) return;
    TObjectRef<WebKitAuthenticationRequest> held = std::move(Request_);
    WebKitAuthenticationRequest* request = held.Get();
    Cancelled_.Disconnect();
    if (login) {
      WebKitCredential* credential =
          webkit_credential_new(User_.get_text().c_str(), Password_.get_text().c_str(),
                                WEBKIT_CREDENTIAL_PERSISTENCE_NONE);
      webkit_authentication_request_authenticate(request, credential);
      webkit_credential_free(credential);
    } else {
      // Without a login the site's own answer shows, as it would to anyone.
      webkit_authentication_request_authenticate(request, nullptr);
    }
    Password_.set_text("");
  }

  // The user went elsewhere: the request is cancelled, and with it the load
  // that waited on it.
  void Cancel() noexcept {
    if (!Request_) return;
    TObjectRef<WebKitAuthenticationRequest> held = std::move(Request_);
    Cancelled_.Disconnect();
    webkit_authentication_request_cancel(held.Get());
    Password_.set_text("");
  }

 protected:
  void on_response(int response) override {
    Guarded(Owner_.Browser_.Route(), [&] {
      // Escape and the window's close button come here too: cancelled.
      const bool login = response == Gtk::RESPONSE_OK;
      Answer(login);
      Owner_.Answered(*this, !login, Stop_.get_active());
    });
  }

 private:
  // The engine gave up the request (the user went elsewhere, the load failed).
  static void Cancelled(WebKitAuthenticationRequest*, gpointer self) noexcept {
    auto* prompt = static_cast<TPrompt*>(self);
    Guarded(prompt->Owner_.Browser_.Route(), [prompt] {
      prompt->Request_.Reset();
      prompt->Owner_.Closed(*prompt);
    });
  }

  TLoginPrompts& Owner_;
  TObjectRef<WebKitAuthenticationRequest> Request_;
  bool ForPage_ = true;
  TSignalConnection Cancelled_;
  Gtk::Label Host_, Realm_, Retry_, UserLabel_, PasswordLabel_;
  Gtk::Grid Grid_;
  Gtk::Entry User_, Password_;
  Gtk::CheckButton Stop_;
  TTypingGuard Guard_{*this};
};

TLoginPrompts::TLoginPrompts(TWebBrowser& browser) : Browser_(browser) {
  // The user's keys are watched before a prompt could come.
  TTypingGuard::Watch();
}

TLoginPrompts::~TLoginPrompts() {
  std::list<std::unique_ptr<TPrompt>> open;
  open.swap(Open_);
  for (auto& p : open) p->hide();
}

std::vector<Gtk::Dialog*> TLoginPrompts::Windows() const {
  std::vector<Gtk::Dialog*> windows;
  for (const auto& p : Open_) windows.push_back(p.get());
  return windows;
}

void TLoginPrompts::Ask(WebKitAuthenticationRequest* request) {
  const bool page = !webkit_authentication_request_is_for_proxy(request);
  if (page && Stopped_) {
    // Cancelled, not refused: the site's refusal would be one more page to
    // ask again from.
    webkit_authentication_request_cancel(request);
    return;
  }
  Open_.push_back(
      std::make_unique<TPrompt>(*this, request, page && Refused_ >= RefusalsBeforeStop));
}

void TLoginPrompts::Answered(TPrompt& prompt, bool refused, bool stop) {
  const bool page = prompt.ForPage();
  if (page && refused) ++Refused_;
  if (page && stop) Stopped_ = true;
  Closed(prompt);
}

void TLoginPrompts::CloseAll() {
  Refused_ = 0;
  Stopped_ = false;
  std::list<std::unique_ptr<TPrompt>> open;
  open.swap(Open_);
  for (auto& p : open) {
    p->Cancel();
    p->hide();
    Closing_.Add(std::move(p));
  }
}

void TLoginPrompts::Closed(TPrompt& prompt) {
  // Out of its own signal handler before it goes.
  prompt.hide();
  Closing_.Take(Open_, prompt);
}

}  // namespace yikes
