/*
 * Derives the sign from three pieces of state (the page's security, whether the user is editing,
 * whether the user is leaving) and redraws it whole when they change. Draw keeps the icon, the
 * popover's text and the accessible description in step, and Shown is the test that both Draw and
 * Clicked go by. A load that ends without a new page clears the leaving state through SetProgress.
 */
#include "page/AddressSign.h"

#include <algorithm>
#include <utility>

#include "support/Accessible.h"

namespace yikes {

namespace {

// Null stands for no sign; Shown and Draw both rely on that.
const char* IconOf(TPageSecurity security) {
  switch (security) {
    case TPageSecurity::Secure:
      return "channel-secure-symbolic";
    case TPageSecurity::Plain:
      return "channel-insecure-symbolic";
    case TPageSecurity::PassedByHand:
      return "dialog-warning-symbolic";
    case TPageSecurity::None:
      break;
  }
  return nullptr;
}

}  // namespace

TAddressSign::TAddressSign(Gtk::Entry& line, std::string name, TErrorRoute onError)
    : Line_(line), Name_(std::move(name)), OnError_(std::move(onError)), Words_(line) {
  WordsText_.set_line_wrap(true);
  WordsText_.set_max_width_chars(40);
  WordsText_.set_margin_start(6);
  WordsText_.set_margin_end(6);
  WordsText_.set_margin_top(6);
  WordsText_.set_margin_bottom(6);
  WordsText_.show();
  Words_.add(WordsText_);
  Words_.set_position(Gtk::POS_BOTTOM);
  IconPressed_ = Line_.signal_icon_press().connect(
      [this](Gtk::EntryIconPosition where, const GdkEventButton*) {
        if (where == Gtk::ENTRY_ICON_SECONDARY) Guarded(OnError_, [this] { Clicked(); });
      });
  NameForScreenReader(Line_, Name_);
  Draw();
}

TAddressSign::~TAddressSign() {
  // The entry outlives this object, so the handler that captures it, the icon and the progress
  // must not stay behind.
  IconPressed_.Disconnect();
  Line_.unset_icon(Gtk::ENTRY_ICON_SECONDARY);
  Line_.set_progress_fraction(0);
}

void TAddressSign::Committed(TPageSecurity security) {
  Security_ = security;
  Leaving_ = false;
  Draw();
}

void TAddressSign::UserLeaves() {
  Leaving_ = true;
  Draw();
}

void TAddressSign::SetEditing(bool editing) {
  if (editing == Editing_) return;
  Editing_ = editing;
  Draw();
}

bool TAddressSign::Shown() const { return !Editing_ && !Leaving_ && IconOf(Security_) != nullptr; }

// While loading, a fraction of 0.01 is drawn as 0.05; once loading is false the line is cleared
// whatever the fraction says.
void TAddressSign::SetProgress(double fraction, bool loading) {
  // A sliver at the start already says that something comes.
  Line_.set_progress_fraction(loading ? std::max(fraction, 0.05) : 0.0);
  // Stopped or failed short of a page: the one on screen stays, with its sign.
  if (!loading && Leaving_) {
    Leaving_ = false;
    Draw();
  }
}

void TAddressSign::Draw() {
  const char* icon = Shown() ? IconOf(Security_) : nullptr;
  if (icon != nullptr)
    Line_.set_icon_from_icon_name(icon, Gtk::ENTRY_ICON_SECONDARY);
  else
    Line_.unset_icon(Gtk::ENTRY_ICON_SECONDARY);
  // Empty without an icon, so the entry's description is cleared along with the sign and a screen
  // reader does not go on reading the last page's words.
  const std::string words = icon != nullptr ? SecurityText(Security_) : "";
  WordsText_.set_text(words);
  if (icon == nullptr) Words_.hide();
  // A screen reader reads the words with the line.
  AtkObject* accessible = gtk_widget_get_accessible(GTK_WIDGET(Line_.gobj()));
  atk_object_set_description(accessible, words.c_str());
}

void TAddressSign::Clicked() {
  if (!Shown()) return;
  // Asked for at each click, since the icon moves when the entry changes its width.
  Gdk::Rectangle area = Line_.get_icon_area(Gtk::ENTRY_ICON_SECONDARY);
  Words_.set_pointing_to(area);
  Words_.popup();
}

}  // namespace yikes
