#pragma once
// What a screen reader is told of a control beyond what GTK tells by itself.
#include <gtkmm/widget.h>

#include <string>

namespace yikes {

void NameForScreenReader(Gtk::Widget& widget, const std::string& name);
void RoleForScreenReader(Gtk::Widget& widget, AtkRole role);

}  // namespace yikes
