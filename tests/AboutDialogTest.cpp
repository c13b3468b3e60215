// The about dialog under Xvfb and a window manager: keys and clicks arrive
// as X events, sent while the dialog's own modal loop runs.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "about/AboutDialog.h"
#include "core/Constants.h"
#include "tests/FakeInput.h"

namespace yikes::test {
namespace {

// What Show returns when the dialog outlived its steps.
constexpr int StillOpen = 100;
constexpr auto NoMods = GdkModifierType(0);

// A key typed on a control that has the focus in its window.
void Press(Gtk::Widget& control, guint keyval, GdkModifierType mods = NoMods) {
  control.grab_focus();
  Type(keyval, mods);
}

// What a window manager does for a window the user picks.
void Activate(Gtk::Window& window) { window.get_window()->focus(GDK_CURRENT_TIME); }

class About : public testing::Test {
 protected:
  About() {
    owner.add(ownerEntry);
    owner.show_all();
  }

  // Shows the dialog modally and runs the steps from inside its loop, once
  // it is on screen, each after the events of the one before are handled
  // (X events outrank the idle). Returns the modal result.
  int Show(std::vector<std::function<void()>> steps) {
    size_t next = 0;
    bool activated = false, ready = false;
    auto driver = Glib::signal_idle().connect(
        [&] {
          if (!ready) {
            if (form->get_mapped() && !activated) {
              Activate(*form);
              activated = true;
            }
            ready = form->is_active();
            return true;
          }
          if (next == steps.size()) {
            form->SetModalResult(StillOpen);
            return false;
          }
          steps[next++]();
          return true;
        },
        Glib::PRIORITY_LOW);
    const int result = form->ShowModal();
    driver.disconnect();
    EXPECT_FALSE(form->get_visible());
    return result;
  }

  Gtk::Widget& Control(const std::string& name) {
    if (name == "Edit1") return form->Edit1();
    if (name == "Edit2") return form->Edit2();
    return form->BitBtn1();
  }

  Gtk::Window owner;
  Gtk::Entry ownerEntry;
  std::unique_ptr<TForm1> form = TForm1::Create(&owner);
};

TEST_F(About, KeysCloseWithOkOnlyAsPlainEnterOrSpace) {
  const auto shift = GDK_SHIFT_MASK, ctrl = GDK_CONTROL_MASK, alt = GDK_MOD1_MASK;
  const struct {
    const char* control;
    guint keyval;
    GdkModifierType mods;
    int result;
  } cases[] = {
      {"BitBtn1", GDK_KEY_Escape, NoMods, StillOpen}, {"Edit2", GDK_KEY_Escape, NoMods, StillOpen},
      {"BitBtn1", GDK_KEY_Return, shift, StillOpen},  {"Edit1", GDK_KEY_Return, ctrl, StillOpen},
      {"Edit2", GDK_KEY_KP_Enter, alt, StillOpen},    {"BitBtn1", GDK_KEY_a, NoMods, StillOpen},
      {"BitBtn1", GDK_KEY_Return, NoMods, mrOk},      {"BitBtn1", GDK_KEY_space, NoMods, mrOk},
      {"Edit1", GDK_KEY_Return, NoMods, mrOk},        {"Edit2", GDK_KEY_Return, NoMods, mrOk},
      {"Edit2", GDK_KEY_KP_Enter, NoMods, mrOk},
  };
  // One dialog serves every showing, as in the program.
  for (const auto& c : cases) {
    EXPECT_EQ(Show({[&] { Press(Control(c.control), c.keyval, c.mods); }}), c.result)
        << c.control << " key " << gdk_keyval_name(c.keyval) << " mods " << c.mods;
  }
}

TEST_F(About, CloseRequestsGiveCancelAndTheButtonOk) {
  const struct {
    const char* what;
    std::function<void()> act;
    int result;
  } cases[] = {
      {"click on BitBtn1", [this] { Click(form->BitBtn1()); }, mrOk},
      {"window manager close", [this] { form->close(); }, mrCancel},
      {"Alt+F4 to the window manager", [] { Type(GDK_KEY_F4, GDK_MOD1_MASK); }, mrCancel},
      {"delete event",
       [this] {
         GdkEvent* e = gdk_event_new(GDK_DELETE);
         e->any.window = GDK_WINDOW(g_object_ref(form->get_window()->gobj()));
         gtk_main_do_event(e);
         gdk_event_free(e);
       },
       mrCancel},
      {"hidden from outside", [this] { form->hide(); }, mrCancel},
      {"owner window gone", [this] { owner.hide(); }, mrCancel},
  };
  for (const auto& c : cases) {
    owner.show();
    EXPECT_EQ(Show({[&] { c.act(); }}), c.result) << c.what;
  }
}

TEST_F(About, FocusStartsOnOkFollowsTabOrderAndIsKeptBetweenShowings) {
  std::vector<std::string> seen;
  auto focus = [&] {
    Gtk::Widget* f = form->get_focus();
    seen.push_back(f ? f->get_name() : "none");
  };
  form->BitBtn1().set_name("BitBtn1");
  form->Edit1().set_name("Edit1");
  form->Edit2().set_name("Edit2");
  EXPECT_EQ(
      Show({focus, [&] { Type(GDK_KEY_Tab); }, focus, [&] { Type(GDK_KEY_Tab); }, focus,
            [&] { Type(GDK_KEY_Tab); }, focus, [&] { Type(GDK_KEY_ISO_Left_Tab, GDK_SHIFT_MASK); },
            focus, [&] { Type(GDK_KEY_ISO_Left_Tab, GDK_SHIFT_MASK); }, focus,
            [&] { Type(GDK_KEY_Return); }}),
      mrOk);
  EXPECT_EQ(seen,
            (std::vector<std::string>{"BitBtn1", "Edit1", "Edit2", "BitBtn1", "Edit2", "Edit1"}));
  seen.clear();
  EXPECT_EQ(Show({focus, [&] { Type(GDK_KEY_Return); }}), mrOk);
  EXPECT_EQ(Show({focus, [&] { form->close(); }}), mrCancel);
  EXPECT_EQ(seen, (std::vector<std::string>{"Edit1", "Edit1"}));
}

TEST_F(About, OwnerTakesNoInputWhileShown) {
  EXPECT_EQ(Show({[&] { Click(ownerEntry); },
                  [&] {
                    Activate(owner);
                    Type(GDK_KEY_x);
                  }}),
            StillOpen);
  EXPECT_EQ(ownerEntry.get_text(), "");
  EXPECT_EQ(form->get_transient_for(), &owner);
  EXPECT_TRUE(form->get_modal());
}

// Places as laid out for the small system font, scaled with a larger one.
// A label may come out a little wider in another font, but never into what
// stands to its right; the rest keep their sizes exactly.
TEST_F(About, TextsAndPlaces) {
  struct Place {
    int x, y, width, height;
  };
  const struct {
    Gtk::Widget& control;
    std::string text;
    Place place;
    int roomTo = 0;  // where what stands to its right begins
  } cases[] = {
      {.control = form->StaticText1(),
       .text = "Данная программа написанна Тоботовым aka KettleFox",
       .place = {8, 8, 401, 17},
       .roomTo = 417},
      {.control = form->Label5(),
       .text = "Программа была написана за 1-2 часа...",
       .place = {8, 40, 207, 13},
       .roomTo = 417},
      {.control = form->Label6(),
       .text = "Версия программы: э-э-э... как бы... ну это же демо-версия...",
       .place = {8, 56, 313, 13},
       .roomTo = 417},
      {.control = form->Label1(),
       .text = "Для загрузки новой версии программы, зайдите на ",
       .place = {8, 88, 269, 13},
       .roomTo = 280},
      {.control = form->Edit1(),
       .text = AuthorSiteAddress,
       .place = {280, 88, 113, 17},
       .roomTo = 393},
      {.control = form->Label3(),
       .text = "Написать письмо автору можно на ",
       .place = {8, 104, 182, 13},
       .roomTo = 192},
      {.control = form->Edit2(),
       .text = AuthorMailAddress,
       .place = {192, 104, 145, 17},
       .roomTo = 337},
      {.control = form->Label7(),
       .text = "Благодарности:",
       .place = {8, 136, 80, 13},
       .roomTo = 417},
      {.control = form->Label9(),
       .text = " - ОГРОМНОЕ спаибо Тебе, за то, что читаешь енту хрень...",
       .place = {8, 152, 302, 13},
       .roomTo = 417},
      {.control = form->Label10(),
       .text = "и за то что юзаешь мою прогу...",
       .place = {16, 168, 162, 13},
       .roomTo = 184},
      {.control = form->Image1(), .text = "", .place = {184, 168, 15, 15}, .roomTo = 199},
      {.control = form->BitBtn1(), .text = "OK", .place = {336, 200, 75, 25}, .roomTo = 411},
  };
  EXPECT_EQ(form->get_title(), "О программе...");
  double scale = 0;
  auto at = [&scale](int edge) { return static_cast<int>(std::lround(edge * scale)); };
  std::vector<Gtk::Allocation> places;
  Gdk::WMDecoration decorations{};
  EXPECT_EQ(Show({[&] {
              // At the resolution the places were laid out for, exactly
              // those; the dialog grows with a larger font.
              scale = form->LayoutScale();
              if (form->get_screen()->get_resolution() <= 96)
                EXPECT_EQ(scale, 1);
              else
                EXPECT_GT(scale, 1);
              for (const auto& c : cases) places.push_back(c.control.get_allocation());
              form->get_window()->get_decorations(decorations);
              EXPECT_EQ(form->get_width(), at(417));
              EXPECT_EQ(form->get_height(), at(232));
            }}),
            StillOpen);
  EXPECT_EQ(decorations, Gdk::DECOR_BORDER | Gdk::DECOR_TITLE);
  ASSERT_EQ(places.size(), std::size(cases));
  for (size_t i = 0; i < places.size(); ++i) {
    const auto& c = cases[i];
    const auto& place = places[i];
    std::string text;
    if (auto* label = dynamic_cast<Gtk::Label*>(&c.control)) text = label->get_text();
    if (auto* entry = dynamic_cast<Gtk::Entry*>(&c.control)) {
      text = entry->get_text();
      EXPECT_FALSE(entry->get_editable());
      EXPECT_FALSE(entry->get_has_frame());
    }
    if (auto* button = dynamic_cast<Gtk::Button*>(&c.control)) text = button->get_label();
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(c.control.get_can_focus(),
              c.text == AuthorSiteAddress || c.text == AuthorMailAddress || c.text == "OK")
        << c.text;
    EXPECT_EQ(
        (std::vector{place.get_x(), place.get_y(), place.get_height()}),
        (std::vector{at(c.place.x), at(c.place.y), at(c.place.y + c.place.height) - at(c.place.y)}))
        << c.text;
    EXPECT_GE(place.get_width(), at(c.place.x + c.place.width) - at(c.place.x)) << c.text;
    EXPECT_LE(place.get_x() + place.get_width(), at(c.roomTo)) << c.text;
  }
  EXPECT_FALSE(form->get_resizable());
  EXPECT_FALSE(form->get_deletable());
  EXPECT_TRUE(form->BitBtn1().has_default());
}

// Whatever the font's size: each text in full within its control, and no
// control's text or picture over another's, all within the dialog.
TEST_F(About, EveryTextFitsItsPlaceAtAnyFontSize) {
  std::vector<std::pair<std::string, Gdk::Rectangle>> drawn;
  std::vector<std::string> cut;
  Gtk::Allocation client;
  EXPECT_EQ(Show({[&] {
              auto* area = dynamic_cast<Gtk::Container*>(form->get_child());
              ASSERT_NE(area, nullptr);
              client = area->get_allocation();
              for (Gtk::Widget* control : area->get_children()) {
                Gdk::Rectangle place = control->get_allocation();
                int width = 0, height = 0;
                std::string name = control->get_name();
                if (auto* label = dynamic_cast<Gtk::Label*>(control)) {
                  label->get_layout()->get_pixel_size(width, height);
                  name = label->get_text();
                } else if (auto* entry = dynamic_cast<Gtk::Entry*>(control)) {
                  entry->get_layout()->get_pixel_size(width, height);
                  name = entry->get_text();
                  // An entry draws its text in its text area only.
                  GdkRectangle text{};
                  gtk_entry_get_text_area(entry->gobj(), &text);
                  place = Gdk::Rectangle(place.get_x() + text.x, place.get_y() + text.y, text.width,
                                         text.height);
                }
                if (width > place.get_width() || height > place.get_height())
                  cut.push_back(name + " needs " + std::to_string(width) + "x" +
                                std::to_string(height) + ", has " +
                                std::to_string(place.get_width()) + "x" +
                                std::to_string(place.get_height()));
                drawn.emplace_back(name, place);
              }
              EXPECT_GE(form->get_width(), client.get_width());
              EXPECT_GE(form->get_height(), client.get_height());
            }}),
            StillOpen);
  EXPECT_EQ(cut, std::vector<std::string>{});
  ASSERT_EQ(drawn.size(), 12u);
  for (size_t i = 0; i < drawn.size(); ++i) {
    const auto& [name, place] = drawn[i];
    Gdk::Rectangle inside = place;
    bool overlap = false;
    EXPECT_EQ(inside.intersect(client, overlap), place) << name << " out of the dialog";
    for (size_t j = i + 1; j < drawn.size(); ++j) {
      Gdk::Rectangle both = place;
      both.intersect(drawn[j].second, overlap);
      EXPECT_FALSE(overlap) << name << " over " << drawn[j].first;
    }
  }
}

// The surface an image shows, held; null for none.
using SurfaceRef = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
SurfaceRef SurfaceOf(Gtk::Image& image) {
  cairo_surface_t* surface = nullptr;
  g_object_get(image.gobj(), "surface", &surface, nullptr);
  return SurfaceRef(surface, cairo_surface_destroy);
}

// The size in logical pixels of a picture, and whether it has a pixel for
// every device pixel of its image.
struct Picture {
  int width = 0, height = 0;
  bool fine = false;
};
Picture Measure(Gtk::Image& image, cairo_surface_t* surface) {
  double sx = 0, sy = 0;
  cairo_surface_get_device_scale(surface, &sx, &sy);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  return {static_cast<int>(w / sx), static_cast<int>(h / sy),
          sx == image.get_scale_factor() && sy == sx};
}

// Pictures are drawn for the screen's scale: as many pixels as the screen
// has for them, at the same size in logical pixels.
TEST_F(About, SmileIsDecodedWhenFirstShownAndGlyphFollowsState) {
  EXPECT_EQ(form->Image1().get_storage_type(), Gtk::IMAGE_EMPTY);
  Show({});
  SurfaceRef smile = SurfaceOf(form->Image1());
  ASSERT_TRUE(smile);
  const Picture face = Measure(form->Image1(), smile.get());
  EXPECT_EQ(face.width, 15);
  EXPECT_EQ(face.height, 15);
  EXPECT_TRUE(face.fine) << "scale " << form->Image1().get_scale_factor();
  // The middle of the face is yellow (pixels are B, G, R, A in memory).
  const int scale = form->Image1().get_scale_factor();
  const guint8* p = cairo_image_surface_get_data(smile.get()) +
                    7 * scale * cairo_image_surface_get_stride(smile.get()) + 7 * scale * 4;
  EXPECT_GT(p[2], 200);
  EXPECT_GT(p[1], 200);
  EXPECT_LT(p[0], 80);

  auto* glyph = dynamic_cast<Gtk::Image*>(form->BitBtn1().get_image());
  ASSERT_NE(glyph, nullptr);
  const SurfaceRef enabled = SurfaceOf(*glyph);
  ASSERT_TRUE(enabled);
  const Picture check = Measure(*glyph, enabled.get());
  EXPECT_EQ(check.width, 18);
  EXPECT_TRUE(check.fine);
  form->BitBtn1().set_sensitive(false);
  EXPECT_NE(SurfaceOf(*glyph), enabled);
  form->BitBtn1().set_sensitive(true);
  EXPECT_EQ(SurfaceOf(*glyph), enabled);
  EXPECT_TRUE(form->BitBtn1().get_always_show_image());
}

}  // namespace
}  // namespace yikes::test
