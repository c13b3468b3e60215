#pragma once
// The find bar under a page: a text, «Далее» and «Назад», and where the
// current match stands («3 из 12»). Typing searches as it goes, letter case
// ignored, round the end of the page; Enter goes to the next match,
// Shift+Enter to the previous, Escape closes the bar, drops the highlight and
// gives the page the focus back. A changed text, or the bar opened again,
// starts at the page's first match: the count is right only from there.
#include <gtkmm.h>
#include <webkit2/webkit2.h>

#include <exception>
#include <functional>

#include "core/MatchCount.h"

namespace yikes {

class TFindBar : public Gtk::Box {
 public:
  TFindBar(WebKitWebView* view, std::function<void(std::exception_ptr)> onError);
  ~TFindBar() override;
  TFindBar(const TFindBar&) = delete;
  TFindBar& operator=(const TFindBar&) = delete;

  // Shows the bar with its text selected and the focus in it; a text left
  // from before is searched again.
  void Open();
  void Close();
  void Next();
  void Previous();

  Gtk::Entry& Entry() { return Entry_; }
  Gtk::Button& NextButton() { return Next_; }
  Gtk::Button& PreviousButton() { return Previous_; }
  Gtk::Label& CountLabel() { return Count_; }

 private:
  static void NotFound(WebKitFindController* finder, gpointer self) noexcept;
  static void Counted(WebKitFindController* finder, guint count, gpointer self) noexcept;
  static void LoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) noexcept;
  void Search();
  void ShowCount();
  bool EntryKey(GdkEventKey* event);
  // Runs a handler of a GTK signal; its error goes to the error route.
  template <class F>
  void Guard(F&& handler) noexcept;

  WebKitWebView* View_;
  WebKitFindController* Finder_;
  std::function<void(std::exception_ptr)> OnError_;
  Gtk::Entry Entry_;
  Gtk::Button Next_{"Далее"};
  Gtk::Button Previous_{"Назад"};
  Gtk::Label Count_;
  Gtk::Button Close_;
  TMatchCount Matches_;
  gulong Ids_[3] = {};
};

}  // namespace yikes
