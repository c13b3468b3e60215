#pragma once
// A page's drop-down list (its <select> opened) as a list of the browser's
// own, in place of the engine's menu, which lays every option out at once:
// a list of any length opens at once, drawing only the rows on screen. It
// drops below the field, or above it when there is more room there, within
// the screen, and holds the pointer and the keyboard while open: the arrows,
// Page Up and Down, Home and End move, typed letters find a label, Enter or
// a click picks; Escape, a click elsewhere or the focus going away closes
// it as it was. Group labels head their options; neither they nor disabled
// options can be picked. The page ending its list, the user going elsewhere
// or another page coming closes it. The labels are the page's: a huge one
// shows cut.
//
// In:    the menus the browser hands on; the user's keys and clicks; the
//        page's close.
// State: the open menu and its rows; the popup, made at the first list and
//        kept hidden between lists.
// Out:   the pick to the menu, then its close; once.
#include <gtkmm.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <vector>

#include "browser/WebBrowser.h"
#include "core/OptionChoice.h"
#include "support/ErrorRoute.h"
#include "support/ObjectRef.h"
#include "support/SignalConnection.h"

namespace yikes {

class TOptionList {
 public:
  explicit TOptionList(TWebBrowser& browser) : Browser_(browser) {}
  // An open list closes unchanged.
  ~TOptionList();
  TOptionList(const TOptionList&) = delete;
  TOptionList& operator=(const TOptionList&) = delete;

  // Shows the menu's items below `field`, the field's place in the view; a
  // list open before closes unchanged.
  void Show(WebKitOptionMenu* menu, const GdkRectangle& field);
  // Closes the open list unchanged.
  void Close();
  // The open list's window and its rows, or null.
  Gtk::Window* Window() const { return Menu_ ? Popup_.get() : nullptr; }
  Gtk::TreeView* Rows() const { return Menu_ ? Tree_ : nullptr; }

 private:
  void Make();
  // Places the list at `field` on the screen, sized for its rows.
  void Place(const GdkRectangle& field);
  // The rows' part of the list's height.
  void SetContentHeight(int height);
  bool Grab();
  // Runs a handler of the popup's events: whether it took the event, or
  // `failed` when it threw.
  template <class F>
  bool Taken(F handler, bool failed = true) {
    bool taken = failed;
    Guarded(Browser_.Route(), [&] { taken = handler(); });
    return taken;
  }
  // The popup lost the focus or the grab.
  bool Away();
  bool Key(const GdkEventKey& event);
  bool Pressed(const GdkEventButton& event);
  bool Released(const GdkEventButton& event);
  bool Tooltip(int x, int y, bool keyboard, const Glib::RefPtr<Gtk::Tooltip>& tooltip);
  // The highlighted row, or -1.
  int Current() const;
  // Highlights row `index`, scrolled to it (to the middle when `middle`).
  void Highlight(int index, bool middle = false);
  // Gives the menu row `index`, then its close.
  void Pick(int index);
  // The page closed its menu.
  static void MenuClosed(WebKitOptionMenu*, gpointer self) noexcept;
  // Hides the popup and lets go of the rows.
  void Hide();
  static void CellData(GtkTreeViewColumn*, GtkCellRenderer* cell, GtkTreeModel* model,
                       GtkTreeIter* iter, gpointer self) noexcept;
  static gboolean Selectable(GtkTreeSelection*, GtkTreeModel*, GtkTreePath* path, gboolean,
                             gpointer self) noexcept;
  // The row at a path, or -1.
  int RowAt(GtkTreePath* path) const;

  TWebBrowser& Browser_;
  TObjectRef<WebKitOptionMenu> Menu_;
  TSignalConnection Closed_;
  std::vector<TOptionRow> Rows_;
  TTypeAhead Find_;
  // The field's place in the view.
  GdkRectangle Field_{};
  // How many rows Page Up and Down move.
  int PageRows_ = 1;
  std::unique_ptr<Gtk::Window> Popup_;
  Gtk::TreeView* Tree_ = nullptr;  // the popup's
  Gtk::ScrolledWindow* Scroll_ = nullptr;
  Gtk::TreeViewColumn* Column_ = nullptr;
  Gtk::CellRendererText* Cell_ = nullptr;
  GdkSeat* Grabbed_ = nullptr;
};

}  // namespace yikes
