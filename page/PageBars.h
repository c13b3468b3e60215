#pragma once
// The bars over a page that ask the user one thing each (a file the page
// offered unasked, a site's ask for a permission): a line of words and two
// buttons on a GtkInfoBar, answered once; a stack of them above the page,
// shown while it holds one. A bar goes once answered, out of its own
// handler, or with the others when the user goes elsewhere.
#include <gtkmm.h>

#include <list>
#include <memory>
#include <string>

#include "support/DeleteLater.h"
#include "support/ErrorRoute.h"

namespace yikes {

class TQuestionBar : public Gtk::InfoBar {
 public:
  // `yes` and `no`: the buttons' words, in that order.
  TQuestionBar(const char* yes, const char* no, TErrorRoute onError);

  void SetText(const std::string& text) { Label_.set_text(text); }
  std::string Text() const { return Label_.get_text(); }
  Gtk::Button& YesButton() { return *Yes_; }
  Gtk::Button& NoButton() { return *No_; }

 protected:
  // The user's answer: `yes`, the first button; anything else is no.
  virtual void Answered(bool yes) = 0;

 private:
  void on_response(int response) override;

  TErrorRoute OnError_;
  Gtk::Label Label_;
  Gtk::Button* Yes_;
  Gtk::Button* No_;
};

template <class TBar>
class TBarStack : public Gtk::Box {
 public:
  TBarStack() : Gtk::Box(Gtk::ORIENTATION_VERTICAL) { set_no_show_all(true); }
  ~TBarStack() override { Clear(); }
  TBarStack(const TBarStack&) = delete;
  TBarStack& operator=(const TBarStack&) = delete;

  TBar& Add(std::unique_ptr<TBar> bar) {
    Bars_.push_back(std::move(bar));
    pack_start(*Bars_.back(), Gtk::PACK_SHRINK);
    Bars_.back()->show();
    show();
    return *Bars_.back();
  }
  // Where the keyboard goes when it was on a bar that goes (the page):
  // left on no widget, the page's next click would not count as the user's.
  void SetFocusBack(Gtk::Widget& widget) { FocusBack_ = &widget; }

  // An answered bar goes, once out of its own handler.
  void Remove(TBar& bar) {
    GiveFocusBack(bar);
    remove(bar);
    Closing_.Take(Bars_, bar);
    if (Bars_.empty()) hide();
  }
  // Every bar goes, unanswered.
  void Clear() {
    std::list<std::unique_ptr<TBar>> bars;
    bars.swap(Bars_);
    for (auto& bar : bars) {
      GiveFocusBack(*bar);
      remove(*bar);
    }
    hide();
  }
  std::list<TBar*> Bars() const {
    std::list<TBar*> bars;
    for (const auto& bar : Bars_) bars.push_back(bar.get());
    return bars;
  }

 private:
  void GiveFocusBack(TBar& bar) {
    auto* top = dynamic_cast<Gtk::Window*>(get_toplevel());
    Gtk::Widget* focus = top != nullptr ? top->get_focus() : nullptr;
    if (FocusBack_ != nullptr && focus != nullptr && (focus == &bar || focus->is_ancestor(bar)))
      FocusBack_->grab_focus();
  }

  std::list<std::unique_ptr<TBar>> Bars_;
  TDeleteLater Closing_;
  Gtk::Widget* FocusBack_ = nullptr;
};

}  // namespace yikes
