/*
 * Supplies the default start position, the tag lookup and the result check that games use; tag
 * names and result tokens must match exactly, case included.
 */
#include "board/pgn_game.h"

namespace qv {

FenPosition standardStart() {
  return *positionFromFen(kStartFen);
}

std::optional<std::string> tagValue(const PgnGame& game, std::string_view name) {
  for (const PgnTag& tag : game.tags) {
    if (tag.name == name) return tag.value;
  }
  return std::nullopt;
}

bool isPgnResult(std::string_view token) {
  return token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "*";
}

}  // namespace qv
