#pragma once
// The main window: its description loaded from the resources, the band
// container and the web view made in code, every control wired to the
// window's logic (TMainForm). Every GTK and WebKit signal the window listens
// to is connected in Wire().
#include <gtkmm.h>

#include <array>
#include <memory>
#include <vector>

#include "browser/WebBrowser.h"
#include "main/GtkAddressBox.h"
#include "main/GtkCoolBar.h"
#include "main/IdleUpdater.h"
#include "main/MainForm.h"

namespace yikes {

class GtkMainForm : private IMainWindow, private IStatusBar {
 public:
  GtkMainForm();
  ~GtkMainForm() override;
  GtkMainForm(const GtkMainForm&) = delete;
  GtkMainForm& operator=(const GtkMainForm&) = delete;

  Gtk::Window& Window() { return *Window_; }
  TMainForm& Form() { return Form_; }
  TWebBrowser& Browser() { return WebBrowser1_; }
  GtkAddressBox& URLs() { return *URLs_; }
  GtkCoolBar& CoolBar() { return CoolBar1_; }
  TIdleUpdater& Idle() { return *Idle_; }
  // A control of the window description, by name; throws if absent.
  template <class T>
  T& Get(const char* name) {
    T* widget = nullptr;
    Builder_->get_widget(name, widget);
    if (widget == nullptr) throw std::runtime_error(std::string("no control ") + name);
    return *widget;
  }
  int StopImageIndex() const { return StopImage_; }

  // Opens the user's mail client with the prepared message. Shows the
  // "Error sending mail" box when nothing can take it.
  void SendMailToAuthor();

 private:
  struct HotButton {
    Gtk::ToolButton* Button = nullptr;
    Gtk::Image Image;
    const std::vector<Glib::RefPtr<Gdk::Pixbuf>>* Normal = nullptr;
    const std::vector<Glib::RefPtr<Gdk::Pixbuf>>* Hot = nullptr;
    int Index = 0;
    bool Pointer = false;
    void Show();
  };

  void Wire();
  void AddAction(const char* name, TAction* action);
  HotButton& AddHotButton(const char* name, const std::vector<Glib::RefPtr<Gdk::Pixbuf>>& normal,
                          const std::vector<Glib::RefPtr<Gdk::Pixbuf>>& hot, int index);
  bool WindowKeyPress(GdkEventKey* event);
  void WindowActivated();
  void WireMenuLetters(Gtk::MenuShell& shell);
  bool MenuKeyPress(Gtk::MenuShell& shell, GdkEventKey* event);

  // IMainWindow
  void PostMessage(unsigned message) override;
  void Close() override;
  void SetCoolBarVisible(bool visible) override;
  void SetStatusBarVisible(bool visible) override;
  void SetStopImageIndex(int index) override;
  // IStatusBar
  void SetPanelText(const std::string& text) override;

  Glib::RefPtr<Gtk::Builder> Builder_;
  std::unique_ptr<Gtk::Window> Window_;
  GtkCoolBar CoolBar1_;
  TWebBrowser WebBrowser1_;
  std::unique_ptr<GtkAddressBox> URLs_;
  TMainForm Form_;
  std::unique_ptr<TIdleUpdater> Idle_;
  Glib::RefPtr<Gio::SimpleActionGroup> Actions_;
  std::vector<Glib::RefPtr<Gdk::Pixbuf>> NavigatorImages_, NavigatorHotImages_, LinksImages_,
      LinksHotImages_;
  std::vector<std::unique_ptr<HotButton>> HotButtons_;
  HotButton* StopBtn_ = nullptr;
  // Set on every navigation: looked up once.
  Gtk::Label* StatusPanel_ = nullptr;
  int StopImage_ = 2;
  class CheckItem;
  std::unique_ptr<CheckItem> Toolbar3_, Statusbar2_;
};

}  // namespace yikes
