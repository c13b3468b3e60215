#include "browser/LinkPreview.h"

#include <algorithm>
#include <utility>

#include "support/ErrorBox.h"

namespace yikes {

namespace {
// At most this share of the page's width: the rest of the bottom stays in view.
constexpr double WidthShare = 0.6;
}  // namespace

TLinkPreview::TLinkPreview(WebKitWebView* view, std::function<void(std::exception_ptr)> onError)
    : View_(view), OnError_(std::move(onError)) {
  Overlay_.add(*Glib::wrap(GTK_WIDGET(View_)));
  Label_.get_style_context()->add_class("link-preview");
  Label_.set_ellipsize(Pango::ELLIPSIZE_MIDDLE);
  Label_.set_single_line_mode(true);
  Label_.set_xalign(0);
  Label_.set_no_show_all();
  Overlay_.add_overlay(Label_);
  // The pointer goes through to the page, as if the read-out were not there.
  Overlay_.set_overlay_pass_through(Label_, true);
  Overlay_.signal_get_child_position().connect(
      [this](Gtk::Widget* child, Gdk::Rectangle& where) {
        bool placed = false;
        Guarded([&] { placed = Place(child, where); });
        return placed;
      },
      false);
  Overlay_.show();
  Ids_[0] = g_signal_connect(View_, "mouse-target-changed", G_CALLBACK(TargetChanged), this);
  Ids_[1] = g_signal_connect(View_, "leave-notify-event", G_CALLBACK(PointerLeft), this);
  Ids_[2] = g_signal_connect(View_, "load-changed", G_CALLBACK(LoadChanged), this);
}

TLinkPreview::~TLinkPreview() {
  for (gulong id : Ids_) g_signal_handler_disconnect(View_, id);
  Overlay_.remove();
}

void TLinkPreview::Fail() noexcept {
  try {
    if (OnError_) OnError_(std::current_exception());
  } catch (...) {
    ShowErrorBox(std::current_exception());
  }
}

bool TLinkPreview::Place(Gtk::Widget* child, Gdk::Rectangle& where) {
  if (child != &Label_) return false;
  int minWidth = 0, width = 0, minHeight = 0, height = 0;
  Label_.get_preferred_width(minWidth, width);
  Label_.get_preferred_height(minHeight, height);
  const int room = Overlay_.get_allocated_width();
  // Long addresses are cut in the middle, never wider than their share.
  width = std::max(minWidth, std::min(width, static_cast<int>(room * WidthShare)));
  where = Gdk::Rectangle(0, Overlay_.get_allocated_height() - height, width, height);
  return true;
}

void TLinkPreview::TargetChanged(WebKitWebView*, WebKitHitTestResult* hit, guint,
                                 gpointer self) noexcept {
  auto* preview = static_cast<TLinkPreview*>(self);
  try {
    const char* uri = webkit_hit_test_result_context_is_link(hit)
                          ? webkit_hit_test_result_get_link_uri(hit)
                          : nullptr;
    if (uri != nullptr && *uri != '\0') {
      preview->Label_.set_text(uri);
      preview->Label_.show();
    } else {
      preview->Label_.hide();
    }
  } catch (...) {
    preview->Fail();
  }
}

gboolean TLinkPreview::PointerLeft(GtkWidget*, GdkEventCrossing*, gpointer self) noexcept {
  auto* preview = static_cast<TLinkPreview*>(self);
  try {
    // Off the page, over no link of it.
    preview->Label_.hide();
  } catch (...) {
    preview->Fail();
  }
  return FALSE;
}

void TLinkPreview::LoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) noexcept {
  auto* preview = static_cast<TLinkPreview*>(self);
  try {
    // The link was of the page that went.
    if (event == WEBKIT_LOAD_COMMITTED) preview->Label_.hide();
  } catch (...) {
    preview->Fail();
  }
}

}  // namespace yikes
