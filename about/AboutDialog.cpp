#include "about/AboutDialog.h"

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
      Check_(Gdk::Pixbuf::create_from_resource(ResourcePath("images/check.png"))),
      CheckDisabled_(Gdk::Pixbuf::create_from_resource(ResourcePath("images/check-disabled.png"))),
      // Tab goes round the controls in their order on screen (Edit1, Edit2,
      // BitBtn1); starting on BitBtn1 that is BitBtn1, Edit1, Edit2.
      LastFocus_(&BitBtn1_) {
  if (owner) set_transient_for(*owner);
  Edit1_.set_text(AuthorSiteAddress);
  Edit2_.set_text(AuthorMailAddress);
  set_default(BitBtn1_);
  ShowGlyph();

  BitBtn1_.signal_clicked().connect([this] { Guarded([this] { SetModalResult(mrOk); }); });
  BitBtn1_.signal_state_flags_changed().connect(
      [this](Gtk::StateFlags) { Guarded([this] { ShowGlyph(); }); });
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
      if (Image1_.get_storage_type() == Gtk::IMAGE_EMPTY)
        Image1_.set(Gdk::Pixbuf::create_from_resource(ResourcePath("images/smile.jpg")));
    });
  });
  if (owner) {
    OwnerHidden_ =
        owner->signal_hide().connect([this] { Guarded([this] { SetModalResult(mrCancel); }); });
  }
}

TForm1::~TForm1() { OwnerHidden_.disconnect(); }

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
  auto glyph = BitBtn1_.is_sensitive() ? Check_ : CheckDisabled_;
  if (BitBtn1Glyph_.get_pixbuf() != glyph) BitBtn1Glyph_.set(glyph);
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
