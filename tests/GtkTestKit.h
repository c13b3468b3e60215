#pragma once
// Driving GTK as a user would: key presses queued as GDK events, so they
// pass through GDK's event handling, GTK's key routing and the focused
// control's own handlers.
#include <gtkmm.h>

#include <functional>
#include <string>

namespace yikes::test {

// Presses and releases a key on the toplevel window of `widget`.
void SendKey(Gtk::Widget& widget, guint keyval, guint modifiers = 0);
// Types each character of a text as key presses.
void TypeText(Gtk::Widget& widget, const std::string& text);
// Lets the main loop dispatch what is pending (and runs idle work).
void Flush();
// While `during` runs a nested loop (a modal box), `inside` is called once a
// toplevel with the title appears; returns whether it appeared.
bool WhileModal(const std::string& title, const std::function<void()>& during,
                const std::function<void(Gtk::Window&)>& inside);

}  // namespace yikes::test
