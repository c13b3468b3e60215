// The main window as drawn on the screen, whatever the desktop's theme, font
// size and scale (the test list runs these again under a dark theme, a
// larger font and a doubled screen): texts stand out from what is behind
// them, and pictures have a pixel for every device pixel.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "main/GtkMainForm.h"
#include "support/Resources.h"
#include "tests/GtkTestKit.h"
#include "tests/TestServer.h"

namespace yikes::test {
namespace {

// The screen's pixels of a widget's area, or of a part of it (in the
// widget's coordinates), at device resolution.
Glib::RefPtr<Gdk::Pixbuf> Pixels(Gtk::Widget& widget, Gdk::Rectangle part = {}) {
  if (part.get_width() == 0)
    part = {0, 0, widget.get_allocated_width(), widget.get_allocated_height()};
  int x = 0, y = 0;
  widget.translate_coordinates(*widget.get_toplevel(), part.get_x(), part.get_y(), x, y);
  return Gdk::Pixbuf::create(widget.get_toplevel()->get_window(), x, y, part.get_width(),
                             part.get_height());
}

struct Rgb {
  int r, g, b;
  bool operator<(const Rgb& o) const { return std::tie(r, g, b) < std::tie(o.r, o.g, o.b); }
};

double Luminance(Rgb c) {
  auto linear = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double Contrast(Rgb a, Rgb b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<Rgb> PixelsOf(const Glib::RefPtr<Gdk::Pixbuf>& shot) {
  std::vector<Rgb> pixels;
  const int channels = shot->get_n_channels(), stride = shot->get_rowstride();
  for (int y = 0; y < shot->get_height(); ++y)
    for (int x = 0; x < shot->get_width(); ++x) {
      const guint8* p = shot->get_pixels() + y * stride + x * channels;
      pixels.push_back({p[0], p[1], p[2]});
    }
  return pixels;
}

Rgb Commonest(const std::vector<Rgb>& pixels) {
  std::map<Rgb, int> counts;
  for (const Rgb& c : pixels) ++counts[c];
  return std::max_element(counts.begin(), counts.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

// How far the text of an area stands out from its background (its
// commonest colour): the contrast that at least `least` of its pixels reach,
// so that a cursor or a stray pixel of another colour does not count.
double TextContrast(const Glib::RefPtr<Gdk::Pixbuf>& shot, size_t least = 20) {
  const std::vector<Rgb> pixels = PixelsOf(shot);
  const Rgb background = Commonest(pixels);
  std::vector<double> contrasts;
  for (const Rgb& c : pixels) contrasts.push_back(Contrast(c, background));
  if (contrasts.size() < least) return 1;
  std::nth_element(contrasts.begin(), contrasts.begin() + (least - 1), contrasts.end(),
                   std::greater<>());
  return contrasts[least - 1];
}

class Looks : public testing::Test {
 protected:
  Looks() {
    EXPECT_TRUE(RunUntil(
        [&] { return w.Window().get_mapped() && !w.Form().History().VisitList().empty(); }));
    Drain();
  }
  TestServer server;
  std::unique_ptr<GtkMainForm> form = GtkMainForm::Create();
  GtkMainForm& w = *form;
};

TEST_F(Looks, TextsStandOutFromWhatIsBehindThem) {
  Gtk::Entry& entry = w.URLs().Entry();
  entry.set_text("http://example.org/");
  w.Get<Gtk::Label>("StatusBar1Panel").set_text("KettleFox");
  Drain();
  GdkRectangle text{};
  gtk_entry_get_text_area(entry.gobj(), &text);
  const struct {
    const char* what;
    Gtk::Widget& widget;
    Gdk::Rectangle part;
  } cases[] = {
      {"address caption", w.CoolBar().Caption(1), {}},
      {"search caption", w.CoolBar().Caption(2), {}},
      {"address text", entry, Gdk::Rectangle(&text)},
      {"status bar", w.Get<Gtk::Label>("StatusBar1Panel"), {}},
      {"menu", *w.Get<Gtk::MenuItem>("File1").get_child(), {}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.widget.get_mapped()) << c.what;
    EXPECT_GE(TextContrast(Pixels(c.widget, c.part)), 3.0) << c.what;
  }
  SaveScreenshot("main-window");
}

// A grip is two raised lines: lighter and darker than the face they stand
// on, whatever its shade.
TEST_F(Looks, GripsAreDrawnInTheLightAndShadowOfTheFace) {
  for (int band : {0, 1, 2}) {
    const std::vector<Rgb> grip = PixelsOf(Pixels(w.CoolBar().Grip(band)));
    // The face shows between and around the lines.
    const double face = Luminance(Commonest(grip));
    EXPECT_TRUE(std::any_of(grip.begin(), grip.end(), [&](Rgb c) { return Luminance(c) > face; }))
        << "band " << band;
    EXPECT_TRUE(std::any_of(grip.begin(), grip.end(), [&](Rgb c) { return Luminance(c) < face; }))
        << "band " << band;
  }
}

// The opaque pixels of a picture, as drawn for a scale, found on the screen
// where an image shows it (near its middle).
bool ShowsPicture(Gtk::Image& image, const std::string& name) {
  const int scale = image.get_scale_factor();
  const std::string file = scale >= 2 ? name + "@2.png" : name + ".png";
  RegisterResources();
  auto picture = Gdk::Pixbuf::create_from_resource(ResourcePath("images/" + file));
  auto shot = Pixels(image);
  const int pw = picture->get_width(), ph = picture->get_height();
  const int x0 = (shot->get_width() - pw) / 2, y0 = (shot->get_height() - ph) / 2;
  auto matches = [&](int dx, int dy) {
    for (int y = 0; y < ph; ++y)
      for (int x = 0; x < pw; ++x) {
        const guint8* p = picture->get_pixels() + y * picture->get_rowstride() + x * 4;
        if (p[3] != 255) continue;
        const int sx = x0 + dx + x, sy = y0 + dy + y;
        if (sx < 0 || sy < 0 || sx >= shot->get_width() || sy >= shot->get_height()) return false;
        const guint8* s =
            shot->get_pixels() + sy * shot->get_rowstride() + sx * shot->get_n_channels();
        if (s[0] != p[0] || s[1] != p[1] || s[2] != p[2]) return false;
      }
    return true;
  };
  for (int dy = -scale; dy <= scale; ++dy)
    for (int dx = -scale; dx <= scale; ++dx)
      if (matches(dx, dy)) return true;
  return false;
}

TEST_F(Looks, PicturesHaveAPixelForEveryPixelOfTheScreen) {
  const struct {
    const char* button;
    const char* picture;
    int width, height;
  } cases[] = {{"RefreshBtn", "nav-3", 30, 20}, {"ToolButton6", "link-0", 16, 16}};
  for (const auto& c : cases) {
    auto* image = dynamic_cast<Gtk::Image*>(w.Get<Gtk::ToolButton>(c.button).get_icon_widget());
    ASSERT_NE(image, nullptr) << c.button;
    // Its size in logical pixels whatever the scale.
    int least = 0, width = 0, height = 0;
    image->get_preferred_width(least, width);
    image->get_preferred_height(least, height);
    EXPECT_EQ(width, c.width) << c.button;
    EXPECT_EQ(height, c.height) << c.button;
    EXPECT_TRUE(ShowsPicture(*image, c.picture))
        << c.button << " at scale " << image->get_scale_factor();
  }
}

}  // namespace
}  // namespace yikes::test
