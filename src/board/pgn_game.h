// A game as a PGN file holds it: its tags, the position it starts from, its
// moves and its result.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"
#include "board/fen.h"

namespace qv {

struct PgnTag {
  std::string name;
  std::string value;

  bool operator==(const PgnTag&) const = default;
};

// The standard start position, white to move.
FenPosition standardStart();

struct PgnGame {
  // In file order. The writer takes the Seven Tag Roster's values from here
  // (Result excepted) and writes any other tags after them.
  std::vector<PgnTag> tags;
  FenPosition start = standardStart();
  std::vector<Move> moves;  // as played: each a legal move where it stands
  // "1-0", "0-1", "1/2-1/2" or "*" (no result, or a game still going).
  std::string result = "*";
};

// The value of the first tag named `name`, or nothing.
std::optional<std::string> tagValue(const PgnGame& game, std::string_view name);

// True for the four results a PGN game may end with.
bool isPgnResult(std::string_view token);

}  // namespace qv
