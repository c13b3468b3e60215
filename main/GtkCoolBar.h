#pragma once
// The band container: bands in rows, each band a grip, an optional caption
// and one control. Dragging a grip moves the band within its row or into
// another row; a row is as tall as its tallest band.
#include <gtkmm.h>

#include <memory>
#include <vector>

#include "core/BandLayout.h"

namespace yikes {

class GtkCoolBar : public Gtk::Box {
 public:
  GtkCoolBar();
  ~GtkCoolBar() override;

  // Adds a band at the start of a new last row. Returns its number.
  int AddBand(Gtk::Widget& child, const Glib::ustring& caption, int minHeight);

  const TBandRows& Rows() const { return Rows_; }
  Gtk::Widget& Grip(int band);
  Gtk::Label& Caption(int band);
  // Where a band dropped at (x, y), in the bar's coordinates, goes.
  void DropBand(int band, int x, int y);

 private:
  struct Band;
  void Relayout();
  bool GripPress(int band, GdkEventButton* event);
  bool GripRelease(int band, GdkEventButton* event);

  std::vector<std::unique_ptr<Band>> Bands_;
  std::vector<std::unique_ptr<Gtk::Box>> RowBoxes_;
  TBandRows Rows_;
  int Dragging_ = -1;
};

}  // namespace yikes
