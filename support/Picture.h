#pragma once
// A picture of the resources drawn for more than one screen scale: NAME.EXT
// at one device pixel per logical pixel and NAME@2.EXT at two. A widget shows
// it as a surface of its own scale factor, so a doubled screen shows every
// pixel drawn for it instead of a stretched, blurred copy; either way it has
// the same size in logical pixels.
#include <gtkmm.h>

#include <string>

namespace yikes {

class TPicture {
 public:
  // `name` as in the resources, e.g. "images/nav-0.png". Nothing is loaded
  // before a scale is asked for.
  explicit TPicture(std::string name);

  // The picture for a widget of that scale factor: the finest drawing not
  // finer than it, its device scale set to the drawing's. Throws when the
  // plain drawing is missing.
  Cairo::RefPtr<Cairo::Surface> Surface(int scale) const;

 private:
  std::string Name_;
  mutable Cairo::RefPtr<Cairo::Surface> Plain_, Double_;
  mutable bool DoubleLooked_ = false;
};

// Shows `picture` in `image` at the image's scale factor.
void ShowPicture(Gtk::Image& image, const TPicture& picture);

}  // namespace yikes
