#include "main/GtkAddressBox.h"

#include <algorithm>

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
    case GDK_KEY_Escape:
      return VK_ESCAPE;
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
    : Combo_(combo), Model_(std::move(model)), Frame_(Entry(), [this](const std::string& text) {
        QuietScope quiet(Quiet_);
        Gtk::Entry& entry = Entry();
        // Ctrl+L's whole selection stays whole when the page's address
        // comes after it.
        int start = 0, end = 0;
        const bool whole = entry.has_focus() && entry.get_selection_bounds(start, end) &&
                           start == 0 && end == entry.get_text_length();
        entry.set_text(text);
        if (whole) entry.select_region(0, -1);
      }) {
  Gtk::Entry& entry = Entry();
  Pango::AttrList attributes;
  auto underline = Pango::Attribute::create_attr_underline(Pango::UNDERLINE_SINGLE);
  attributes.insert(underline);
  entry.set_attributes(attributes);
  // The combo box is the window description's: it outlives the box.
  KeyPressed_ =
      entry.signal_key_press_event().connect([this](GdkEventKey* e) { return KeyPress(e); }, false);
  ComboChanged_ = Combo_.signal_changed().connect([this] { Changed(); });
  TextChanged_ = entry.signal_changed().connect([this] {
    if (Quiet_) return;
    // The user's change wins over a text still waiting for its frame.
    SetEdited(true);
    Frame_.Drop();
  });
  // Before the combo box's own handler places the list.
  BeforePopup_ = TSignalConnection(Combo_.gobj(), "popup", G_CALLBACK(BeforePopup), this);
  PoppedDown_ =
      TSignalConnection(Combo_.gobj(), "notify::popup-shown", G_CALLBACK(PopupShown), this);
}

void GtkAddressBox::PopupShown(GtkComboBox* combo, GParamSpec*, gpointer) noexcept {
  gboolean shown = FALSE;
  g_object_get(combo, "popup-shown", &shown, nullptr);
  if (shown) return;
  // The list's window has gone from over the page. The web view, asked to
  // draw just the part it uncovered, draws only what its page changed
  // since, and the window's face would stay there until the next load; a
  // draw of the whole window draws the whole view.
  gtk_widget_queue_draw(gtk_widget_get_toplevel(GTK_WIDGET(combo)));
}

namespace {
// The list in the dropped window: the combo box keeps it to itself, but
// hands out its accessible.
GtkTreeView* DroppedTree(GtkComboBox* combo) {
  AtkObject* accessible = gtk_combo_box_get_popup_accessible(combo);
  if (accessible == nullptr || !GTK_IS_ACCESSIBLE(accessible)) return nullptr;
  GtkWidget* tree = gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible));
  return GTK_IS_TREE_VIEW(tree) ? GTK_TREE_VIEW(tree) : nullptr;
}

// The height of one row of the list; every row has the box's font.
int RowPitch(GtkTreeView* tree, int count) {
  if (count <= 0) return 0;
  int height = 0;
  gtk_widget_get_preferred_height(GTK_WIDGET(tree), &height, nullptr);
  if (height > 0) return height / count;
  // Not measured yet (never shown): the first row's cells and the gap below.
  GtkTreeViewColumn* column = gtk_tree_view_get_column(tree, 0);
  GtkTreeModel* model = gtk_tree_view_get_model(tree);
  GtkTreeIter first;
  if (column == nullptr || model == nullptr || !gtk_tree_model_get_iter_first(model, &first))
    return 0;
  gtk_tree_view_column_cell_set_cell_data(column, model, &first, FALSE, FALSE);
  int separator = 0;
  gtk_tree_view_column_cell_get_size(column, nullptr, nullptr, nullptr, nullptr, &height);
  gtk_widget_style_get(GTK_WIDGET(tree), "vertical-separator", &separator, nullptr);
  return height + separator;
}
}  // namespace

void GtkAddressBox::BeforePopup(GtkComboBox*, gpointer self) noexcept {
  auto* box = static_cast<GtkAddressBox*>(self);
  Guarded([box] { box->FitDroppedList(); });
}

Gtk::Window* GtkAddressBox::DroppedList() const {
  GtkTreeView* tree = DroppedTree(const_cast<GtkComboBox*>(Combo_.gobj()));
  if (tree == nullptr) return nullptr;
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(tree));
  if (!GTK_IS_WINDOW(top) || !gtk_widget_get_visible(top)) return nullptr;
  return Glib::wrap(GTK_WINDOW(top));
}

void GtkAddressBox::FitDroppedList() {
  // The combo box sizes its list to every entry it holds, up to the screen,
  // from the least height of the list's scrolled window, with scrolling off.
  // A longer list than MaxDroppedRows keeps scrolling on and asks for that
  // many rows at least, so the combo box places and sizes it by that.
  GtkTreeView* tree = DroppedTree(Combo_.gobj());
  if (tree == nullptr) return;
  GtkWidget* parent = gtk_widget_get_parent(GTK_WIDGET(tree));
  if (!GTK_IS_SCROLLED_WINDOW(parent)) return;
  GtkScrolledWindow* scrolled = GTK_SCROLLED_WINDOW(parent);
  if (Scrolled_ != scrolled) {
    Scrolled_ = scrolled;
    KeepScrolling_ =
        TSignalConnection(scrolled, "notify::vscrollbar-policy", G_CALLBACK(KeepScrolling), this);
  }
  const int count = gtk_tree_model_iter_n_children(GTK_TREE_MODEL(Model_->gobj()), nullptr);
  const int pitch = RowPitch(tree, count);
  Scroll_ = count > MaxDroppedRows && pitch > 0;
  gtk_scrolled_window_set_min_content_height(scrolled, Scroll_ ? MaxDroppedRows * pitch : -1);
  if (Scroll_) gtk_scrolled_window_set_policy(scrolled, GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
}

void GtkAddressBox::KeepScrolling(GtkScrolledWindow* scrolled, GParamSpec*,
                                  gpointer self) noexcept {
  auto* box = static_cast<GtkAddressBox*>(self);
  if (!box->Scroll_) return;
  GtkPolicyType horizontal = GTK_POLICY_NEVER, vertical = GTK_POLICY_NEVER;
  gtk_scrolled_window_get_policy(scrolled, &horizontal, &vertical);
  // Setting the same value again notifies nothing: no loop.
  if (vertical != GTK_POLICY_AUTOMATIC)
    gtk_scrolled_window_set_policy(scrolled, horizontal, GTK_POLICY_AUTOMATIC);
}

std::string GtkAddressBox::Text() const {
  return Frame_.Pending() ? *Frame_.Pending() : std::string(Combo_.get_entry()->get_text());
}

void GtkAddressBox::SetText(const std::string& text) {
  SetEdited(false);
  Frame_.Set(text);
}

void GtkAddressBox::SetEdited(bool edited) {
  if (edited == Edited_) return;
  Edited_ = edited;
  if (OnEditing) OnEditing(edited);
}

bool GtkAddressBox::UserEditing() const { return Edited_ && Combo_.get_entry()->is_focus(); }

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

GtkAddressBox::~GtkAddressBox() = default;

void GtkAddressBox::Changed() {
  if (Quiet_ || Selected() == nullptr) return;
  Frame_.Drop();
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
    // Keys act on the text as shown.
    Frame_.Flush();
    const guint keyval = event->keyval;
    if (KeyCode(keyval) == VK_RETURN || KeyCode(keyval) == VK_ESCAPE) {
      if (OnKeyDown) OnKeyDown(KeyCode(keyval), ShiftState(event->state));
      return;
    }
    if (keyval == GDK_KEY_BackSpace) {
      Apply(AutoCompleteBackspace(State()));
      SetEdited(true);
      handled = true;
      return;
    }
    if (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) return;
    const gunichar c = gdk_keyval_to_unicode(keyval);
    if (c == 0 || g_unichar_iscntrl(c) || List_ == nullptr) return;
    const TCompletion completion = AutoComplete(*List_, State(), c);
    if (!completion.Handled) return;  // typed normally
    Apply(completion.State);
    SetEdited(true);
    handled = true;
    if (completion.RaiseClick && OnClick) {
      OnClick();
      // The completed entry opens, but the user is still typing: the
      // reports of that navigation must not write over the next keys.
      SetEdited(true);
    }
  });
  return handled;
}

}  // namespace yikes
