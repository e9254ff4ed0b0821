#include "game/game_search_host.h"

#include "platform/keys.h"

namespace qv {

bool GameSearchHost::stopRequested() {
  platform_.keepAlive();
  return platform_.readKeyDuringSearch() == key::kSpace;
}

}  // namespace qv
