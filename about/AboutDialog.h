#pragma once
// The about dialog ("О программе..."): one hidden instance made at start-up,
// shown modally from the Help menu as often as asked.
#include <gtkmm.h>

#include <memory>
#include <vector>

#include "core/Views.h"
#include "support/Picture.h"
#include "support/ScopedConnection.h"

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
  // The window it shows over from now on; its going cancels a showing.
  void SetOwner(Gtk::Window& owner);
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
  // How much larger than laid out the dialog is drawn: 1 for the font the
  // places were laid out for, more for a larger one.
  double LayoutScale() const { return Scale_; }

 private:
  // A control's place as laid out, and the room its text may take.
  struct TPlace {
    Gtk::Widget* Control;
    int X, Y, Width, Height;
    int RoomTo;  // where what stands to its right begins
  };
  bool KeyPressed(GdkEventKey* event);
  void ShowGlyph();
  void AskPlainFrame();
  void ReadPlaces();
  // Scales every place and the dialog by how much more room the texts need
  // than laid out, never less than as laid out.
  void FitToFont();

  Glib::RefPtr<Gtk::Builder> Builder_;
  Gtk::Label &StaticText1_, &Label1_, &Label3_, &Label5_, &Label6_, &Label7_, &Label9_, &Label10_;
  Gtk::Entry &Edit1_, &Edit2_;
  Gtk::Image& Image1_;
  Gtk::Button& BitBtn1_;
  Gtk::Image& BitBtn1Glyph_;
  Gtk::Fixed& ClientArea_;
  TPicture Check_, CheckDisabled_, Smile_;
  const TPicture* Glyph_ = nullptr;
  std::vector<TPlace> Places_;
  int ClientWidth_ = 0, ClientHeight_ = 0;
  double Scale_ = 1;
  Gtk::Widget* LastFocus_;
  TScopedConnection OwnerHidden_;
  int ModalResult_ = mrNone;
  bool Modal_ = false;
};

}  // namespace yikes
