#pragma once
// The find bar under a page: a text, «Далее» and «Назад», and where the
// current match stands («3 из 12»). Typing searches as it goes, letter case
// ignored, round the end of the page; Enter goes to the next match,
// Shift+Enter to the previous, Escape closes the bar, drops the highlight and
// gives the page the focus back. A changed text, or the bar opened again,
// starts at the page's first match: the count is right only from there.
#include <gtkmm.h>
#include <webkit2/webkit2.h>

#include "core/MatchCount.h"
#include "support/ErrorRoute.h"

namespace yikes {

class TFindBar : public Gtk::Box {
 public:
  TFindBar(WebKitWebView* view, TErrorRoute onError);
  TFindBar(const TFindBar&) = delete;
  TFindBar& operator=(const TFindBar&) = delete;

  // Shows the bar with its text selected and the focus in it; a text left
  // from before is searched again.
  void Open();
  void Close();
  void Next();
  void Previous();
  // The engine's find results, and another document on screen.
  void NotFound();
  void Counted(unsigned count);
  void PageCommitted();

  Gtk::Entry& Entry() { return Entry_; }
  Gtk::Button& NextButton() { return Next_; }
  Gtk::Button& PreviousButton() { return Previous_; }
  Gtk::Label& CountLabel() { return Count_; }

 private:
  void Search();
  void ShowCount();
  bool EntryKey(GdkEventKey* event);

  WebKitWebView* View_;
  WebKitFindController* Finder_;
  TErrorRoute OnError_;
  Gtk::Entry Entry_;
  Gtk::Button Next_{"Далее"};
  Gtk::Button Previous_{"Назад"};
  Gtk::Label Count_;
  Gtk::Button Close_;
  TMatchCount Matches_;
};

}  // namespace yikes
