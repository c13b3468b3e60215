/*
 * Asks the user whether the desktop's default program for a link's scheme may open it, and
 * launches that program on a yes. Ask keeps the program, address and site, and Show puts up the
 * dialog; its response goes to Answered, which takes the kept values, closes the dialog and
 * launches. A launch that fails shows a second dialog through the same Show, with no program kept,
 * so its answer ends there.
 */
#include "page/ProgramLinks.h"

#include <utility>

#include "core/AddressFixUp.h"
#include "core/GLibHolders.h"
#include "core/ProgramLinks.h"

namespace yikes {

TProgramLinks::TProgramLinks(TWebBrowser& browser) : Browser_(browser) {}

TProgramLinks::~TProgramLinks() { Close(); }

void TProgramLinks::Ask(const std::string& uri, const std::string& site) {
  // A new ask replaces a dialog still open, which launches nothing.
  Close();
  const std::string scheme = AddressScheme(uri);
  auto program = TObjectRef<GAppInfo>::Adopt(g_app_info_get_default_for_uri_scheme(scheme.c_str()));
  std::unique_ptr<Gtk::MessageDialog> dialog;
  if (!program) {
    dialog = std::make_unique<Gtk::MessageDialog>(NoProgramText(scheme), false, Gtk::MESSAGE_INFO,
                                                  Gtk::BUTTONS_NONE, false);
    dialog->add_button("OK", Gtk::RESPONSE_CLOSE);
    dialog->set_default_response(Gtk::RESPONSE_CLOSE);
  } else {
    dialog = std::make_unique<Gtk::MessageDialog>(
        HandOverQuestion(g_app_info_get_display_name(program.Get())), false, Gtk::MESSAGE_QUESTION,
        Gtk::BUTTONS_NONE, false);
    dialog->add_button("Отмена", Gtk::RESPONSE_CANCEL);
    dialog->add_button("Открыть", Gtk::RESPONSE_OK);
    dialog->set_default_response(Gtk::RESPONSE_OK);
  }
  // The address as given, plain text: a page wrote it.
  dialog->set_secondary_text(LinkShown(uri), false);
  // Kept only after the Close above, which would clear them; null when the scheme has no program.
  Program_ = std::move(program);
  Uri_ = uri;
  Site_ = site;
  Show(std::move(dialog), site);
}

void TProgramLinks::Show(std::unique_ptr<Gtk::MessageDialog> dialog, const std::string& site) {
  dialog->set_title(HandOverTitle(site));
  GtkWidget* top = gtk_widget_get_toplevel(Browser_.Widget());
  if (GTK_IS_WINDOW(top)) gtk_window_set_transient_for(GTK_WINDOW(dialog->gobj()), GTK_WINDOW(top));
  dialog->signal_response().connect(
      [this](int response) { Guarded(Browser_.Route(), [&] { Answered(response); }); });
  Open_ = std::move(dialog);
  Open_->show();
}

void TProgramLinks::Answered(int response) {
  // Moved out first: Close clears these members, and the launch needs them.
  const TObjectRef<GAppInfo> program = std::exchange(Program_, {});
  const std::string uri = std::exchange(Uri_, {});
  const std::string site = std::exchange(Site_, {});
  // Out of its own signal handler before it goes.
  Close();
  if (response != Gtk::RESPONSE_OK || !program) return;
  // The very program the question named, even if the desktop's choice has
  // changed since.
  auto context = TObjectRef<GdkAppLaunchContext>::Adopt(
      gdk_display_get_app_launch_context(gtk_widget_get_display(Browser_.Widget())));
  // A one-item list on the stack that borrows uri's characters, so neither is freed.
  GList uris{const_cast<char*>(uri.c_str()), nullptr, nullptr};
  TGError error;
  if (g_app_info_launch_uris(program.Get(), &uris, G_APP_LAUNCH_CONTEXT(context.Get()),
                             error.Out()))
    return;
  auto failed = std::make_unique<Gtk::MessageDialog>(
      ProgramFailedText(g_app_info_get_display_name(program.Get())), false, Gtk::MESSAGE_ERROR,
      Gtk::BUTTONS_NONE, false);
  failed->add_button("OK", Gtk::RESPONSE_CLOSE);
  failed->set_secondary_text(error.Message(), false);
  Show(std::move(failed), site);
}

void TProgramLinks::Close() {
  Program_.Reset();
  Uri_.clear();
  Site_.clear();
  if (!Open_) return;
  Open_->hide();
  // Hidden now but destroyed later, since Answered calls this from inside the dialog's response
  // signal.
  Closing_.Add(std::move(Open_));
}

}  // namespace yikes
