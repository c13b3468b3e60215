// The program's module in each of the engine's content processes: a frame
// of another site than the page's gets no script dialogs. The browser's
// dialog is titled with the page's site, and the engine does not tell it
// which frame asks: a frame could ask for a password in the page's name.
//
// Each window object of the page's default script world, as the engine makes
// it and before any script can reach it (a frame's document, and any blank,
// srcdoc, written or javascript: child it makes), is set up here:
// - in a frame of another site (core/FrameSite.h; the site from the public-
//   suffix list), alert, confirm and prompt answer at once as cancelled
//   (undefined, false, null), and stay so: neither writable nor deletable;
// - anywhere else, each calls the engine's own on its own window whatever
//   `this` it is given: the engine's would else run on the window passed as
//   `this`, so a frame could call a window of its site (one it opened) with
//   its own as `this`, and ask in the page's name.
#include <libsoup/soup.h>
#include <webkit2/webkit-web-extension.h>

#include <string>

#include "core/FrameSite.h"

namespace yikes {
namespace {

// Neither writable nor configurable, said outright: a property defined anew
// keeps what is left unsaid, and the engine's are both.
constexpr const char* Refuse = R"((() => {
  for (const [name, answer] of [["alert", undefined], ["confirm", false], ["prompt", null]])
    Object.defineProperty(window, name, {value: {[name]() { return answer; }}[name],
                                         writable: false, configurable: false});
})())";

// Bound to no `this`: the engine's function then takes its own window. A
// page may still replace them, as it may the engine's.
constexpr const char* BindToOwnWindow = R"((() => {
  for (const name of ["alert", "confirm", "prompt"]) {
    const own = Function.prototype.bind.call(window[name], undefined);
    Object.defineProperty(own, "name", {value: name});
    window[name] = own;
  }
})())";

std::string BaseDomain(const std::string& host) {
  GError* error = nullptr;
  const char* base = soup_tld_get_base_domain(host.c_str(), &error);
  if (error != nullptr) {
    g_error_free(error);
    return {};
  }
  return base != nullptr ? base : "";
}

// The property as text; "" when it is none.
std::string Text(JSCValue* value) {
  if (value == nullptr || !jsc_value_is_string(value)) return {};
  gchar* text = jsc_value_to_string(value);
  std::string result = text != nullptr ? text : "";
  g_free(text);
  return result;
}

std::string TextProperty(JSCValue* object, const char* name) {
  JSCValue* value = jsc_value_object_get_property(object, name);
  std::string text = Text(value);
  g_clear_object(&value);
  return text;
}

// The top page's origin as the window sees it, whatever the page's own
// scripts have done to theirs: the last of its location's ancestor origins.
std::string TopOrigin(JSCValue* window) {
  JSCValue* location = jsc_value_object_get_property(window, "location");
  JSCValue* ancestors = jsc_value_object_get_property(location, "ancestorOrigins");
  JSCValue* length = jsc_value_object_get_property(ancestors, "length");
  const gint32 count = jsc_value_is_number(length) ? jsc_value_to_int32(length) : 0;
  std::string origin;
  if (count > 0) {
    JSCValue* last = jsc_value_object_get_property_at_index(ancestors, count - 1);
    origin = Text(last);
    g_clear_object(&last);
  }
  g_clear_object(&length);
  g_clear_object(&ancestors);
  g_clear_object(&location);
  return origin;
}

void WindowCleared(WebKitScriptWorld* world, WebKitWebPage*, WebKitFrame* frame,
                   gpointer) noexcept {
  JSCContext* context = webkit_frame_get_js_context_for_script_world(frame, world);
  bool refused = false;
  if (!webkit_frame_is_main_frame(frame)) {
    // Read before any script of the window has run: its own origin (an
    // opaque one for a sandboxed frame, its maker's for a blank child).
    JSCValue* window = jsc_context_get_global_object(context);
    refused = !SameSite(TextProperty(window, "origin"), TopOrigin(window), BaseDomain);
    g_object_unref(window);
  }
  JSCValue* result = jsc_context_evaluate(context, refused ? Refuse : BindToOwnWindow, -1);
  g_clear_object(&result);
  // Nothing of it for the page to find.
  jsc_context_clear_exception(context);
  g_object_unref(context);
}

}  // namespace
}  // namespace yikes

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension*) {
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared",
                   G_CALLBACK(yikes::WindowCleared), nullptr);
}
