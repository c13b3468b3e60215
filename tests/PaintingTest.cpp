// How the engine paints a 3D transform, as YIKES_GL says: each setting runs
// in a process of its own (the choice is made once), see tests/CMakeLists.txt.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "browser/PaintingProbe.h"
#include "core/PaintingChoice.h"
#include "tests/GtkTestKit.h"
#include "tests/RobustFixture.h"

namespace yikes::test {
namespace {

using Painting = Browsing;

bool IsBlue(guint32 rgb) {
  return (rgb & 0xFF) > 0xC0 && (rgb >> 16 & 0xFF) < 0x40 && (rgb >> 8 & 0xFF) < 0x40;
}

// The heights of the blue box's first and last columns on screen, a few
// pixels in from its edges (away from their smoothing); {0, 0} without a box.
std::pair<int, int> EdgeHeights(const TShot& shot) {
  std::vector<int> heights(static_cast<size_t>(shot.Width));
  for (int x = 0; x < shot.Width; ++x)
    for (int y = 0; y < shot.Height; ++y) heights[x] += IsBlue(shot.At(x, y)) ? 1 : 0;
  int first = 0, last = shot.Width - 1;
  while (first < shot.Width && heights[first] == 0) ++first;
  while (last >= 0 && heights[last] == 0) --last;
  if (last - first < 20) return {0, 0};
  return {heights[first + 3], heights[last - 3]};
}

TEST_F(Painting, ARotatedBoxIsInPerspectiveOnlyWithGL) {
  const TGLSetting setting = ParseGLSetting(std::getenv("YIKES_GL"));
  const std::string renderer = ProbeGLRenderer();
  // Under auto, this machine's GL decides: llvmpipe under Xvfb, drawn flat.
  const bool perspective =
      setting == TGLSetting::On || (setting == TGLSetting::Auto && !IsSoftwareRenderer(renderer));
  RecordProperty("renderer", renderer);
  server.Serve("/box",
               "<body style='margin:0;background:#fff'>"
               "<div style='position:absolute;left:170px;top:120px;width:300px;height:200px;"
               "background:#00f;transform:perspective(400px) rotateY(60deg)'></div>");
  Open(server.Url("/box"));
  GtkWidget* view = GTK_WIDGET(browser.View());
  // Until the box is on screen and its picture holds.
  std::pair<int, int> edges, before;
  ASSERT_TRUE(RunUntil([&] {
    before = std::exchange(edges, EdgeHeights(ShotOf(view)));
    return edges.first > 0 && edges == before;
  })) << "no box on screen";
  SaveScreenshot(std::string("rotated-box-gl-") + (perspective ? "on" : "off"));
  if (perspective)
    // The near edge about twice the far one's height.
    EXPECT_GT(std::abs(edges.first - edges.second), 60)
        << edges.first << " against " << edges.second << " (" << renderer << ")";
  else
    EXPECT_LE(std::abs(edges.first - edges.second), 2)
        << edges.first << " against " << edges.second << " (" << renderer << ")";
  // Flat, the box keeps its height; in perspective the near edge outgrows it.
  EXPECT_EQ(std::max(edges.first, edges.second) > 220, perspective);
}

}  // namespace
}  // namespace yikes::test
