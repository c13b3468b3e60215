/*
 * Both functions write straight to the widget's ATK object, so a later call replaces the earlier
 * value.
 */
#include "support/Accessible.h"

namespace yikes {

void NameForScreenReader(Gtk::Widget& widget, const std::string& name) {
  atk_object_set_name(gtk_widget_get_accessible(widget.gobj()), name.c_str());
}

void RoleForScreenReader(Gtk::Widget& widget, AtkRole role) {
  atk_object_set_role(gtk_widget_get_accessible(widget.gobj()), role);
}

}  // namespace yikes
