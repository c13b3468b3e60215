#include "about/AboutDialog.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "core/Constants.h"
#include "support/ErrorBox.h"
#include "support/Resources.h"

namespace yikes {
namespace {

Glib::RefPtr<Gtk::Builder> LoadForm() {
  RegisterResources();
  InstallStyleSheet("about.css");
  return Gtk::Builder::create_from_resource(ResourcePath("Form1.ui"));
}

// A control the description must hold; its absence is an error now, not a
// null pointer later.
template <class T>
T& Need(const Glib::RefPtr<Gtk::Builder>& builder, const char* name) {
  T* widget = nullptr;
  builder->get_widget(name, widget);
  if (!widget) throw std::runtime_error(std::string("Form1.ui lacks the control ") + name);
  return *widget;
}

bool IsEnter(guint keyval) {
  return keyval == GDK_KEY_Return || keyval == GDK_KEY_KP_Enter || keyval == GDK_KEY_ISO_Enter;
}

}  // namespace

std::unique_ptr<TForm1> TForm1::Create(Gtk::Window* owner) {
  auto builder = LoadForm();
  TForm1* form = nullptr;
  builder->get_widget_derived("Form1", form, owner);
  if (!form) throw std::runtime_error("Form1.ui lacks the window Form1");
  return std::unique_ptr<TForm1>(form);
}

TForm1::TForm1(BaseObjectType* object, const Glib::RefPtr<Gtk::Builder>& builder,
               Gtk::Window* owner)
    : Gtk::Window(object),
      Builder_(builder),
      StaticText1_(Need<Gtk::Label>(builder, "StaticText1")),
      Label1_(Need<Gtk::Label>(builder, "Label1")),
      Label3_(Need<Gtk::Label>(builder, "Label3")),
      Label5_(Need<Gtk::Label>(builder, "Label5")),
      Label6_(Need<Gtk::Label>(builder, "Label6")),
      Label7_(Need<Gtk::Label>(builder, "Label7")),
      Label9_(Need<Gtk::Label>(builder, "Label9")),
      Label10_(Need<Gtk::Label>(builder, "Label10")),
      Edit1_(Need<Gtk::Entry>(builder, "Edit1")),
      Edit2_(Need<Gtk::Entry>(builder, "Edit2")),
      Image1_(Need<Gtk::Image>(builder, "Image1")),
      BitBtn1_(Need<Gtk::Button>(builder, "BitBtn1")),
      BitBtn1Glyph_(Need<Gtk::Image>(builder, "BitBtn1Glyph")),
      ClientArea_(Need<Gtk::Fixed>(builder, "ClientArea")),
      Check_("images/check.png"),
      CheckDisabled_("images/check-disabled.png"),
      Smile_("images/smile.jpg"),
      // Tab goes round the controls in their order on screen (Edit1, Edit2,
      // BitBtn1); starting on BitBtn1 that is BitBtn1, Edit1, Edit2.
      LastFocus_(&BitBtn1_) {
  Edit1_.set_text(AuthorSiteAddress);
  Edit2_.set_text(AuthorMailAddress);
  set_default(BitBtn1_);
  ShowGlyph();
  ReadPlaces();
  // Fitted whenever a control's font may have changed: once its style is
  // known, and with the desktop's font settings. The last control told sees
  // every other's font as it is.
  for (const TPlace& place : Places_)
    place.Control->signal_style_updated().connect([this] { Guarded([this] { FitToFont(); }); });

  BitBtn1_.signal_clicked().connect([this] { Guarded([this] { SetModalResult(mrOk); }); });
  BitBtn1_.signal_state_flags_changed().connect(
      [this](Gtk::StateFlags) { Guarded([this] { ShowGlyph(); }); });
  BitBtn1Glyph_.property_scale_factor().signal_changed().connect([this] {
    Guarded([this] {
      Glyph_ = nullptr;
      ShowGlyph();
    });
  });
  Image1_.property_scale_factor().signal_changed().connect([this] {
    Guarded([this] {
      if (Image1_.get_storage_type() != Gtk::IMAGE_EMPTY) ShowPicture(Image1_, Smile_);
    });
  });
  // Key handling comes before the controls' own, so Enter and Escape mean
  // the same whichever control has the focus.
  signal_key_press_event().connect(
      [this](GdkEventKey* event) {
        bool handled = false;
        Guarded([&] { handled = KeyPressed(event); });
        return handled;
      },
      false);
  signal_delete_event().connect([this](GdkEventAny*) {
    Guarded([this] { SetModalResult(mrCancel); });
    return true;  // hidden by ShowModal, never destroyed
  });
  // Hidden by anyone else while modal (the program going down): Cancel.
  signal_hide().connect([this] { Guarded([this] { SetModalResult(mrCancel); }); });
  signal_realize().connect([this] { Guarded([this] { AskPlainFrame(); }); }, true);
  // The smile is decoded when it is first shown, not at start-up.
  Image1_.signal_map().connect([this] {
    Guarded([this] {
      if (Image1_.get_storage_type() == Gtk::IMAGE_EMPTY) ShowPicture(Image1_, Smile_);
    });
  });
  if (owner) SetOwner(*owner);
}

void TForm1::SetOwner(Gtk::Window& owner) {
  set_transient_for(owner);
  OwnerHidden_ =
      owner.signal_hide().connect([this] { Guarded([this] { SetModalResult(mrCancel); }); });
}

TForm1::~TForm1() { OwnerHidden_.Disconnect(); }

int TForm1::ShowModal() {
  if (Modal_ || get_visible()) throw std::logic_error("Cannot make a visible window modal");
  ModalResult_ = mrNone;
  Modal_ = true;
  show();
  LastFocus_->grab_focus();
  present();
  auto context = Glib::MainContext::get_default();
  while (ModalResult_ == mrNone) context->iteration(true);
  if (Gtk::Widget* focus = get_focus(); focus == &BitBtn1_ || focus == &Edit1_ || focus == &Edit2_)
    LastFocus_ = focus;
  Modal_ = false;
  hide();
  return ModalResult_;
}

void TForm1::SetModalResult(int result) {
  if (Modal_ && ModalResult_ == mrNone) ModalResult_ = result;
}

bool TForm1::KeyPressed(GdkEventKey* event) {
  if (event->keyval == GDK_KEY_Escape) return true;  // a dialog without Cancel ignores it
  if (!IsEnter(event->keyval)) return false;
  const auto mods = GdkModifierType(GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_MOD1_MASK);
  Gtk::Widget* focus = get_focus();
  if ((event->state & mods) == 0 && (focus == &BitBtn1_ || focus == &Edit1_ || focus == &Edit2_))
    SetModalResult(mrOk);
  return true;
}

void TForm1::ShowGlyph() {
  const TPicture* glyph = BitBtn1_.is_sensitive() ? &Check_ : &CheckDisabled_;
  if (Glyph_ == glyph) return;
  Glyph_ = glyph;
  ShowPicture(BitBtn1Glyph_, *glyph);
}

void TForm1::ReadPlaces() {
  ClientArea_.get_size_request(ClientWidth_, ClientHeight_);
  for (Gtk::Widget* control : ClientArea_.get_children()) {
    TPlace place{control, 0, 0, 0, 0, 0};
    gtk_container_child_get(GTK_CONTAINER(ClientArea_.gobj()), control->gobj(), "x", &place.X, "y",
                            &place.Y, nullptr);
    control->get_size_request(place.Width, place.Height);
    Places_.push_back(place);
  }
  for (TPlace& place : Places_) {
    // A label's text may run on up to the next control on its line; any
    // other control's stays within its own place.
    place.RoomTo = place.X + place.Width;
    if (!dynamic_cast<Gtk::Label*>(place.Control)) continue;
    place.RoomTo = ClientWidth_;
    for (const TPlace& other : Places_)
      if (other.X > place.X && other.Y < place.Y + place.Height && place.Y < other.Y + other.Height)
        place.RoomTo = std::min(place.RoomTo, other.X);
  }
}

void TForm1::FitToFont() {
  struct Need {
    const TPlace& Place;
    int Width, Height;
  };
  std::vector<Need> needs;
  for (const TPlace& place : Places_) {
    if (dynamic_cast<Gtk::Image*>(place.Control)) continue;  // pictures keep their size
    // What the text needs, without the place's size.
    int width = 0, height = 0, ignored = 0;
    place.Control->set_size_request(-1, -1);
    place.Control->get_preferred_width(ignored, width);
    place.Control->get_preferred_height(ignored, height);
    if (auto* entry = dynamic_cast<Gtk::Entry*>(place.Control)) {
      // An entry asks for a width of its own; its text may need more.
      int textWidth = 0, textHeight = 0;
      entry->get_layout()->get_pixel_size(textWidth, textHeight);
      const Gtk::Border padding = entry->get_style_context()->get_padding(entry->get_state_flags());
      // One pixel more for the cursor at the end.
      width = textWidth + padding.get_left() + padding.get_right() + 1;
    }
    needs.push_back({place, width, height});
  }
  // Edges, not sizes, are scaled: places that met still meet.
  double scale = 1;
  auto at = [&scale](int edge) { return static_cast<int>(std::lround(edge * scale)); };
  auto fits = [&](const Need& need) {
    const TPlace& place = need.Place;
    return at(place.RoomTo) - at(place.X) >= need.Width &&
           at(place.Y + place.Height) - at(place.Y) >= need.Height;
  };
  // The least scale, in steps of a hundredth, at which every text fits.
  while (!std::all_of(needs.begin(), needs.end(), fits) && scale < 10) scale += 0.01;
  Scale_ = scale;
  for (const TPlace& place : Places_) {
    ClientArea_.move(*place.Control, at(place.X), at(place.Y));
    place.Control->set_size_request(at(place.X + place.Width) - at(place.X),
                                    at(place.Y + place.Height) - at(place.Y));
  }
  ClientArea_.set_size_request(at(ClientWidth_), at(ClientHeight_));
}

// A plain frame: border and caption, no system menu, no title-bar buttons;
// and nothing offered by the window manager but moving it.
void TForm1::AskPlainFrame() {
  if (auto window = get_window()) {
    window->set_decorations(Gdk::DECOR_BORDER | Gdk::DECOR_TITLE);
    window->set_functions(Gdk::FUNC_MOVE);
  }
}

}  // namespace yikes
