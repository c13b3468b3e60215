/*
 * Loads a picture's plain and doubled drawings on demand and keeps them as Cairo surfaces, so
 * later calls reuse them.
 */
#include "support/Picture.h"

#include <utility>

#include "support/Resources.h"

namespace yikes {
namespace {

Cairo::RefPtr<Cairo::Surface> FromPixbuf(const Glib::RefPtr<Gdk::Pixbuf>& pixbuf, int scale) {
  cairo_surface_t* surface = gdk_cairo_surface_create_from_pixbuf(pixbuf->gobj(), scale, nullptr);
  // True hands over the reference that the create call returned, so it is not counted twice.
  return Cairo::RefPtr<Cairo::Surface>(new Cairo::Surface(surface, true));
}

// NAME.EXT as NAME@2.EXT.
std::string DoubleName(const std::string& name) {
  const auto dot = name.rfind('.');
  return dot == std::string::npos ? name + "@2" : name.substr(0, dot) + "@2" + name.substr(dot);
}

}  // namespace

TPicture::TPicture(std::string name) : Name_(std::move(name)) {}

Cairo::RefPtr<Cairo::Surface> TPicture::Surface(int scale) const {
  RegisterResources();
  if (scale >= 2 && !DoubleLooked_) {
    // Set before the lookup, so a missing doubled drawing is searched for only once.
    DoubleLooked_ = true;
    const std::string path = ResourcePath(DoubleName(Name_));
    // A picture drawn once only is shown stretched.
    if (g_resources_get_info(path.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr, nullptr, nullptr))
      Double_ = FromPixbuf(Gdk::Pixbuf::create_from_resource(path), 2);
  }
  // A scale of 3 gets the doubled drawing too, stretched by GTK.
  if (scale >= 2 && Double_) return Double_;
  if (!Plain_) Plain_ = FromPixbuf(Gdk::Pixbuf::create_from_resource(ResourcePath(Name_)), 1);
  return Plain_;
}

void ShowPicture(Gtk::Image& image, const TPicture& picture) {
  // The scale is read at this moment; after a change of scale the picture must be set again.
  image.set(picture.Surface(image.get_scale_factor()));
}

}  // namespace yikes
