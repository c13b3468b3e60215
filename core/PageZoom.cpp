#include "core/PageZoom.h"

#include <iterator>

namespace yikes {

namespace {
// The engine keeps the level as a float: a step read back is not exact.
constexpr double Slack = 0.005;
}  // namespace

double ZoomIn(double level) {
  for (double step : ZoomSteps)
    if (step > level + Slack) return step;
  return std::end(ZoomSteps)[-1];
}

double ZoomOut(double level) {
  for (auto step = std::rbegin(ZoomSteps); step != std::rend(ZoomSteps); ++step)
    if (*step < level - Slack) return *step;
  return ZoomSteps[0];
}

}  // namespace yikes
