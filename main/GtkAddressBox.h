#pragma once
// The address box: a combo box with an editable line whose list mirrors the
// window's address list, with automatic completion on typed characters.
//
// Out: OnClick when the user picks another entry of the list or completion
//      selects another entry; OnKeyDown for Enter (13) and Escape (27) with
//      the shift state.
// The dropped list shows as many rows as it holds, at least one and at most
// MaxDroppedRows; a longer list scrolls.
#include <gtkmm.h>

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/AutoComplete.h"
#include "core/Views.h"
#include "support/NextFrame.h"
#include "support/ScopedConnection.h"
#include "support/SignalConnection.h"

namespace yikes {

inline constexpr int MaxDroppedRows = 8;

class GtkAddressBox : public IAddressBox {
 public:
  GtkAddressBox(Gtk::ComboBox& combo, Glib::RefPtr<Gtk::ListStore> model);
  ~GtkAddressBox() override;

  // The list the box mirrors: the window's address list.
  void SetList(const TAddressList* list) { List_ = list; }

  Gtk::ComboBox& Combo() { return Combo_; }
  Gtk::Entry& Entry() { return *Combo_.get_entry(); }
  // The entry the list has selected, or none.
  TAddressList::Handle Selected() const;

  std::string Text() const override;
  // Shown with the next frame: reports may come faster than frames.
  void SetText(const std::string& text) override;
  bool UserEditing() const override;
  void EndUserEdit() override { SetEdited(false); }
  void ListInsertedFirst(TAddressList::Handle entry) override;
  void ListMovedFirst(TAddressList::Handle entry) override;

  // The dropped list's window while it shows, or null.
  Gtk::Window* DroppedList() const;

  std::function<void()> OnClick;
  std::function<void(unsigned key, unsigned shift)> OnKeyDown;
  // The user's own text stands in the box (true), or the window's (false).
  std::function<void(bool edited)> OnEditing;

 private:
  bool KeyPress(GdkEventKey* event);
  void Changed();
  TComboState State() const;
  void Apply(const TComboState& state);
  void FitDroppedList();
  static void BeforePopup(GtkComboBox* combo, gpointer self) noexcept;
  static void KeepScrolling(GtkScrolledWindow* scrolled, GParamSpec*, gpointer self) noexcept;
  static void PopupShown(GtkComboBox* combo, GParamSpec*, gpointer self) noexcept;

  Gtk::ComboBox& Combo_;
  Glib::RefPtr<Gtk::ListStore> Model_;
  const TAddressList* List_ = nullptr;
  // The box's own edits raise no click.
  bool Quiet_ = false;
  // The user changed the text since the program last set it.
  void SetEdited(bool edited);
  bool Edited_ = false;
  // A text set and not yet shown.
  TNextFrame Frame_;
  // The dropped list scrolls: it holds more than MaxDroppedRows entries.
  bool Scroll_ = false;
  GtkScrolledWindow* Scrolled_ = nullptr;
  TSignalConnection BeforePopup_, KeepScrolling_, PoppedDown_;
  TScopedConnection KeyPressed_, ComboChanged_, TextChanged_;
  // List store rows persist across inserts and moves.
  std::unordered_map<TAddressList::Handle, GtkTreeIter> Rows_;
};

// The key code and shift bits that the window's handlers take for a GDK key.
unsigned KeyCode(guint keyval);
unsigned ShiftState(guint modifiers);

}  // namespace yikes
