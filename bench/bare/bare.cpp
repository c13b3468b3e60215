// The floor: the least a program on the same engine can be. One window, one
// web view in the same kind of web context as the browser's (ephemeral,
// sandboxed, failing on TLS errors, browser cache model), opening the same
// start address the same way: fixed in the program, no command line.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "core/Constants.h"

int main() {
  gtk_init(nullptr, nullptr);

  WebKitWebsiteDataManager* data = webkit_website_data_manager_new_ephemeral();
  webkit_website_data_manager_set_tls_errors_policy(data, WEBKIT_TLS_ERRORS_POLICY_FAIL);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  webkit_web_context_set_sandbox_enabled(context, TRUE);
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_WEB_BROWSER);

  GtkWidget* view = webkit_web_view_new_with_context(context);
  webkit_settings_set_javascript_can_open_windows_automatically(
      webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view)), FALSE);

  // The browser's main window size, so both paint the same area at most.
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 651, 525);
  gtk_container_add(GTK_CONTAINER(window), view);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_widget_show_all(window);

  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), yikes::StartPageAddress);
  gtk_main();
  return 0;
}
