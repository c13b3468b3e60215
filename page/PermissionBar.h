#pragma once
// A site's ask for a permission (TPermissionGate decides when one is asked):
// a bar over the page naming the site and what it wants, with «Разрешить»
// and «Запретить». The answer goes to the browser, which keeps it for the
// run and answers the page; the bar goes. Unanswered, it goes with the page.
#include <functional>
#include <memory>
#include <string>

#include "browser/PageEvents.h"
#include "page/PageBars.h"

namespace yikes {

class TPermissionBar;

class TPermissionBars : public TBarStack<TPermissionBar> {
 public:
  // Gets the user's answer to a question: its site and key, allowed or not.
  using TAnswer =
      std::function<void(const std::string& site, const std::string& key, bool allowed)>;

  TPermissionBars(TAnswer answer, TErrorRoute onError)
      : Answer_(std::move(answer)), OnError_(std::move(onError)) {}

  void Ask(const TPermissionQuestion& question);

 private:
  friend class TPermissionBar;
  TAnswer Answer_;
  TErrorRoute OnError_;
};

class TPermissionBar : public TQuestionBar {
 public:
  TPermissionBar(TPermissionBars& owner, TPermissionQuestion question, TErrorRoute onError);

  const TPermissionQuestion& Question() const { return Question_; }
  Gtk::Button& AllowButton() { return YesButton(); }
  Gtk::Button& DenyButton() { return NoButton(); }

 private:
  void Answered(bool allowed) override;

  TPermissionBars& Owner_;
  TPermissionQuestion Question_;
};

}  // namespace yikes
