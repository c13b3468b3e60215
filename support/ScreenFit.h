#pragma once
// Windows and texts kept within the screen, whatever a page puts in them.
#include <gtkmm.h>

namespace yikes {

// The work area of the monitor that shows `widget`'s window (or of the
// first monitor); `fallback` when there is none.
GdkRectangle WorkAreaOf(GtkWidget* widget, GdkRectangle fallback);

// Wraps the label's text at `lineChars`, within any word: a page's long word
// never stretches its window past the screen.
void WrapWithin(Gtk::Label& label, int lineChars);

}  // namespace yikes
