#pragma once
// What the engine shares across the process: the one web context, its
// network session and sandbox, the memory a page's process may take and the
// watch that keeps it, and the one way the engine's downloads come in.
#include <webkit2/webkit2.h>

#include "browser/MemoryWatch.h"
#include "browser/PaintingProbe.h"
#include "browser/RunFolder.h"
#include "support/ObjectRef.h"
#include "support/SignalConnection.h"
#include "support/SourceId.h"

namespace yikes {

// What a page's content process may take. The engine frees what it can from
// a third of MemoryMb on; past KillFactor times MemoryMb the process is ended.
struct TEngineLimits {
  unsigned MemoryMb;
  double KillFactor;
  // How often the process is measured while its size holds; sooner while
  // it grows.
  double PollSeconds;
};

// A quarter of the machine's memory, ended at twice that, measured each second
// at rest.
TEngineLimits DefaultEngineLimits();
// For the context made after it; without a call, the default. Later calls
// change nothing for a context already made.
void SetEngineLimits(const TEngineLimits& limits);

// The engine's side of the process: the web context (its session's data
// the run's alone, see TRunFolder; content sandboxed, TLS errors never
// accepted, memory limited, typed text spell-checked in the user's
// languages, Russian and English, from the user's first click or key in a
// page) and the watch on its content processes. The context is shared, and
// so are its downloads: one connection takes them all, each to the browser
// of its view.
//
// In:    the limits set before it is made; the user's languages (the
//        environment's) and the dictionaries installed; the user's first
//        click or key in a page; the downloads the engine starts.
// State: the context and the memory watch; made, it is the current engine
//        until it goes (then the one before it is again).
// Out:   a page's download to its view's browser (TWebBrowser::DownloadStarted),
//        cancelled when the view has no browser; one with no view (a
//        download tried again) is its starter's alone. Whether its views
//        paint with GL (TPaintingProbe), asked before each view is made.
class TEngine {
 public:
  // The watch starts with the context: what the engine sets up goes on
  // while the windows are built.
  TEngine();
  ~TEngine();
  TEngine(const TEngine&) = delete;
  TEngine& operator=(const TEngine&) = delete;

  WebKitWebContext* Context() const { return Context_.Get(); }
  TMemoryWatch& MemoryWatch() { return Watch_; }
  bool PaintsWithGL() { return Painting_.WithGL(); }
  // The user's click or key in a page: typed text is checked from then on.
  // The dictionaries (about 20 MB and a fifth of a second for Russian and
  // English) load once the event is handled, not at start-up, and not at
  // all in a run where the user only reads.
  void UserInPage();

  // The application's engine; without one (a test of a window or a
  // browser), one made at the first call and kept for the process.
  static TEngine& Current();

 private:
  static void DownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer) noexcept;

  // First: its probe runs while the rest is set up.
  TPaintingProbe Painting_;
  TMemoryWatch Watch_;
  // Outlives the context: the session's data goes with it.
  TRunFolder Folder_;
  TObjectRef<WebKitWebContext> Context_;
  TSignalConnection Downloads_;
  TSourceId Spelling_;
  bool SpellingSet_ = false;
  TEngine* Previous_ = nullptr;
};

// The current engine's web context.
WebKitWebContext* SharedWebContext();

}  // namespace yikes
