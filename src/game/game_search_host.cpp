#include "game/game_search_host.h"

#include "common/service_error.h"
#include "platform/keys.h"

namespace qv {

// The window's close (ProgramExit from the platform) is kept instead of
// thrown through the search: it stops the search like a space, and ends it
// at once at the next abort poll, inside depth 1 too.
bool GameSearchHost::stopRequested() {
  if (windowClosed_) return true;
  try {
    platform_.keepAlive();
    return platform_.readKeyDuringSearch() == key::kSpace;
  } catch (const ProgramExit&) {
    windowClosed_ = true;
    return true;
  }
}

bool GameSearchHost::abortRequested() {
  if (windowClosed_) return true;
  try {
    platform_.keepAlive();
    if (autoPlay_ && platform_.inputEnded()) windowClosed_ = true;
  } catch (const ProgramExit&) {
    windowClosed_ = true;
  }
  return windowClosed_;
}

}  // namespace qv
