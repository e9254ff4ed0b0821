#include "uci/uci_repetition.h"

#include <algorithm>
#include <optional>

#include "board/fen.h"
#include "board/make_move.h"
#include "board/movegen.h"

namespace qv::uci {

std::string repetitionKey(const Position& position, int sideToMove) {
  // The FEN's placement, side to move, castling and en passant fields.
  const std::string fen = positionToFen(position, sideToMove);
  std::string key = fen.substr(0, fen.rfind(' ', fen.rfind(' ') - 1));
  const std::size_t passant = key.rfind(' ') + 1;
  if (key[passant] == '-') return key;
  Position pos = position;
  MoveList legal;
  generateMoves(pos, sideToMove, legal);
  for (int i = 1; i <= legal.count; ++i) {
    if (legal[i].specialCode == kEnPassant) return key;
  }
  return key.substr(0, passant) + "-";
}

std::vector<Move> movesRepeatingAThirdTime(const UciPosition& root, std::span<const Move> moves) {
  // The root itself never matches: after a move the other side is to move.
  std::vector<Move> repeating;
  if (root.earlier.size() < 2) return repeating;
  const int replySide = otherSide(root.sideToMove);
  for (const Move& move : moves) {
    Position after = root.position;
    makeMove(after, move);
    const std::string key = repetitionKey(after, replySide);
    if (std::count(root.earlier.begin(), root.earlier.end(), key) >= 2) repeating.push_back(move);
  }
  return repeating;
}

NextBest nextBestWithout(std::span<const Move> candidates, std::span<const RootMoveScore> known) {
  std::optional<RootMoveScore> best;  // the highest own score
  int highest = -(1 << 20);           // the highest score or bound of all
  for (const Move& move : candidates) {
    const auto found = std::find_if(known.begin(), known.end(),
                                    [&](const RootMoveScore& k) { return k.move == move; });
    if (found == known.end()) return NextBest{};  // not searched: nothing known
    highest = std::max(highest, found->score);
    if (found->exact && (!best || found->score > best->score)) best = *found;
  }
  if (highest <= 0) return NextBest{NextBest::kKeep, Move{}, highest};
  if (best && best->score >= highest) return NextBest{NextBest::kPlay, best->move, best->score};
  return NextBest{};
}

}  // namespace qv::uci
