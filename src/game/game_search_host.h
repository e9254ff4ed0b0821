// The search's surroundings in a game: the platform's monotonic clock, the
// space bar, and the window's close.
#pragma once

#include "platform/platform.h"
#include "search/search_host.h"

namespace qv {

class GameSearchHost : public SearchHost {
 public:
  // With `autoPlay` (the engine plays both sides and no key is read between
  // its moves) the end of the input counts as the window's close.
  GameSearchHost(Platform& platform, bool autoPlay) : platform_(platform), autoPlay_(autoPlay) {}

  double clock() override { return platform_.monotonicSeconds(); }
  // Keeps the window live, then takes one key from the keyboard: true for a
  // space; any other key is dropped.
  bool stopRequested() override;
  // Keeps the window live: true once it has been closed (or, in auto-play,
  // the input has ended).
  bool abortRequested() override;
  // Whether the window was closed during the search: the game then ends as
  // if it had been closed at a key read, without playing the move.
  bool windowClosed() const { return windowClosed_; }

 private:
  Platform& platform_;
  bool autoPlay_;
  bool windowClosed_ = false;
};

}  // namespace qv
