/*
 * Lays out numbered bands in rows and lets the user rearrange them by dragging a grip. Rows_ holds
 * the band numbers row by row and is the layout itself; Relayout throws the row boxes away and
 * builds them again from it, while the bands live on in Bands_. A press on a grip records the
 * band, and its release turns the pointer's position into a row and an index for MoveBand.
 */
#include "main/GtkCoolBar.h"

#include "support/ErrorBox.h"

namespace yikes {

struct GtkCoolBar::Band {
  Gtk::Box Box{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::EventBox Grip;
  Gtk::DrawingArea GripLines;
  Gtk::Label Caption;
  Gtk::Widget* Child = nullptr;
};

GtkCoolBar::GtkCoolBar() : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  get_style_context()->add_class("cool-bar");
}

GtkCoolBar::~GtkCoolBar() {
  // The bands' controls belong to the window description, not to us.
  for (auto& band : Bands_) band->Box.remove(*band->Child);
}

int GtkCoolBar::AddBand(Gtk::Widget& child, const Glib::ustring& caption, int minHeight) {
  // The number is the band's index in Bands_, which only grows, so the grip handlers can capture
  // it.
  const int number = static_cast<int>(Bands_.size());
  auto band = std::make_unique<Band>();
  band->Child = &child;
  band->Box.get_style_context()->add_class("band");
  band->Box.set_size_request(-1, minHeight);
  band->Grip.set_size_request(10, -1);
  band->Grip.get_style_context()->add_class("band-grip");
  // Two raised lines, the classic grip, in the light and shadow of the
  // theme's face (the style sheet's band-grip-lines).
  band->GripLines.get_style_context()->add_class("band-grip-lines");
  band->GripLines.signal_draw().connect(
      [area = &band->GripLines](const Cairo::RefPtr<Cairo::Context>& cr) {
        const double h = area->get_allocated_height();
        auto style = area->get_style_context();
        for (double x : {1.0, 4.0}) style->render_frame(cr, x, 2, 2, h - 4);
        return true;
      });
  band->Grip.add(band->GripLines);
  band->Grip.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK);
  band->Grip.signal_realize().connect([grip = &band->Grip] {
    grip->get_window()->set_cursor(Gdk::Cursor::create(grip->get_display(), "move"));
  });
  band->Grip.signal_button_press_event().connect(
      [this, number](GdkEventButton* e) { return GripPress(number, e); }, false);
  band->Grip.signal_button_release_event().connect(
      [this, number](GdkEventButton* e) { return GripRelease(number, e); }, false);
  band->Box.pack_start(band->Grip, Gtk::PACK_SHRINK);
  band->Caption.set_text(caption);
  band->Caption.get_style_context()->add_class("band-caption");
  band->Box.pack_start(band->Caption, Gtk::PACK_SHRINK);
  band->Caption.set_visible(!caption.empty());
  // Keeps show_all below from bringing an empty caption back.
  band->Caption.set_no_show_all(caption.empty());
  band->Box.pack_start(child, Gtk::PACK_EXPAND_WIDGET);
  band->Box.show_all();
  Bands_.push_back(std::move(band));
  Rows_.push_back({number});
  Relayout();
  return number;
}

Gtk::Widget& GtkCoolBar::Grip(int band) { return Bands_.at(static_cast<size_t>(band))->Grip; }

Gtk::Label& GtkCoolBar::Caption(int band) { return Bands_.at(static_cast<size_t>(band))->Caption; }

void GtkCoolBar::Relayout() {
  // The bands leave their old rows first: a widget has one parent at a time, and each band is
  // packed again below.
  for (auto& row : RowBoxes_)
    for (Gtk::Widget* w : row->get_children()) row->remove(*w);
  for (auto& row : RowBoxes_) remove(*row);
  RowBoxes_.clear();
  for (const auto& bands : Rows_) {
    auto row = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
    for (size_t i = 0; i < bands.size(); ++i) {
      Band& band = *Bands_.at(static_cast<size_t>(bands[i]));
      // The last band of a row takes the rest of its width.
      row->pack_start(band.Box, i + 1 == bands.size() ? Gtk::PACK_EXPAND_WIDGET : Gtk::PACK_SHRINK);
    }
    row->show();
    pack_start(*row, Gtk::PACK_SHRINK);
    RowBoxes_.push_back(std::move(row));
  }
}

void GtkCoolBar::DropBand(int band, int x, int y) {
  const int rows = static_cast<int>(RowBoxes_.size());
  if (rows == 0) return;
  // The row count stands for a place below the last row. A point above the first row gives -1, and
  // one in the gap before row 2 gives 1.
  int row = rows;
  for (int r = 0; r < rows; ++r) {
    int rx = 0, ry = 0;
    RowBoxes_[static_cast<size_t>(r)]->translate_coordinates(*this, 0, 0, rx, ry);
    if (y < ry) {
      row = r == 0 ? -1 : r - 1;
      break;
    }
    if (y < ry + RowBoxes_[static_cast<size_t>(r)]->get_allocated_height()) {
      row = r;
      break;
    }
  }
  // Counts the bands whose middle lies left of x. With two bands 100 wide at 0 and 100, x = 120
  // passes the middle at 50 but not the one at 150, so the index is 1. The dragged band counts too
  // when it is in this row.
  int index = 0;
  if (row >= 0 && row < rows) {
    for (int b : Rows_[static_cast<size_t>(row)]) {
      Gtk::Widget& box = Bands_.at(static_cast<size_t>(b))->Box;
      int bx = 0, by = 0;
      box.translate_coordinates(*this, 0, 0, bx, by);
      if (bx + box.get_allocated_width() / 2 < x) ++index;
    }
  }
  TBandRows before = Rows_;
  MoveBand(Rows_, band, row, index);
  if (Rows_ != before) Relayout();
}

bool GtkCoolBar::GripPress(int band, GdkEventButton* event) {
  if (event->button != 1) return false;
  Dragging_ = band;
  return true;
}

bool GtkCoolBar::GripRelease(int band, GdkEventButton* event) {
  if (event->button != 1 || Dragging_ != band) return false;
  // Cleared before the drop, so that a drop that throws leaves no drag behind.
  Dragging_ = -1;
  Guarded([&] {
    // The grip that got the press also gets the release, wherever the pointer is by then, so the
    // event's position is relative to the grip and may lie far outside it.
    int x = 0, y = 0;
    Bands_.at(static_cast<size_t>(band))
        ->Grip.translate_coordinates(*this, static_cast<int>(event->x), static_cast<int>(event->y),
                                     x, y);
    DropBand(band, x, y);
  });
  return true;
}

}  // namespace yikes
