#include "search/playable_line.h"

namespace qv {

PlayableLine playableLine(const SearchRoot& root, std::span<const Move> line) {
  PlayableLine played;
  // The root of the rest of the line: where its next move is tried.
  SearchRoot next;
  const SearchRoot* at = &root;
  for (const Move& move : line) {
    if (!listsMove(at->legal, move)) break;
    next = at->after(move);
    at = &next;
    played.moves.push_back(move);
  }
  if (!played.moves.empty() && at->legal.count == 0 && at->inCheck) {
    played.matePlies = static_cast<int>(played.moves.size());
  }
  return played;
}

}  // namespace qv
