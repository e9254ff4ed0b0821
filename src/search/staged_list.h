// The list of the deepest ply's node from depth 4 on, in the capture order
// (capture_order.h), written a group at a time as the sweep reaches it: most
// nodes there are cut after a move or two, and their quiet moves are then
// never made.
//
// The order is that of the whole list sorted by gain rank, equal ranks in
// generation order. A capture (the target as the board holds it, so not en
// passant) ranks by its target and mover; every quiet move of one piece
// type shares one rank, which no capture has. So the list is: the captures
// ranked above the pawns' quiet moves, then those moves in generation order
// (en passant and the promotions without a capture among them), the captures
// ranked above the knights' quiet moves, those moves, and so on down to the
// king's (castling among them), with the captures ranked in between.
#pragma once

#include <array>
#include <cstdint>

#include "board/board.h"
#include "board/generated_moves.h"
#include "board/king_look.h"
#include "search/search_node.h"
#include "search/search_tables.h"

namespace qv {

class StagedList {
 public:
  // Starts the list of `side` at `node`, which must stay as it is while the
  // list is read, to be written into `list` (`reach`: the side's kept
  // reach). False on a board the stages leave to the whole list: king
  // squares not naming the side's only king, fewer than two legal moves, or
  // pieces that might have more moves than a list holds.
  bool start(const SearchNode& node, int side, PieceReach& reach, PlyList& list);

  // Writes the list's entries up to `k`, or all there are.
  void fill(int k) {
    if (k > filled_) fillTo(k);
  }
  // The entries written, and whether they are all there are.
  int filled() const { return filled_; }
  bool complete() const {
    return stage_ == static_cast<int>(kStages) && nextCapture_ == captureCount_;
  }

 private:
  static constexpr unsigned kStages = 6;  // the quiet moves of the six piece types

  void fillTo(int k);
  template <int Side>
  bool startFor(PieceReach& reach);
  template <int Side>
  void addQuietMoves(int type);

  const SearchNode* node_ = nullptr;
  PlyList* list_ = nullptr;
  int side_ = kWhite;
  detail::KingLook look_;
  int filled_ = 0;
  int stage_ = 0;  // the next piece type's quiet moves, from the pawns' (0)
  int captureCount_ = 0;
  int nextCapture_ = 0;
  std::array<Move, MoveList::kCapacity> captures_;
  std::array<std::uint8_t, MoveList::kCapacity> captureRanks_;
};

}  // namespace qv
