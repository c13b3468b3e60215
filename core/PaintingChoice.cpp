/*
 * Decides on GL painting from the user's setting, the signs of a graphics device and the
 * renderer's name. AskDisplayGL serves to spare loading the driver; PaintWithGL gives the final
 * answer, taking an empty renderer as no GL.
 */
#include "core/PaintingChoice.h"

#include <glib.h>

#include <string>

namespace yikes {

TGLSetting ParseGLSetting(const char* value) {
  if (value == nullptr) return TGLSetting::Auto;
  if (g_ascii_strcasecmp(value, "on") == 0) return TGLSetting::On;
  if (g_ascii_strcasecmp(value, "off") == 0) return TGLSetting::Off;
  return TGLSetting::Auto;
}

bool IsSoftwareRenderer(std::string_view renderer) {
  if (renderer.empty()) return true;
  // The search is in a lowered copy, so the name is found in any ASCII case and anywhere in the
  // string.
  std::string lower(renderer);
  for (char& c : lower) c = g_ascii_tolower(c);
  // Mesa's CPU drivers, also under zink ("zink (llvmpipe …)"); "LLVM" alone
  // is a real card's shader compiler ("AMD Radeon … (navi23, LLVM 15.0.6)").
  for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
    if (lower.find(name) != std::string::npos) return true;
  return false;
}

bool AskDisplayGL(bool graphicsDevice, const char* alwaysSoftware) {
  if (!graphicsDevice) return false;
  if (alwaysSoftware == nullptr) return true;
  // Other values, such as "0" or an empty one, leave the display worth asking.
  for (const char* yes : {"1", "true", "y", "yes"})
    if (g_ascii_strcasecmp(alwaysSoftware, yes) == 0) return false;
  return true;
}

bool PaintWithGL(TGLSetting setting, std::string_view renderer) {
  // On and Off settle it without a look at the renderer: On paints with GL even on llvmpipe.
  switch (setting) {
    case TGLSetting::On:
      return true;
    case TGLSetting::Off:
      return false;
    case TGLSetting::Auto:
      break;
  }
  return !IsSoftwareRenderer(renderer);
}

}  // namespace yikes
