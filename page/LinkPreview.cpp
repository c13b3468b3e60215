#include "page/LinkPreview.h"

#include <algorithm>
#include <utility>

namespace yikes {

namespace {
// At most this share of the page's width: the rest of the bottom stays in view.
constexpr double WidthShare = 0.6;
}  // namespace

TLinkPreview::TLinkPreview(WebKitWebView* view, TErrorRoute onError)
    : OnError_(std::move(onError)) {
  Overlay_.add(*Glib::wrap(GTK_WIDGET(view)));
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
        Guarded(OnError_, [&] { placed = Place(child, where); });
        return placed;
      },
      false);
  Overlay_.show();
}

TLinkPreview::~TLinkPreview() { Overlay_.remove(); }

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

void TLinkPreview::Show(const std::string& uri) {
  if (uri.empty()) {
    Label_.hide();
    return;
  }
  Label_.set_text(uri);
  Label_.show();
}

}  // namespace yikes
