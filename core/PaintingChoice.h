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

// Whether to paint with GL under the setting, given the renderer the
// display's GL reports ("" when it has none).
bool PaintWithGL(TGLSetting setting, std::string_view renderer);

}  // namespace yikes
