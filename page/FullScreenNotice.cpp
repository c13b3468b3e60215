#include "page/FullScreenNotice.h"

#include <utility>

#include "core/FullScreenNotice.h"

namespace yikes {

namespace {
// Long enough to read twice, short enough not to sit on the picture.
constexpr guint ShownMs = 4000;
}  // namespace

TFullScreenNotice::TFullScreenNotice(Gtk::Overlay& overlay, TErrorRoute onError)
    : Overlay_(overlay), OnError_(std::move(onError)) {
  Label_.get_style_context()->add_class("full-screen-notice");
  Label_.set_halign(Gtk::ALIGN_CENTER);
  Label_.set_valign(Gtk::ALIGN_START);
  Label_.set_can_focus(false);
  Label_.set_no_show_all();
  Overlay_.add_overlay(Label_);
  // Clicks go through to the page, as if the notice were not there.
  Overlay_.set_overlay_pass_through(Label_, true);
  // One row of pixels along the top: an input-only window, so nothing of it
  // shows over the page.
  Edge_.set_visible_window(false);
  Edge_.set_halign(Gtk::ALIGN_FILL);
  Edge_.set_valign(Gtk::ALIGN_START);
  Edge_.set_size_request(-1, 1);
  Edge_.add_events(Gdk::ENTER_NOTIFY_MASK);
  Edge_.set_no_show_all();
  Edge_.signal_enter_notify_event().connect([this](GdkEventCrossing*) {
    Guarded(OnError_, [this] { Show(FullScreenText_); });
    return false;
  });
  Overlay_.add_overlay(Edge_);
}

TFullScreenNotice::~TFullScreenNotice() {
  // Overlay children: the bin's own remove() would take the page.
  Overlay_.Gtk::Container::remove(Edge_);
  Overlay_.Gtk::Container::remove(Label_);
}

void TFullScreenNotice::Start(const std::string& address) {
  FullScreenText_ = FullScreenNotice(address);
  Edge_.show();
  Show(FullScreenText_);
}

void TFullScreenNotice::Stop() {
  Timer_.Remove();
  Label_.hide();
  Edge_.hide();
  PointerShown_ = false;
}

void TFullScreenNotice::PointerLocked(const std::string& address) {
  Show(PointerLockNotice(address));
  PointerShown_ = true;
}

void TFullScreenNotice::PointerReleased() {
  if (!std::exchange(PointerShown_, false)) return;
  Timer_.Remove();
  Label_.hide();
}

void TFullScreenNotice::Show(const std::string& text) {
  PointerShown_ = false;
  Label_.set_text(text);
  Label_.show();
  Timer_.Timeout(ShownMs, Expired, this);
}

gboolean TFullScreenNotice::Expired(gpointer self) {
  auto* notice = static_cast<TFullScreenNotice*>(self);
  notice->Timer_.Ended();
  notice->Label_.hide();
  return G_SOURCE_REMOVE;
}

}  // namespace yikes
