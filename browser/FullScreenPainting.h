#pragma once
// A <video> that takes the whole screen itself (its own controls' button)
// is drawn by the engine's GL compositor alone: a view painted without GL
// shows it black. While such a video has the screen its view paints with
// GL, and afterwards as before; the full screen of any other element (a
// player's box, as most sites use) keeps painting as it was.
//
// In:    the page's full screen entered and left; which element has it,
//        read in the browser's own script world (the page cannot answer
//        for it), looked for until the engine has set it.
// State: whether the view paints with GL for a video now; the look in
//        flight.
// Out:   the view's hardware acceleration policy.
#include <webkit2/webkit2.h>

#include "support/ObjectRef.h"
#include "support/SourceId.h"

namespace yikes {

class TFullScreenPainting {
 public:
  // `withGL`: whether the view paints with GL anyway; then nothing changes.
  TFullScreenPainting(WebKitWebView* view, bool withGL) : View_(view), WithGL_(withGL) {}
  ~TFullScreenPainting();
  TFullScreenPainting(const TFullScreenPainting&) = delete;
  TFullScreenPainting& operator=(const TFullScreenPainting&) = delete;

  void Entered();
  void Left();

 private:
  void Look();
  static void Looked(GObject* view, GAsyncResult* result, gpointer self) noexcept;
  static gboolean LookAgain(gpointer self) noexcept;
  void Paint(WebKitHardwareAccelerationPolicy policy);

  WebKitWebView* View_;
  const bool WithGL_;
  TObjectRef<GCancellable> Looking_;
  TSourceId Again_;
  unsigned Looks_ = 0;
  bool Switched_ = false;
};

}  // namespace yikes
