/*
 * Lays out a bar's wrapped line of words and two buttons, and turns the toolkit's response into
 * the yes or no that a derived bar receives in Answered.
 */
#include "page/PageBars.h"

namespace yikes {

TQuestionBar::TQuestionBar(const char* yes, const char* no, TErrorRoute onError)
    : OnError_(std::move(onError)) {
  set_message_type(Gtk::MESSAGE_QUESTION);
  Label_.set_line_wrap(true);
  // Breaks inside long words too, so unbroken text can't widen the window.
  Label_.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  Label_.set_xalign(0);
  Label_.set_selectable(false);
  Label_.show();
  if (auto* area = dynamic_cast<Gtk::Box*>(get_content_area()))
    area->pack_start(Label_, Gtk::PACK_EXPAND_WIDGET);
  Yes_ = add_button(yes, Gtk::RESPONSE_ACCEPT);
  No_ = add_button(no, Gtk::RESPONSE_REJECT);
}

void TQuestionBar::on_response(int response) {
  Guarded(OnError_, [&] { Answered(response == Gtk::RESPONSE_ACCEPT); });
}

}  // namespace yikes
