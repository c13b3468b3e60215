#pragma once
// Fakes of the window's views that record what the logic did to them.
#include <stdexcept>
#include <string>
#include <vector>

#include "core/MainForm.h"

namespace yikes::test {

struct FakeAddressBox : IAddressBox {
  std::string text;
  bool editing = false;  // the user typed into the focused box
  bool UserEditing() const override { return editing; }
  void EndUserEdit() override { editing = false; }
  std::vector<std::string> list;  // newest first, as the box would show it
  std::string Text() const override { return text; }
  void SetText(const std::string& t) override {
    text = t;
    editing = false;
  }
  void ListInsertedFirst(TAddressList::Handle e) override { list.insert(list.begin(), e->Text); }
  void ListMovedFirst(TAddressList::Handle e) override {
    std::erase(list, e->Text);
    list.insert(list.begin(), e->Text);
  }
};

struct FakeStatusBar : IStatusBar {
  std::string text = "KettleFox";
  void SetPanelText(const std::string& t) override { text = t; }
};

struct FakeBrowser : IBrowser {
  std::vector<std::string> navigations;
  int stops = 0;
  bool fail = false;
  void Navigate(const std::string& url) override {
    if (fail) throw std::runtime_error("navigation refused");
    navigations.push_back(url);
  }
  void Stop() override {
    if (fail) throw std::runtime_error("stop refused");
    ++stops;
  }
};

struct FakeWindow : IMainWindow {
  std::vector<unsigned> posted;
  bool closed = false, quit = false, coolBar = true, statusBar = true;
  int stopImage = 2;
  int newWindows = 0;
  std::vector<std::string> mails;
  void PostMessage(unsigned m) override { posted.push_back(m); }
  void Close() override { closed = true; }
  void Quit() override { quit = true; }
  void NewWindow() override { ++newWindows; }
  void SetCoolBarVisible(bool v) override { coolBar = v; }
  void SetStatusBarVisible(bool v) override { statusBar = v; }
  void SetStopImageIndex(int i) override { stopImage = i; }
  void SendMail(const std::string& uri) override { mails.push_back(uri); }
};

struct FakeCheckItem : ICheckItem {
  bool checked = true;
  bool Checked() const override { return checked; }
  void SetChecked(bool c) override { checked = c; }
};

// The form wired to fakes, created as the window creates it.
struct FormFixture {
  FakeWindow window;
  FakeAddressBox urls;
  FakeStatusBar status;
  FakeBrowser browser;
  TMainForm form{{window, urls, status, browser}};
  FormFixture() { form.FormCreate(); }

  // The user types an address and presses Enter; the engine reports it.
  void Open(const std::string& url) {
    urls.SetText(url);
    form.URLsKeyDown(13, 0);
    form.WebBrowser1BeforeNavigate2(url);
  }
};

}  // namespace yikes::test
