// Whether pages are painted with GL, from the setting and the renderer.
#include <gtest/gtest.h>

#include "core/PaintingChoice.h"

namespace yikes::test {
namespace {

// Checks the decisions about painting with GL on plain strings and flags, so no display or
// graphics card is needed. The setting's text becomes On, Off or Auto; the first two settle the
// matter, and Auto leaves it to the renderer's name. Whether the display is asked for GL at all is
// a separate decision. The setting must match as a whole, case aside: "on " with its trailing
// space is Auto.
TEST(PaintingChoice, SettingIsOnOffOrElseAuto) {
  const struct {
    const char* value;
    TGLSetting setting;
  } cases[] = {
      {nullptr, TGLSetting::Auto}, {"", TGLSetting::Auto},     {"auto", TGLSetting::Auto},
      {"on", TGLSetting::On},      {"ON", TGLSetting::On},     {"off", TGLSetting::Off},
      {"Off", TGLSetting::Off},    {"1", TGLSetting::Auto},    {"yes", TGLSetting::Auto},
      {"on ", TGLSetting::Auto},   {"offf", TGLSetting::Auto},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ParseGLSetting(c.value), c.setting) << (c.value ? c.value : "(unset)");
}

TEST(PaintingChoice, GraphicsCardsPaintWithGLAndTheCpuWithout) {
  // A software renderer is recognised inside a longer name too, so zink over llvmpipe paints
  // without GL. The word LLVM alone must not count: the Radeon's name has it and still gets GL.
  const struct {
    const char* renderer;
    bool withGL;  // under Auto
  } cases[] = {
      {"", false},  // no GL at all
      {"llvmpipe (LLVM 15.0.6, 256 bits)", false},
      {"softpipe", false},
      {"swrast", false},
      {"Software Rasterizer", false},
      {"zink Vulkan 1.3(llvmpipe (LLVM 15.0.6, 256 bits))", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", true},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", true},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", true},
      {"NV134", true},
      {"virgl (Mesa Intel(R) Xe Graphics (TGL GT2))", true},
      {"Mali-G52 (Panfrost)", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PaintWithGL(TGLSetting::Auto, c.renderer), c.withGL) << c.renderer;
    // The setting overrides whatever the display has.
    EXPECT_TRUE(PaintWithGL(TGLSetting::On, c.renderer)) << c.renderer;
    EXPECT_FALSE(PaintWithGL(TGLSetting::Off, c.renderer)) << c.renderer;
  }
}

TEST(PaintingChoice, TheDisplaysGLIsAskedOnlyWhereACardCanDrawIt) {
  // Without a device the answer is no, whatever the text. With one, a null, empty, "0", "false" or
  // "no" text still asks, while "1", "true", "y" and "yes" stop it.
  const struct {
    bool device;
    const char* alwaysSoftware;
    bool ask;
  } cases[] = {
      {false, nullptr, false}, {false, "0", false},   {true, nullptr, true}, {true, "", true},
      {true, "0", true},       {true, "false", true}, {true, "no", true},    {true, "1", false},
      {true, "true", false},   {true, "TRUE", false}, {true, "y", false},    {true, "yes", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AskDisplayGL(c.device, c.alwaysSoftware), c.ask)
        << c.device << " " << (c.alwaysSoftware ? c.alwaysSoftware : "(unset)");
}

}  // namespace
}  // namespace yikes::test
