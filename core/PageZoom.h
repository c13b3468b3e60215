#pragma once
// The page's zoom: the steps that Ctrl+plus and Ctrl+minus (and the wheel
// with Ctrl) go through, one window's for the run.
namespace yikes {

inline constexpr double ZoomSteps[] = {0.3,  0.5, 0.67, 0.8, 0.9, 1.0, 1.1,
                                       1.25, 1.5, 1.75, 2.0, 2.5, 3.0};
inline constexpr double DefaultZoom = 1.0;

// The step above `level`, or the largest when there is none. A level between
// steps (a touchpad pinch sets any) goes to the nearest step that way.
double ZoomIn(double level);
// The step below `level`, or the smallest when there is none.
double ZoomOut(double level);

}  // namespace yikes
