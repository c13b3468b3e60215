#include "main/GtkAddressBox.h"

#include "core/Constants.h"
#include "support/ErrorBox.h"

namespace yikes {

namespace {
enum Column { TextColumn = 0, EntryColumn = 1 };

struct QuietScope {
  bool& Flag;
  bool Old;
  explicit QuietScope(bool& flag) : Flag(flag), Old(flag) { Flag = true; }
  ~QuietScope() { Flag = Old; }
};
}  // namespace

unsigned KeyCode(guint keyval) {
  switch (keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
      return VK_RETURN;
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left:
      return VK_LEFT;
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right:
      return VK_RIGHT;
    default:
      return 0;
  }
}

unsigned ShiftState(guint modifiers) {
  unsigned shift = 0;
  if (modifiers & GDK_SHIFT_MASK) shift |= ssShift;
  if (modifiers & GDK_MOD1_MASK) shift |= ssAlt;
  if (modifiers & GDK_CONTROL_MASK) shift |= ssCtrl;
  return shift;
}

GtkAddressBox::GtkAddressBox(Gtk::ComboBox& combo, Glib::RefPtr<Gtk::ListStore> model)
    : Combo_(combo), Model_(std::move(model)) {
  Gtk::Entry& entry = Entry();
  Pango::AttrList attributes;
  auto underline = Pango::Attribute::create_attr_underline(Pango::UNDERLINE_SINGLE);
  attributes.insert(underline);
  entry.set_attributes(attributes);
  entry.signal_key_press_event().connect([this](GdkEventKey* e) { return KeyPress(e); }, false);
  Combo_.signal_changed().connect([this] { Changed(); });
}

std::string GtkAddressBox::Text() const { return Combo_.get_entry()->get_text(); }

void GtkAddressBox::SetText(const std::string& text) {
  QuietScope quiet(Quiet_);
  Entry().set_text(text);
}

void GtkAddressBox::ListInsertedFirst(TAddressList::Handle entry) {
  GtkTreeIter iter;
  gtk_list_store_insert_with_values(Model_->gobj(), &iter, 0, TextColumn, entry->Text.c_str(),
                                    EntryColumn, entry, -1);
  Rows_[entry] = iter;
}

void GtkAddressBox::ListMovedFirst(TAddressList::Handle entry) {
  auto row = Rows_.find(entry);
  if (row == Rows_.end()) return;
  QuietScope quiet(Quiet_);
  gtk_list_store_move_after(Model_->gobj(), &row->second, nullptr);
}

TAddressList::Handle GtkAddressBox::Selected() const {
  GtkTreeIter iter;
  if (!gtk_combo_box_get_active_iter(const_cast<GtkComboBox*>(Combo_.gobj()), &iter))
    return nullptr;
  gpointer entry = nullptr;
  gtk_tree_model_get(GTK_TREE_MODEL(Model_->gobj()), &iter, EntryColumn, &entry, -1);
  return static_cast<TAddressList::Handle>(entry);
}

void GtkAddressBox::Changed() {
  if (Quiet_ || Selected() == nullptr) return;
  // The combo box has put the picked entry's text into the line already.
  Guarded([this] {
    if (OnClick) OnClick();
  });
}

TComboState GtkAddressBox::State() const {
  const Gtk::Entry& entry = *Combo_.get_entry();
  TComboState state;
  state.Text = entry.get_text();
  int start = 0, end = 0;
  if (const_cast<Gtk::Entry&>(entry).get_selection_bounds(start, end) && start != end) {
    state.SelStart = std::min(start, end);
    state.SelLength = std::abs(end - start);
  } else {
    state.SelStart = entry.get_position();
  }
  state.Selected = Selected();
  return state;
}

void GtkAddressBox::Apply(const TComboState& state) {
  QuietScope quiet(Quiet_);
  if (state.Selected) {
    auto row = Rows_.find(state.Selected);
    if (row != Rows_.end()) gtk_combo_box_set_active_iter(Combo_.gobj(), &row->second);
  } else {
    Combo_.set_active(-1);
  }
  Gtk::Entry& entry = Entry();
  entry.set_text(state.Text);
  if (state.SelLength > 0)
    entry.select_region(state.SelStart, state.SelStart + state.SelLength);
  else
    entry.set_position(state.SelStart);
}

bool GtkAddressBox::KeyPress(GdkEventKey* event) {
  bool handled = false;
  Guarded([&] {
    const guint keyval = event->keyval;
    if (KeyCode(keyval) == VK_RETURN) {
      if (OnKeyDown) OnKeyDown(VK_RETURN, ShiftState(event->state));
      return;
    }
    if (keyval == GDK_KEY_BackSpace) {
      Apply(AutoCompleteBackspace(State()));
      handled = true;
      return;
    }
    if (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) return;
    const gunichar c = gdk_keyval_to_unicode(keyval);
    if (c == 0 || g_unichar_iscntrl(c) || List_ == nullptr) return;
    const TCompletion completion = AutoComplete(*List_, State(), c);
    if (!completion.Handled) return;  // typed normally
    Apply(completion.State);
    handled = true;
    if (completion.RaiseClick && OnClick) OnClick();
  });
  return handled;
}

}  // namespace yikes
