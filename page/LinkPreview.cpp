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
  // Cut at the end, the site being first: never the site's name.
  Label_.set_ellipsize(Pango::ELLIPSIZE_END);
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
  // Long addresses are cut, never wider than their share, but for the site
  // and the ellipsis after it, which always show while the page has room.
  width = std::max(minWidth, std::min(width, static_cast<int>(room * WidthShare)));
  if (!Site_.empty()) {
    const Glib::RefPtr<Gtk::StyleContext> style = Label_.get_style_context();
    const Gtk::Border padding = style->get_padding(Label_.get_state_flags());
    const Gtk::Border border = style->get_border(Label_.get_state_flags());
    int siteWidth = 0, siteHeight = 0;
    Label_.create_pango_layout(Site_ + "…")->get_pixel_size(siteWidth, siteHeight);
    siteWidth += padding.get_left() + padding.get_right() + border.get_left() + border.get_right();
    width = std::min(std::max(width, siteWidth), std::max(room, minWidth));
  }
  where = Gdk::Rectangle(0, Overlay_.get_allocated_height() - height, width, height);
  return true;
}

void TLinkPreview::Show(const THoveredLink& link) {
  Site_ = link.Site;
  if (link.Site.empty() && link.Rest.empty()) {
    Label_.hide();
    return;
  }
  Label_.set_text(link.Site + link.Rest);
  Label_.show();
}

}  // namespace yikes
