#include "page/FindBar.h"

#include <utility>

#include "support/Accessible.h"

namespace yikes {

namespace {
constexpr guint32 FindOptions =
    WEBKIT_FIND_OPTIONS_CASE_INSENSITIVE | WEBKIT_FIND_OPTIONS_WRAP_AROUND;
}  // namespace

TFindBar::TFindBar(WebKitWebView* view, TErrorRoute onError)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 4),
      View_(view),
      Finder_(webkit_web_view_get_find_controller(view)),
      OnError_(std::move(onError)) {
  get_style_context()->add_class("find-bar");
  set_border_width(2);
  Entry_.set_width_chars(24);
  Entry_.set_placeholder_text("Найти на странице");
  NameForScreenReader(Entry_, "Найти на странице");
  // A click on a button leaves the focus in the text, ready for Enter.
  for (Gtk::Button* button : {&Next_, &Previous_, &Close_}) button->set_focus_on_click(false);
  Close_.set_label("×");
  Close_.set_relief(Gtk::RELIEF_NONE);
  Count_.set_xalign(0);
  pack_start(Entry_, Gtk::PACK_SHRINK);
  pack_start(Next_, Gtk::PACK_SHRINK);
  pack_start(Previous_, Gtk::PACK_SHRINK);
  pack_start(Count_, Gtk::PACK_EXPAND_WIDGET);
  pack_end(Close_, Gtk::PACK_SHRINK);
  show_all_children();
  set_no_show_all();

  Entry_.signal_changed().connect([this] { Guarded(OnError_, [this] { Search(); }); });
  Entry_.signal_key_press_event().connect([this](GdkEventKey* e) { return EntryKey(e); }, false);
  Next_.signal_clicked().connect([this] { Guarded(OnError_, [this] { Next(); }); });
  Previous_.signal_clicked().connect([this] { Guarded(OnError_, [this] { Previous(); }); });
  Close_.signal_clicked().connect([this] { Guarded(OnError_, [this] { Close(); }); });
  // Escape on a button too.
  signal_key_press_event().connect([this](GdkEventKey* e) {
    if (e->keyval != GDK_KEY_Escape) return false;
    Guarded(OnError_, [this] { Close(); });
    return true;
  });
}

void TFindBar::Open() {
  show();
  Entry_.grab_focus();
  Entry_.select_region(0, -1);
  // The highlight went with the last close.
  if (Entry_.get_text_length() > 0) Search();
}

void TFindBar::Close() {
  if (!get_visible()) return;
  hide();
  webkit_find_controller_search_finish(Finder_);
  Matches_.Clear();
  ShowCount();
  gtk_widget_grab_focus(GTK_WIDGET(View_));
}

void TFindBar::Search() {
  // Only what is in view is searched for.
  if (!get_visible()) return;
  const Glib::ustring text = Entry_.get_text();
  if (text.empty()) {
    webkit_find_controller_search_finish(Finder_);
    Matches_.Clear();
  } else {
    // The count starts at the first match, so must the engine, which goes on
    // from the page's selection (past it when it is the text): the selection
    // goes first. In a script world of the browser's own, out of the page's
    // reach.
    webkit_web_view_evaluate_javascript(View_, "getSelection().removeAllRanges()", -1, "yikes-find",
                                        nullptr, nullptr, nullptr, nullptr);
    Matches_.Start();
    webkit_find_controller_search(Finder_, text.c_str(), FindOptions, TMatchCount::Limit);
    webkit_find_controller_count_matches(Finder_, text.c_str(), FindOptions, TMatchCount::Limit);
  }
  ShowCount();
}

void TFindBar::Next() {
  if (Entry_.get_text_length() == 0) return;
  Matches_.Next();
  webkit_find_controller_search_next(Finder_);
  ShowCount();
}

void TFindBar::Previous() {
  if (Entry_.get_text_length() == 0) return;
  Matches_.Previous();
  webkit_find_controller_search_previous(Finder_);
  ShowCount();
}

void TFindBar::ShowCount() { Count_.set_text(Matches_.Text()); }

bool TFindBar::EntryKey(GdkEventKey* event) {
  const guint mods = event->state & gtk_accelerator_get_default_mod_mask();
  bool handled = false;
  Guarded(OnError_, [&] {
    switch (event->keyval) {
      case GDK_KEY_Return:
      case GDK_KEY_KP_Enter:
      case GDK_KEY_ISO_Enter:
        if (mods == 0)
          Next();
        else if (mods == GDK_SHIFT_MASK)
          Previous();
        else
          return;
        handled = true;
        break;
      case GDK_KEY_Escape:
        Close();
        handled = true;
        break;
      default:
        break;
    }
  });
  return handled;
}

// The place is counted from the moves, the total comes with the count: a
// match found tells nothing more.
void TFindBar::NotFound() {
  Matches_.NotFound();
  ShowCount();
}

void TFindBar::Counted(unsigned count) {
  Matches_.Counted(count);
  ShowCount();
}

void TFindBar::PageCommitted() {
  // Another document: the count was of the last one.
  Matches_.Clear();
  ShowCount();
}

}  // namespace yikes
