#include "search/horizon_moves.h"

#include "board/attacks.h"
#include "board/movegen.h"
#include "board/square_bits.h"
#include "search/horizon_captures.h"

namespace qv {

void generateTreeMoves(Position& pos, int side, MoveList& moves) {
  const Position before = pos;
  generateMoves(pos, side, moves, KingCaptures::kListed);
  pos.whiteKingX = before.whiteKingX;
  pos.whiteKingY = before.whiteKingY;
  pos.blackKingX = before.blackKingX;
  pos.blackKingY = before.blackKingY;
  pos.whiteKingAttacked = before.whiteKingAttacked;
  pos.blackKingAttacked = before.blackKingAttacked;
}

// The whole legal list, filtered: the boards the quick candidates leave
// (fewer than two legal moves, castling needed to make two, king squares
// that do not name the side's only king).
void generateHorizonCandidates(Position& pos, int side, HorizonCandidates& out) {
  out.inCheck = kingAttacked(pos, side);
  MoveList& moves = out.legalMoves;
  generateTreeMoves(pos, side, moves);
  out.legalCount = moves.count < 2 ? moves.count : 2;
  out.count = 0;
  for (int i = 1; i <= moves.count; ++i) {
    const MoveRecord& r = moves[i];
    const bool captures = side == kWhite ? r.captured < 0 : r.captured > 0;
    if (!captures && moves.count != 1 && r.specialCode != kPromoteQueen) continue;
    out.list[static_cast<unsigned>(out.count++)] = HorizonCandidate{
        static_cast<std::uint8_t>(square_bits::bitOf(r.fromX, r.fromY)),
        static_cast<std::uint8_t>(square_bits::bitOf(r.toX, r.toY)),
        static_cast<std::int8_t>(pos.board(r.fromX, r.fromY)), static_cast<std::int8_t>(r.captured),
        static_cast<std::int8_t>(r.specialCode)};
  }
}

void generateHorizonCandidates(SearchNode& node, int side, HorizonCandidates& out) {
  if (quickHorizonCandidates(node, side, out)) return;
  generateHorizonCandidates(node.pos, side, out);
}

}  // namespace qv
