#pragma once
// A text shown with a widget's next frame: reports may come faster than
// frames, and only the last of them is worth drawing.
#include <gtkmm/widget.h>

#include <functional>
#include <optional>
#include <string>

namespace yikes {

class TNextFrame {
 public:
  // `show` puts the text into `widget`; an error it throws goes to the box.
  TNextFrame(Gtk::Widget& widget, std::function<void(const std::string&)> show);
  ~TNextFrame();
  TNextFrame(const TNextFrame&) = delete;
  TNextFrame& operator=(const TNextFrame&) = delete;

  // Shows `text` with the next frame, instead of any text still waiting.
  void Set(std::string text);
  // The text waiting for its frame, if any.
  const std::optional<std::string>& Pending() const { return Pending_; }
  // Shows the waiting text now.
  void Flush();
  // Forgets the waiting text.
  void Drop() { Pending_.reset(); }

 private:
  Gtk::Widget& Widget_;
  std::function<void(const std::string&)> Show_;
  std::optional<std::string> Pending_;
  guint Tick_ = 0;
};

}  // namespace yikes
