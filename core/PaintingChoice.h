#pragma once
// Whether pages are painted with GL: with a graphics card, as the engine does
// by default (3D transforms in perspective); with GL drawn by the CPU
// (llvmpipe and its kin) or none at all, without GL, which costs far less CPU
// and memory there. YIKES_GL=on|off overrides; anything else is "auto".
#include <string_view>

namespace yikes {

enum class TGLSetting { Auto, On, Off };

// YIKES_GL's value; unset (nullptr), empty or unknown is Auto.
TGLSetting ParseGLSetting(const char* value);

// A GL renderer string drawn by the CPU; "" (no GL at all) counts as one.
bool IsSoftwareRenderer(std::string_view renderer);

// Whether the display's GL is worth asking under Auto (asking loads its
// driver into the process: tens of MB, and up to 300 ms for llvmpipe): only
// with a graphics device on the machine (`graphicsDevice`: /dev/dri or
// NVIDIA's device) and Mesa not told to draw by the CPU (`alwaysSoftware`,
// LIBGL_ALWAYS_SOFTWARE's value, true as Mesa reads it: 1, true, y, yes).
// Not asked, the renderer counts as none.
bool AskDisplayGL(bool graphicsDevice, const char* alwaysSoftware);

// Whether to paint with GL under the setting, given the renderer the
// display's GL reports ("" when it has none).
bool PaintWithGL(TGLSetting setting, std::string_view renderer);

}  // namespace yikes
