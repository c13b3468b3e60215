#pragma once
// The about dialog ("О программе..."): one hidden instance made at start-up,
// shown modally from the Help menu as often as asked.
#include <gtkmm.h>

#include <memory>

#include "core/Views.h"

namespace yikes {

// Modal results as ShowModal returns them.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;

class TForm1 : public Gtk::Window, public IAboutDialog {
 public:
  // Builds the dialog hidden from its window description; transient for
  // owner when one is given. Throws when the description lacks a control.
  static std::unique_ptr<TForm1> Create(Gtk::Window* owner = nullptr);

  // For Gtk::Builder::get_widget_derived only.
  TForm1(BaseObjectType* object, const Glib::RefPtr<Gtk::Builder>& builder, Gtk::Window* owner);
  ~TForm1() override;

  // Shows the dialog modally and runs a nested loop until it closes; OK
  // gives mrOk, a close request (window manager, close(), hide(), the owner
  // going away) gives mrCancel.
  int ShowModal() override;
  // Ends a modal showing with this result; mrNone does nothing.
  void SetModalResult(int result);
  int ModalResult() const { return ModalResult_; }

  Gtk::Label& StaticText1() { return StaticText1_; }
  Gtk::Label& Label1() { return Label1_; }
  Gtk::Label& Label3() { return Label3_; }
  Gtk::Label& Label5() { return Label5_; }
  Gtk::Label& Label6() { return Label6_; }
  Gtk::Label& Label7() { return Label7_; }
  Gtk::Label& Label9() { return Label9_; }
  Gtk::Label& Label10() { return Label10_; }
  Gtk::Entry& Edit1() { return Edit1_; }
  Gtk::Entry& Edit2() { return Edit2_; }
  Gtk::Image& Image1() { return Image1_; }
  Gtk::Button& BitBtn1() { return BitBtn1_; }

 private:
  bool KeyPressed(GdkEventKey* event);
  void ShowGlyph();
  void AskPlainFrame();

  Glib::RefPtr<Gtk::Builder> Builder_;
  Gtk::Label &StaticText1_, &Label1_, &Label3_, &Label5_, &Label6_, &Label7_, &Label9_, &Label10_;
  Gtk::Entry &Edit1_, &Edit2_;
  Gtk::Image& Image1_;
  Gtk::Button& BitBtn1_;
  Gtk::Image& BitBtn1Glyph_;
  Glib::RefPtr<Gdk::Pixbuf> Check_, CheckDisabled_;
  Gtk::Widget* LastFocus_;
  sigc::connection OwnerHidden_;
  int ModalResult_ = mrNone;
  bool Modal_ = false;
};

}  // namespace yikes
