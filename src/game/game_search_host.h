// The search's surroundings in a game: the platform's monotonic clock and
// the space bar.
#pragma once

#include "platform/platform.h"
#include "search/search_host.h"

namespace qv {

class GameSearchHost : public SearchHost {
 public:
  explicit GameSearchHost(Platform& platform) : platform_(platform) {}

  double clock() override { return platform_.monotonicSeconds(); }
  // Keeps the window live, then takes one key from the keyboard: true for a
  // space; any other key is dropped.
  bool stopRequested() override;

 private:
  Platform& platform_;
};

}  // namespace qv
