/*
 * Learns the name of the display's GL renderer on a second thread and turns it, with a setting
 * from the environment, into one yes or no. The constructor starts the thread only under auto and
 * when AskDisplayGL agrees; WithGL joins it, decides once and keeps the answer. Renderer_ and
 * ProbeMicroseconds_ have no lock: the thread writes them, and they are read only after the join.
 */
#include "browser/PaintingProbe.h"

#include <epoxy/egl.h>
#include <glib.h>

#include <cstdio>
#include <cstdlib>

namespace yikes {

namespace {

constexpr EGLenum GLRendererName = 0x1F01;  // GL_RENDERER

// Gives "" when a step fails, which callers read as no GL.
std::string RendererOn(EGLDisplay display) {
  EGLint major = 0, minor = 0;
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) return {};
  std::string renderer;
  // Asks for an off-screen buffer, as the probe has no window. One pixel is enough below: nothing
  // is drawn, but glGetString answers only with a context current.
  const EGLint wanted[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                           EGL_OPENGL_ES2_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // eglChooseConfig may succeed and yet find nothing, so the count is checked as well.
  if (eglBindAPI(EGL_OPENGL_ES_API) && eglChooseConfig(display, wanted, &config, 1, &count) &&
      count == 1) {
    const EGLint size[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    const EGLint version[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, size);
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, version);
    // Through EGL, not epoxy's GL table, which the toolkit's own GL may use.
    using TGetString = const unsigned char* (*)(EGLenum);
    auto getString = reinterpret_cast<TGetString>(eglGetProcAddress("glGetString"));
    if (surface != EGL_NO_SURFACE && context != EGL_NO_CONTEXT && getString != nullptr &&
        eglMakeCurrent(display, surface, surface, context)) {
      // The string is GL's and may be null. It is copied here, before the context goes.
      if (const unsigned char* name = getString(GLRendererName))
        renderer = reinterpret_cast<const char*>(name);
      // Let go first: EGL puts off destroying a context or surface that is still current.
      eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
    if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
  }
  // Reached with or without a usable config, to match the eglInitialize above.
  eglTerminate(display);
  return renderer;
}

// A graphics device the kernel knows: a DRM node, or NVIDIA's own.
bool GraphicsDevice() {
  bool found = false;
  // Without /dev/dri, g_dir_open gives null and NVIDIA's device alone decides.
  if (GDir* dri = g_dir_open("/dev/dri", 0, nullptr)) {
    while (const char* name = g_dir_read_name(dri))
      found = found || g_str_has_prefix(name, "card") || g_str_has_prefix(name, "renderD");
    g_dir_close(dri);
  }
  return found || g_file_test("/dev/nvidiactl", G_FILE_TEST_EXISTS);
}

}  // namespace

std::string ProbeGLRenderer() {
  std::string renderer = RendererOn(eglGetDisplay(EGL_DEFAULT_DISPLAY));
  // No GL on the display (Wayland alone, where the default is X11): the
  // GPU's, as the engine's content process would find it.
  if (renderer.empty() && epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_EXT_platform_base") &&
      epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
    renderer = RendererOn(
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr));
  // Drops what EGL keeps for the calling thread, so call this on a thread that has no EGL work of
  // its own under way.
  eglReleaseThread();
  return renderer;
}

TPaintingProbe::TPaintingProbe() : Setting_(ParseGLSetting(std::getenv("YIKES_GL"))) {
  if (Setting_ != TGLSetting::Auto) return;
  Asked_ = AskDisplayGL(GraphicsDevice(), std::getenv("LIBGL_ALWAYS_SOFTWARE"));
  if (!Asked_) return;
  // The thread writes through `this`, so the object must stay where it is. Starting it in the body
  // means the members it writes are already built.
  Thread_ = std::thread([this] {
    const gint64 start = g_get_monotonic_time();
    Renderer_ = ProbeGLRenderer();
    ProbeMicroseconds_ = static_cast<long>(g_get_monotonic_time() - start);
  });
}

TPaintingProbe::~TPaintingProbe() {
  // Needed when WithGL was not called: destroying a joinable std::thread ends the process, and the
  // thread may still be writing members.
  if (Thread_.joinable()) Thread_.join();
}

bool TPaintingProbe::WithGL() {
  // An optional, so that a stored "no" counts as decided too. There is no lock: calls must not
  // overlap.
  if (WithGL_) return *WithGL_;
  const gint64 start = g_get_monotonic_time();
  if (Thread_.joinable()) Thread_.join();
  // The time lost here, not the probe's length: a probe of 90 ms, first asked for after 60, costs
  // about 30.
  const long waited = static_cast<long>(g_get_monotonic_time() - start);
  // Renderer_ is still "" here if no probe ran.
  WithGL_ = PaintWithGL(Setting_, Renderer_);
  if (std::getenv("YIKES_GL_DEBUG") != nullptr) {
    const char* setting = Setting_ == TGLSetting::On    ? "on"
                          : Setting_ == TGLSetting::Off ? "off"
                                                        : "auto";
    // These branches leave their line open; the last fprintf ends it with the choice.
    if (Setting_ == TGLSetting::Auto && !Asked_)
      std::fprintf(stderr,
                   "yikes: YIKES_GL=auto, GL renderer not asked (no graphics device, or "
                   "LIBGL_ALWAYS_SOFTWARE)");
    else if (Setting_ == TGLSetting::Auto)
      std::fprintf(stderr,
                   "yikes: YIKES_GL=%s, GL renderer \"%s\" (probed in %ld ms, waited %ld ms)",
                   setting, Renderer_.empty() ? "none" : Renderer_.c_str(),
                   ProbeMicroseconds_ / 1000, waited / 1000);
    else
      std::fprintf(stderr, "yikes: YIKES_GL=%s", setting);
    std::fprintf(stderr, ": pages painted %s\n", *WithGL_ ? "with GL" : "without GL");
  }
  return *WithGL_;
}

}  // namespace yikes
