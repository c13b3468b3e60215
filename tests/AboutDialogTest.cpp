// The about dialog under Xvfb and a window manager: keys and clicks arrive
// as X events, sent while the dialog's own modal loop runs.
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <functional>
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

// Places as laid out for the small system font. A label may come out a
// little wider in another font, but never into what stands to its right;
// the rest keep their sizes exactly.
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
  std::vector<Gtk::Allocation> places;
  Gdk::WMDecoration decorations{};
  EXPECT_EQ(Show({[&] {
              for (const auto& c : cases) places.push_back(c.control.get_allocation());
              form->get_window()->get_decorations(decorations);
              EXPECT_EQ(form->get_width(), 417);
              EXPECT_EQ(form->get_height(), 232);
            }}),
            StillOpen);
  EXPECT_EQ(decorations, Gdk::DECOR_BORDER | Gdk::DECOR_TITLE);
  ASSERT_EQ(places.size(), std::size(cases));
  for (size_t i = 0; i < places.size(); ++i) {
    const auto& c = cases[i];
    const auto& at = places[i];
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
    EXPECT_EQ((std::vector{at.get_x(), at.get_y(), at.get_height()}),
              (std::vector{c.place.x, c.place.y, c.place.height}))
        << c.text;
    EXPECT_GE(at.get_width(), c.place.width) << c.text;
    EXPECT_LE(at.get_x() + at.get_width(), c.roomTo) << c.text;
  }
  EXPECT_FALSE(form->get_resizable());
  EXPECT_FALSE(form->get_deletable());
  EXPECT_TRUE(form->BitBtn1().has_default());
}

TEST_F(About, SmileIsDecodedWhenFirstShownAndGlyphFollowsState) {
  EXPECT_EQ(form->Image1().get_storage_type(), Gtk::IMAGE_EMPTY);
  Show({});
  auto smile = form->Image1().get_pixbuf();
  ASSERT_TRUE(smile);
  EXPECT_EQ(smile->get_width(), 15);
  EXPECT_EQ(smile->get_height(), 15);
  // The middle of the face is yellow.
  const guint8* p = smile->get_pixels() + 7 * smile->get_rowstride() + 7 * smile->get_n_channels();
  EXPECT_GT(p[0], 200);
  EXPECT_GT(p[1], 200);
  EXPECT_LT(p[2], 80);

  auto* glyph = dynamic_cast<Gtk::Image*>(form->BitBtn1().get_image());
  ASSERT_NE(glyph, nullptr);
  const auto enabled = glyph->get_pixbuf();
  form->BitBtn1().set_sensitive(false);
  const auto disabled = glyph->get_pixbuf();
  form->BitBtn1().set_sensitive(true);
  EXPECT_NE(enabled, disabled);
  EXPECT_EQ(glyph->get_pixbuf(), enabled);
  EXPECT_TRUE(form->BitBtn1().get_always_show_image());
}

}  // namespace
}  // namespace yikes::test
