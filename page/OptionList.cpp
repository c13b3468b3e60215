/*
 * Shows an engine option menu as a popup tree view whose model stores nothing but a row count;
 * what a row looks like is read from a vector of rows through a cell callback. Opening closes the
 * earlier list, fills the rows, builds the popup if need be, sets the model, places the popup and
 * takes the input grab last, which also makes it visible. Keys and clicks then either move the
 * tree's selection, pick a row or close the list. One index stands for the same option in the
 * menu, the rows, the model and the tree paths, so their order must never differ.
 */
#include "page/OptionList.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <utility>

#include "support/Accessible.h"
#include "support/ErrorRoute.h"
#include "support/ScreenFit.h"

namespace yikes {

namespace {

// Rows shown at most; the rest scroll.
constexpr int MaxRowsShown = 20;
// Room beside a label; beside an option of a group, more.
constexpr int RowPad = 4, GroupPad = 16;
// The list is as wide as the widest of this many of the longest labels:
// never all of them measured.
constexpr size_t MeasuredLabels = 20;

// Given as the popup's title and as the accessible name of both the popup and the tree.
const char* const ListName = "Варианты выбора";

// A list of so many rows that hold nothing, made and walked without a thing
// made for each row: what a row shows is its owner's (CellData).
struct TBlankRows {
  // GObject casts between an object and its parent type by address, so the parent must be the
  // first member.
  GObject Parent;
  // Set once, before a view sees the model. No row signals are ever sent, so a view would not
  // notice a later change.
  gint Count;
};
struct TBlankRowsClass {
  GObjectClass Parent;
};

void blank_rows_model_init(GtkTreeModelIface* model);
// Defines blank_rows_get_type, which registers the type on its first call, and hooks in the
// function that fills the tree model interface.
G_DEFINE_TYPE_WITH_CODE(TBlankRows, blank_rows, G_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(GTK_TYPE_TREE_MODEL, blank_rows_model_init))

void blank_rows_init(TBlankRows*) {}
// GObject hands out zeroed instances, so a new model has no rows until its count is set.
void blank_rows_class_init(TBlankRowsClass*) {}

// A stamp of the model's own: iterators are indices, valid while it lives.
constexpr gint BlankStamp = 0x0b1a4c;

gint CountOf(GtkTreeModel* model) {
  return G_TYPE_CHECK_INSTANCE_CAST(model, blank_rows_get_type(), TBlankRows)->Count;
}

// Points `iter` at row `index`, or marks it invalid with a zero stamp; the result is what the
// interface functions below report. With 3 rows, index 2 is valid, while 3 and -1 end a walk
// forwards or backwards.
gboolean SetIter(GtkTreeModel* model, GtkTreeIter* iter, gint index) {
  const bool valid = index >= 0 && index < CountOf(model);
  iter->stamp = valid ? BlankStamp : 0;
  // The index itself is packed into the pointer, so an iterator owns nothing and can be copied
  // freely.
  iter->user_data = GINT_TO_POINTER(valid ? index : 0);
  return valid;
}

// A model of `count` blank rows.
TObjectRef<GtkTreeModel> BlankRows(gint count) {
  auto rows =
      TObjectRef<GtkTreeModel>::Adopt(GTK_TREE_MODEL(g_object_new(blank_rows_get_type(), nullptr)));
  G_TYPE_CHECK_INSTANCE_CAST(rows.Get(), blank_rows_get_type(), TBlankRows)->Count = count;
  return rows;
}

gint IndexOf(GtkTreeIter* iter) { return GPOINTER_TO_INT(iter->user_data); }

// Fills the interface for a flat list: rows exist only at the top level, so a question about the
// children of a row is answered with none.
void blank_rows_model_init(GtkTreeModelIface* model) {
  // The iterators persist because each is a plain index and the count does not change while the
  // model is shown.
  model->get_flags = [](GtkTreeModel*) {
    return GtkTreeModelFlags(GTK_TREE_MODEL_LIST_ONLY | GTK_TREE_MODEL_ITERS_PERSIST);
  };
  // The one column is there for form; the renderer is filled by CellData, not from a model value.
  model->get_n_columns = [](GtkTreeModel*) { return 1; };
  model->get_column_type = [](GtkTreeModel*, gint) { return G_TYPE_BOOLEAN; };
  model->get_iter = [](GtkTreeModel* self, GtkTreeIter* iter, GtkTreePath* path) -> gboolean {
    return gtk_tree_path_get_depth(path) == 1 &&
           SetIter(self, iter, gtk_tree_path_get_indices(path)[0]);
  };
  // The path is newly made and belongs to the caller, which is why Current and CellData free it.
  model->get_path = [](GtkTreeModel*, GtkTreeIter* iter) {
    return gtk_tree_path_new_from_indices(IndexOf(iter), -1);
  };
  // The caller passes an unset value, which has to be given the column's type; it is left at
  // FALSE.
  model->get_value = [](GtkTreeModel*, GtkTreeIter*, gint, GValue* value) {
    g_value_init(value, G_TYPE_BOOLEAN);
  };
  model->iter_next = [](GtkTreeModel* self, GtkTreeIter* iter) {
    return SetIter(self, iter, IndexOf(iter) + 1);
  };
  model->iter_previous = [](GtkTreeModel* self, GtkTreeIter* iter) {
    return SetIter(self, iter, IndexOf(iter) - 1);
  };
  // A null parent means the top level. An empty model fails here too, as index 0 is not below a
  // count of 0.
  model->iter_children = [](GtkTreeModel* self, GtkTreeIter* iter,
                            GtkTreeIter* parent) -> gboolean {
    return parent == nullptr && SetIter(self, iter, 0);
  };
  model->iter_has_child = [](GtkTreeModel*, GtkTreeIter*) { return gboolean(FALSE); };
  model->iter_n_children = [](GtkTreeModel* self, GtkTreeIter* iter) {
    return iter == nullptr ? CountOf(self) : 0;
  };
  model->iter_nth_child = [](GtkTreeModel* self, GtkTreeIter* iter, GtkTreeIter* parent,
                             gint n) -> gboolean {
    return parent == nullptr && SetIter(self, iter, n);
  };
  model->iter_parent = [](GtkTreeModel*, GtkTreeIter*, GtkTreeIter*) { return gboolean(FALSE); };
}

}  // namespace

// An open menu is told of its close and the grab is given up while the popup and the other members
// still exist.
TOptionList::~TOptionList() { Close(); }

// Builds the popup once; later calls return at once, so no handler is connected twice. The managed
// widgets belong to their containers, and the raw pointers to them hold only while Popup_ lives.
void TOptionList::Make() {
  if (Popup_) return;
  Popup_ = std::make_unique<Gtk::Window>(Gtk::WINDOW_POPUP);
  Popup_->set_type_hint(Gdk::WINDOW_TYPE_HINT_COMBO);
  Popup_->set_title(ListName);
  Scroll_ = Gtk::manage(new Gtk::ScrolledWindow());
  Scroll_->set_shadow_type(Gtk::SHADOW_OUT);
  // Place counts the scroll bar as room beside the rows; an overlay bar would lie on top of them
  // instead.
  Scroll_->set_overlay_scrolling(false);
  Tree_ = Gtk::manage(new Gtk::TreeView());
  Tree_->set_headers_visible(false);
  // Typed letters go through Find_ in Key, so the tree's own search box is kept out.
  Tree_->set_enable_search(false);
  // The selection follows the pointer, so the arrow keys and Enter go on from the row under it.
  Tree_->set_hover_selection(true);
  Cell_ = Gtk::manage(new Gtk::CellRendererText());
  // A label wider than the column ends in an ellipsis, and single paragraph mode keeps a line
  // break in a label from making its row taller than the rest.
  Cell_->property_ellipsize() = Pango::ELLIPSIZE_END;
  Cell_->property_single_paragraph_mode() = true;
  Column_ = Gtk::manage(new Gtk::TreeViewColumn());
  Column_->pack_start(*Cell_, true);
  gtk_tree_view_column_set_cell_data_func(Column_->gobj(), GTK_CELL_RENDERER(Cell_->gobj()),
                                          CellData, this, nullptr);
  // Rows of one height, the column as wide as the list: only the rows on
  // screen are ever laid out.
  Column_->set_sizing(Gtk::TREE_VIEW_COLUMN_FIXED);
  // One pixel is only the starting width; expanding gives the column the rest of the tree.
  Column_->set_fixed_width(1);
  Column_->set_expand(true);
  Tree_->append_column(*Column_);
  // GTK accepts this mode only when the columns have fixed sizing, so the sizing above has to come
  // first.
  Tree_->set_fixed_height_mode(true);
  gtk_tree_selection_set_select_function(Tree_->get_selection()->gobj(), Selectable, this, nullptr);
  Tree_->set_has_tooltip(true);
  // Styled only as it first shows: measured again then.
  Tree_->signal_style_updated().connect(
      [this] {
        // Style changes can also come while no menu is open, as during Make, when there is no
        // field to place the list at.
        Guarded(Browser_.Route(), [this] {
          if (Menu_) Place(Field_);
        });
      },
      true);
  // Connected ahead of the default handlers, so Key sees a key before GTK's own bindings do. If
  // Key throws, the key still counts as taken.
  Popup_->signal_key_press_event().connect(
      [this](GdkEventKey* event) { return Taken([&] { return Key(*event); }); }, false);
  Popup_->signal_button_press_event().connect(
      [this](GdkEventButton* event) { return Taken([&] { return Pressed(*event); }); }, false);
  // The list's own presses stop here: a row is picked where the button
  // comes up.
  Tree_->signal_button_press_event().connect([](GdkEventButton*) { return true; }, false);
  Tree_->signal_button_release_event().connect(
      [this](GdkEventButton* event) { return Taken([&] { return Released(*event); }); }, false);
  Tree_->signal_query_tooltip().connect(
      [this](int x, int y, bool keyboard, const Glib::RefPtr<Gtk::Tooltip>& tooltip) {
        return Taken([&] { return Tooltip(x, y, keyboard, tooltip); }, false);
      },
      false);
  // Another program took the pointer or the keyboard, or the focus went.
  Popup_->signal_grab_broken_event().connect(
      [this](GdkEventGrabBroken*) { return Taken([this] { return Away(); }, false); }, false);
  Popup_->signal_focus_out_event().connect(
      [this](GdkEventFocus*) { return Taken([this] { return Away(); }, false); }, false);
  Scroll_->add(*Tree_);
  Popup_->add(*Scroll_);
  Scroll_->show_all();
  Tree_->grab_focus();
  // Styled as shown, so that rows measure as they show.
  gtk_widget_realize(GTK_WIDGET(Popup_->gobj()));
  NameForScreenReader(*Popup_, ListName);
  NameForScreenReader(*Tree_, ListName);
}

// The rows come before the model and Place, since drawing and measuring read them. `field` is in
// the view's coordinates; Place turns it into a place on the screen.
void TOptionList::Show(WebKitOptionMenu* menu, const GdkRectangle& field) {
  // Besides ending the earlier menu, this empties Rows_, so that the new items start at row 0.
  Close();
  const guint count = webkit_option_menu_get_n_items(menu);
  // Nothing to pick from.
  if (count == 0) {
    webkit_option_menu_close(menu);
    return;
  }
  // The labels stay the menu's, read where shown.
  Rows_.reserve(count);
  // If several items are marked as selected, the last one wins: with 2 and 5 marked, the list
  // opens at 5.
  int current = -1;
  for (guint i = 0; i < count; ++i) {
    WebKitOptionMenuItem* item = webkit_option_menu_get_item(menu, i);
    const char* label = webkit_option_menu_item_get_label(item);
    // The group test comes first, so a group label is a Group whether or not the engine calls it
    // enabled.
    const TOptionKind kind = webkit_option_menu_item_is_group_label(item) ? TOptionKind::Group
                             : webkit_option_menu_item_is_enabled(item)   ? TOptionKind::Option
                                                                          : TOptionKind::Disabled;
    Rows_.push_back({label ? label : "", kind, webkit_option_menu_item_is_group_child(item) != 0});
    if (webkit_option_menu_item_is_selected(item)) current = static_cast<int>(i);
  }
  Make();
  // From here on Window and Rows report an open list, and a style change places it again.
  Menu_ = TObjectRef<WebKitOptionMenu>(menu);
  // Tells the list when the page ends the menu. Pick and Close disconnect it before they close the
  // menu themselves, so their own call does not come back as MenuClosed.
  Closed_ = TSignalConnection(menu, "close", G_CALLBACK(MenuClosed), this);
  // The tree view takes its own reference, so the temporary one may go at the end of this
  // statement.
  gtk_tree_view_set_model(Tree_->gobj(), BlankRows(static_cast<gint>(count)).Get());
  Place(field);
  // The page's window's events come to the list while it holds them.
  GtkWidget* top = gtk_widget_get_toplevel(Browser_.Widget());
  // For a view that is not in a window, GTK returns the topmost widget it finds, hence the type
  // check.
  if (GTK_IS_WINDOW(top)) {
    gtk_window_set_transient_for(Popup_->gobj(), GTK_WINDOW(top));
    gtk_window_group_add_window(gtk_window_get_group(GTK_WINDOW(top)), Popup_->gobj());
  }
  gtk_window_set_attached_to(Popup_->gobj(), Browser_.Widget());
  // The list's model makes it a table; read as a list.
  RoleForScreenReader(*Tree_, ATK_ROLE_LIST);
  // The field's option, highlighted unless it is disabled.
  if (current >= 0) Highlight(current, true);
  // Without the grab, clicks elsewhere would not reach the list to close it. The popup may already
  // be showing by then, and Close hides it as well.
  if (!Grab()) Close();
}

// Works in three steps: the field's place on the screen, the size the rows ask for, and the box
// PlaceDropDown allows, from which the scrolled part is sized again. It runs at opening and after
// each style change while open.
void TOptionList::Place(const GdkRectangle& field) {
  Field_ = field;
  GtkWidget* view = Browser_.Widget();
  GtkWidget* top = gtk_widget_get_toplevel(view);
  int x = field.x, y = field.y, originX = 0, originY = 0;
  // x and y start as the field's own place, for the case where the call stores nothing.
  gtk_widget_translate_coordinates(view, top, field.x, field.y, &x, &y);
  if (GdkWindow* window = gtk_widget_get_window(top))
    gdk_window_get_origin(window, &originX, &originY);
  const GdkRectangle area = WorkAreaOf(view, GdkRectangle{0, 0, 1024, 768});

  // One row's height: the list's rows are all as high as its first, and
  // measuring its width sets that height.
  const int count = static_cast<int>(Rows_.size());
  int least = 0, natural = 0;
  Tree_->get_preferred_width(least, natural);
  Tree_->get_preferred_height(least, natural);
  // The tree's natural height is shared out among its rows: 720 pixels for 30 rows make 24 each.
  // Both lower bounds of 1 guard a division, this one and the one for PageRows_.
  const int rowHeight = std::max(natural / std::max(count, 1), 1);

  // As wide as the widest of the longest labels, and the field.
  std::vector<size_t> longest(Rows_.size());
  // Indices are sorted instead of the rows, whose order has to stay the menu's.
  std::iota(longest.begin(), longest.end(), size_t{0});
  // With fewer rows than the limit, all are measured; the sort must not be given a middle beyond
  // its end.
  const size_t measured = std::min(MeasuredLabels, longest.size());
  std::partial_sort(
      longest.begin(), longest.begin() + static_cast<ptrdiff_t>(measured), longest.end(),
      [this](size_t a, size_t b) { return Rows_[a].Label.size() > Rows_[b].Label.size(); });
  Glib::RefPtr<Pango::Layout> layout = Tree_->create_pango_layout("");
  // Group labels are drawn bold by CellData, so they are measured bold. The layout takes its own
  // reference to the list, and the one held here is dropped after the loop.
  PangoAttrList* bold = pango_attr_list_new();
  pango_attr_list_insert(bold, pango_attr_weight_new(PANGO_WEIGHT_BOLD));
  int widest = 0;
  for (size_t k = 0; k < measured; ++k) {
    const TOptionRow& row = Rows_[longest[k]];
    layout->set_text(ShownOptionLabel(row.Label));
    pango_layout_set_attributes(layout->gobj(), row.Kind == TOptionKind::Group ? bold : nullptr);
    int width = 0, height = 0;
    layout->get_pixel_size(width, height);
    // The padding stands on both sides, as the renderer's xpad does: a label of 100 pixels needs
    // 108, or 132 inside a group. CellData must use the same two constants.
    widest = std::max(widest, width + 2 * (row.InGroup ? GroupPad : RowPad));
  }
  pango_attr_list_unref(bold);

  // 20 rows show no scroll bar, 21 do.
  const bool scrolls = count > MaxRowsShown;
  // Sized by what is set here, never by the rows.
  Scroll_->set_policy(Gtk::POLICY_EXTERNAL, scrolls ? Gtk::POLICY_ALWAYS : Gtk::POLICY_EXTERNAL);
  // What the frame and the scroll bar add around the rows, measured
  // around rows of more than the scroll bar's own least height.
  constexpr int probe = 200;
  // The popup is measured around a content of known size and that size taken off again: a least
  // width of 217 leaves 17 for the frame and the bar.
  Scroll_->set_min_content_width(probe);
  SetContentHeight(probe);
  int frameWidth = 0, frameHeight = 0, unused = 0;
  Popup_->get_preferred_width(frameWidth, unused);
  Popup_->get_preferred_height(frameHeight, unused);
  frameWidth -= probe;
  frameHeight -= probe;
  // Asks for at least the field's width and at most 20 rows of height: 30 rows of 24 pixels in a
  // frame of 2 ask for 20 * 24 + 2 = 482. The box that comes back decides the final size.
  const TScreenBox placed = PlaceDropDown({originX + x, originY + y, field.width, field.height},
                                          std::max(field.width, widest + frameWidth),
                                          std::min(count, MaxRowsShown) * rowHeight + frameHeight,
                                          {area.x, area.y, area.width, area.height});
  // At least one row stays visible, however little height was granted.
  const int contentHeight = std::max(placed.Height - frameHeight, rowHeight);
  // A page is one row less than is shown, so that a row of the old page stays in view: 480 / 24 -
  // 1 = 19. It is never 0, or the page keys would stand still.
  PageRows_ = std::max(contentHeight / rowHeight - 1, 1);
  Scroll_->set_min_content_width(std::max(placed.Width - frameWidth, 1));
  SetContentHeight(contentHeight);
  Popup_->move(placed.X, placed.Y);
  // GTK raises this to the window's least size, so the popup shrinks to the content set above even
  // if it was larger before.
  Popup_->resize(1, 1);
}

// Fixes the height by making the least and the most equal. Going from 200 to 480, the new least
// would exceed the old most, so that limit is lifted first.
void TOptionList::SetContentHeight(int height) {
  // The least never above the most, on the way from one to another.
  Scroll_->set_max_content_height(-1);
  Scroll_->set_min_content_height(height);
  Scroll_->set_max_content_height(height);
}

// Takes two grabs: the seat's, which brings input from outside the program's windows to the popup,
// and GTK's, which steers events within the program. The popup must be realized, as Make leaves
// it. On failure nothing is held.
bool TOptionList::Grab() {
  GdkWindow* window = Popup_->get_window()->gobj();
  GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(window));
  // Shown as the grab begins, as a popup of the window must be.
  const GdkGrabStatus status = gdk_seat_grab(
      seat, window, GDK_SEAT_CAPABILITY_ALL, TRUE, nullptr,
      webkit_option_menu_get_event(Menu_.Get()),
      [](GdkSeat*, GdkWindow*, gpointer popup) { gtk_widget_show(GTK_WIDGET(popup)); },
      Popup_->gobj());
  if (status != GDK_GRAB_SUCCESS) return false;
  // Set only on success, so Hide gives up just a grab that was really taken.
  Grabbed_ = seat;
  gtk_grab_add(GTK_WIDGET(Popup_->gobj()));
  return true;
}

// Turns a path into an index that is within Rows_, so callers need test only for -1. A null path
// and a path below the top level give -1 too.
int TOptionList::RowAt(GtkTreePath* path) const {
  if (path == nullptr || gtk_tree_path_get_depth(path) != 1) return -1;
  const int index = gtk_tree_path_get_indices(path)[0];
  return index >= 0 && static_cast<size_t>(index) < Rows_.size() ? index : -1;
}

int TOptionList::Current() const {
  GtkTreeModel* model = nullptr;
  GtkTreeIter iter;
  if (!gtk_tree_selection_get_selected(Tree_->get_selection()->gobj(), &model, &iter)) return -1;
  GtkTreePath* path = gtk_tree_model_get_path(model, &iter);
  const int index = RowAt(path);
  gtk_tree_path_free(path);
  return index;
}

void TOptionList::Highlight(int index, bool middle) {
  GtkTreePath* path = gtk_tree_path_new_from_indices(index, -1);
  // Moving the cursor also selects the row, but only if Selectable agrees.
  gtk_tree_view_set_cursor(Tree_->gobj(), path, nullptr, FALSE);
  if (middle) gtk_tree_view_scroll_to_cell(Tree_->gobj(), path, nullptr, TRUE, 0.5F, 0);
  gtk_tree_path_free(path);
}

// Every key counts as taken, so none reaches the page or the tree's bindings while the list is
// open. The moving keys only set `by` and share the step at the end.
bool TOptionList::Key(const GdkEventKey& event) {
  const int current = Current();
  const int count = static_cast<int>(Rows_.size());
  int by = 0;
  switch (event.keyval) {
    case GDK_KEY_Escape:
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab:
      Close();
      return true;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
      // With no row highlighted, Enter does nothing and the list stays open.
      if (current >= 0) Pick(current);
      return true;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
      by = -1;
      break;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
      by = 1;
      break;
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up:
      by = -PageRows_;
      break;
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down:
      by = PageRows_;
      break;
    // A step of the whole count leads past the end from any row: from row 3 of 10, Home aims at
    // -7. MoveInOptions settles where that lands.
    case GDK_KEY_Home:
    case GDK_KEY_KP_Home:
      by = -count;
      break;
    case GDK_KEY_End:
    case GDK_KEY_KP_End:
      by = count;
      break;
    default: {
      const gunichar typed = gdk_keyval_to_unicode(event.keyval);
      // A letter with Control or Alt is a command, not typing; Shift is let through for capitals.
      const bool command = (event.state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) != 0;
      if (typed != 0 && g_unichar_isprint(typed) && !command) {
        const int found = Find_.Typed(Rows_, current, typed, g_get_monotonic_time());
        if (found >= 0) Highlight(found);
      }
      return true;
    }
  }
  // A negative answer means there is no row to move to, and the highlight stays.
  const int to = MoveInOptions(Rows_, current, by);
  if (to >= 0) Highlight(to);
  return true;
}

// Answers false so that GTK's own handling of the lost focus or grab goes on.
bool TOptionList::Away() {
  Close();
  return false;
}

bool TOptionList::Pressed(const GdkEventButton& event) {
  // Only what the list's own controls left: a click outside closes it.
  int x = 0, y = 0;
  // Compared in screen coordinates, since the event's own x and y are relative to whichever window
  // received it. A popup at 300 that is 200 wide covers 300 to 499.
  Popup_->get_window()->get_origin(x, y);
  const bool inside = event.x_root >= x && event.x_root < x + Popup_->get_width() &&
                      event.y_root >= y && event.y_root < y + Popup_->get_height();
  if (!inside) Close();
  return true;
}

bool TOptionList::Released(const GdkEventButton& event) {
  // Only the window that holds the rows counts, because the lookup below expects coordinates
  // relative to it. Releases elsewhere, as on the scroll bar, pick nothing.
  if (event.button != 1 || event.window != Tree_->get_bin_window()->gobj()) return true;
  GtkTreePath* path = nullptr;
  if (!gtk_tree_view_get_path_at_pos(Tree_->gobj(), static_cast<int>(event.x),
                                     static_cast<int>(event.y), &path, nullptr, nullptr, nullptr))
    return true;
  const int index = RowAt(path);
  gtk_tree_path_free(path);
  // A group label or a disabled option may arrive here; Pick ignores it and the list stays open.
  Pick(index);
  return true;
}

bool TOptionList::Tooltip(int x, int y, bool keyboard, const Glib::RefPtr<Gtk::Tooltip>& tooltip) {
  GtkTreePath* path = nullptr;
  // Turns x and y into a row, or takes the cursor's row for a keyboard tooltip. A path is handed
  // over only on success, so the early return has nothing to free.
  if (!Menu_ ||
      !gtk_tree_view_get_tooltip_context(Tree_->gobj(), &x, &y, keyboard, nullptr, &path, nullptr))
    return false;
  const int index = RowAt(path);
  const char* text = index < 0 ? nullptr
                               : webkit_option_menu_item_get_tooltip(webkit_option_menu_get_item(
                                     Menu_.Get(), static_cast<guint>(index)));
  const bool shown = text != nullptr && *text != '\0';
  if (shown) {
    tooltip->set_text(ShownOptionLabel(text));
    gtk_tree_view_set_tooltip_row(Tree_->gobj(), tooltip->gobj(), path);
  }
  gtk_tree_path_free(path);
  return shown;
}

// The row is checked first, as Hide empties Rows_. Menu_ is emptied before the menu is told
// anything, so a Close reached from those calls finds nothing open, while the local reference
// keeps the menu alive through both.
void TOptionList::Pick(int index) {
  if (index < 0 || !Pickable(Rows_[static_cast<size_t>(index)])) return;
  Closed_.Disconnect();
  const TObjectRef<WebKitOptionMenu> menu = std::exchange(Menu_, {});
  Hide();
  if (!menu) return;
  webkit_option_menu_activate_item(menu.Get(), static_cast<guint>(index));
  webkit_option_menu_close(menu.Get());
}

// May be called at any time, also with nothing open or before the popup was ever made: the menu is
// then null and Hide has little to do.
void TOptionList::Close() {
  Closed_.Disconnect();
  const TObjectRef<WebKitOptionMenu> menu = std::exchange(Menu_, {});
  Hide();
  // Closed with nothing picked or selected: the field keeps its value.
  if (menu) webkit_option_menu_close(menu.Get());
}

// The menu is already closing, so it is not told to close again. The rows are let go before the
// menu whose labels they show.
void TOptionList::MenuClosed(WebKitOptionMenu*, gpointer self) noexcept {
  auto* list = static_cast<TOptionList*>(self);
  Guarded(list->Browser_.Route(), [list] {
    list->Closed_.Disconnect();
    list->Hide();
    list->Menu_ = {};
  });
}

// The common end of every list. Grabbed_ is cleared before the grab is given up, so a second call
// does not release it twice.
void TOptionList::Hide() {
  if (Grabbed_ != nullptr) gdk_seat_ungrab(std::exchange(Grabbed_, nullptr));
  if (Popup_) {
    gtk_grab_remove(GTK_WIDGET(Popup_->gobj()));
    Popup_->hide();
    // The model goes before the rows, so the tree has no row left to draw when their data is gone.
    gtk_tree_view_set_model(Tree_->gobj(), nullptr);
    // Nothing of the page's window held while hidden: it may go first.
    gtk_window_set_attached_to(Popup_->gobj(), nullptr);
    gtk_window_set_transient_for(Popup_->gobj(), nullptr);
  }
  Rows_ = {};
  Find_.Reset();
}

// Called by the tree for a row it is about to measure or draw. One renderer serves all the rows,
// so every property is set each time; one left out would keep the value of the row before.
void TOptionList::CellData(GtkTreeViewColumn*, GtkCellRenderer* cell, GtkTreeModel* model,
                           GtkTreeIter* iter, gpointer self) noexcept {
  auto* list = static_cast<TOptionList*>(self);
  Guarded(list->Browser_.Route(), [&] {
    GtkTreePath* path = gtk_tree_model_get_path(model, iter);
    const int index = list->RowAt(path);
    gtk_tree_path_free(path);
    if (index < 0) return;
    const TOptionRow& row = list->Rows_[static_cast<size_t>(index)];
    g_object_set(cell, "text", ShownOptionLabel(row.Label).c_str(), "weight",
                 row.Kind == TOptionKind::Group ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL,
                 "sensitive", row.Kind != TOptionKind::Disabled, "xpad",
                 row.InGroup ? GroupPad : RowPad, nullptr);
  });
}

// GTK asks this before it changes a row's selection, by hover or by cursor. Refusing group labels
// and disabled options here also keeps them out of what Current returns.
gboolean TOptionList::Selectable(GtkTreeSelection*, GtkTreeModel*, GtkTreePath* path, gboolean,
                                 gpointer self) noexcept {
  const auto* list = static_cast<const TOptionList*>(self);
  const int index = list->RowAt(path);
  return index >= 0 && Pickable(list->Rows_[static_cast<size_t>(index)]);
}

}  // namespace yikes
