#pragma once
// How the process's pages are painted, decided once: YIKES_GL (on, off, else
// auto), and under auto, where the machine has a graphics device, the
// renderer of the display's GL (core/PaintingChoice.h); without one, without
// GL and nothing loaded.
// Asking GL for its renderer loads the driver, tens of milliseconds or more
// (llvmpipe under Xvfb: 40 to 140 ms), so the probe runs on a thread of its
// own from the engine's start while the windows are built.
//
// In:    YIKES_GL; /dev/dri, NVIDIA's device and LIBGL_ALWAYS_SOFTWARE; the
//        GL renderer that EGL reports; YIKES_GL_DEBUG.
// State: the probe's thread until its answer is taken; the answer.
// Out:   whether views paint with GL; with YIKES_GL_DEBUG set, one line on
//        stderr saying what was found, what was chosen and the wait for it.
#include <optional>
#include <string>
#include <thread>

#include "core/PaintingChoice.h"

namespace yikes {

class TPaintingProbe {
 public:
  // Under auto, starts the probe.
  TPaintingProbe();
  ~TPaintingProbe();
  TPaintingProbe(const TPaintingProbe&) = delete;
  TPaintingProbe& operator=(const TPaintingProbe&) = delete;

  // Waits for the probe the first time. Before any view is made: the engine
  // may set up GL of its own with it.
  bool WithGL();

 private:
  TGLSetting Setting_;
  std::thread Thread_;
  std::string Renderer_;  // written by the thread until it is joined
  bool Asked_ = false;    // whether the display's GL is asked at all
  long ProbeMicroseconds_ = 0;
  std::optional<bool> WithGL_;
};

// The renderer string of the display's GL, else of the GPU's without a
// display (Mesa's surfaceless EGL); "" without GL.
std::string ProbeGLRenderer();

}  // namespace yikes
