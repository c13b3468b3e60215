#pragma once
// Views for the window's logic that keep what a real control keeps (the
// box's text and the status) and do nothing else.
#include <string>

#include "core/Views.h"

namespace yikes::bench {

struct NullViews : IMainWindow, IAddressBox, IStatusBar, IBrowser {
  std::string text, status;
  void PostMessage(unsigned) override {}
  void Close() override {}
  void Quit() override {}
  void NewWindow() override {}
  void SetCoolBarVisible(bool) override {}
  void SetStatusBarVisible(bool) override {}
  void SetStopImageIndex(int) override {}
  void SendMail(const std::string&) override {}
  std::string Text() const override { return text; }
  void SetText(const std::string& t) override { text = t; }
  bool UserEditing() const override { return false; }
  void EndUserEdit() override {}
  void ListInsertedFirst(TAddressList::Handle) override {}
  void ListMovedFirst(TAddressList::Handle) override {}
  void SetPanelText(const std::string& t) override { status = t; }
  void Navigate(const std::string&) override {}
  void Stop() override {}
};

}  // namespace yikes::bench
