#include "search/staged_list.h"

#include <bit>

#include "board/capture_scan.h"
#include "board/move_walk.h"
#include "search/capture_order.h"

namespace qv {
namespace {

using move_walk::LookKeptByTheCaller;
using move_walk::MoveWalk;

// The piece types in the order of their quiet moves' ranks.
constexpr std::array<int, 6> kQuietTypes = {kPawn, kKnight, kBishop, kRook, kQueen, kKing};

constexpr std::array<int, 6> kQuietRanks = [] {
  std::array<int, 6> ranks{};
  for (unsigned i = 0; i < ranks.size(); ++i) ranks[i] = kGainRanks.rank[0][kQuietTypes[i]];
  return ranks;
}();
static_assert(kQuietRanks[0] < kQuietRanks[1] && kQuietRanks[1] < kQuietRanks[2] &&
              kQuietRanks[2] < kQuietRanks[3] && kQuietRanks[3] < kQuietRanks[4] &&
              kQuietRanks[4] < kQuietRanks[5]);

// The scan's captures as the tree ranks them: en passant and the queen
// promotion of a step, whose targets are empty, are quiet moves.
class RankedCaptures {
 public:
  RankedCaptures(std::array<Move, MoveList::kCapacity>& moves,
                 std::array<std::uint8_t, MoveList::kCapacity>& ranks)
      : moves_(moves), ranks_(ranks) {}

  void capture(int from, int to, int mover, int captured, int code) {
    if (captured == 0 || code == kEnPassant) return;
    moves_[static_cast<unsigned>(count_)] = moveOfBits(from, to, code);
    ranks_[static_cast<unsigned>(count_)] = static_cast<std::uint8_t>(gainRank(captured, mover));
    ++count_;
  }
  int count() const { return count_; }

 private:
  std::array<Move, MoveList::kCapacity>& moves_;
  std::array<std::uint8_t, MoveList::kCapacity>& ranks_;
  int count_ = 0;
};

// The walk's quiet moves of the pieces it is given (those onto an empty
// square, en passant and castling included), written on from entry
// `filled` + 1.
template <int Side>
class QuietRecorder {
 public:
  static constexpr move_walk::Moves kMoves = move_walk::Moves::kAll;

  QuietRecorder(const SearchNode& node, std::uint64_t pieces, PlyList& list, int& filled)
      : cells_(node.pos.board.cells.data()),
        enemy_(node.sets.of[1 - Side][0]),
        pieces_(pieces),
        list_(list),
        filled_(filled) {}

  template <class Walk>
  std::uint64_t piecesToWalk(const Walk&) const {
    return pieces_;
  }

  void moves(int from, int type, std::uint64_t to) {
    move_walk::inRecordOrder(from, type, to & ~enemy_,
                             [&](int target) { add(from, target, kOrdinaryMove); });
  }

  void move(int from, int to, int code) {
    if (code == kEnPassant || cells_[square_bits::cellOfBit(to)] == 0) add(from, to, code);
  }

 private:
  void add(int from, int to, int code) {
    list_[static_cast<unsigned>(++filled_)] = moveOfBits(from, to, code);
  }

  const std::int16_t* cells_;
  std::uint64_t enemy_;
  std::uint64_t pieces_;
  PlyList& list_;
  int& filled_;
};

}  // namespace

template <int Side>
QV_WITH_POPCOUNT bool StagedList::startFor(PieceReach& reach) {
  const SearchNode& node = *node_;
  const auto& mine = node.sets.of[Side];
  // The most moves the side's pieces could have, far beyond what a list
  // holds only on a board of many queens.
  const int most = 27 * std::popcount(mine[kQueen]) + 14 * std::popcount(mine[kRook]) +
                   13 * std::popcount(mine[kBishop]) + 8 * std::popcount(mine[kKnight]) +
                   12 * std::popcount(mine[kPawn]) + 10;
  if (most >= MoveList::kCapacity) return false;
  const int king = move_walk::onlyKing<Side>(node.pos, node.sets);
  if (king < 0) return false;
  RankedCaptures ranked(captures_, captureRanks_);
  bool inCheck = false;
  if (!move_walk::scanCaptures<Side>(node.pos, node.sets, reach, ranked, inCheck)) return false;
  look_ = detail::lookFrom<Side>(node.sets, king, mine[0], node.sets.occupied());
  captureCount_ = ranked.count();
  // Highest rank first, equal ranks in generation order.
  for (int i = 1; i < captureCount_; ++i) {
    const Move move = captures_[static_cast<unsigned>(i)];
    const std::uint8_t rank = captureRanks_[static_cast<unsigned>(i)];
    int j = i;
    while (j > 0 && captureRanks_[static_cast<unsigned>(j - 1)] > rank) {
      captures_[static_cast<unsigned>(j)] = captures_[static_cast<unsigned>(j - 1)];
      captureRanks_[static_cast<unsigned>(j)] = captureRanks_[static_cast<unsigned>(j - 1)];
      --j;
    }
    captures_[static_cast<unsigned>(j)] = move;
    captureRanks_[static_cast<unsigned>(j)] = rank;
  }
  filled_ = 0;
  stage_ = 0;
  nextCapture_ = 0;
  return true;
}

// Defined after startFor: a call that comes before the template's definition
// would make the plain copy alone, without the population-count one.
bool StagedList::start(const SearchNode& node, int side, PieceReach& reach, PlyList& list) {
  node_ = &node;
  list_ = &list;
  side_ = side;
  return side == kWhite ? startFor<kWhite>(reach) : startFor<kBlack>(reach);
}

template <int Side>
QV_WITH_POPCOUNT void StagedList::addQuietMoves(int type) {
  const SearchNode& node = *node_;
  const LookKeptByTheCaller<Side> legality(node.sets, look_);
  const MoveWalk<Side, LookKeptByTheCaller<Side>> walk(node.pos.board, node.sets,
                                                       KingCaptures::kListed, legality);
  QuietRecorder<Side> quiet(node, node.sets.of[Side][type], *list_, filled_);
  walk.run(quiet);
}

void StagedList::fillTo(int k) {
  PlyList& list = *list_;
  while (filled_ < k) {
    const bool quietLeft = stage_ < static_cast<int>(kStages);
    if (nextCapture_ < captureCount_ &&
        (!quietLeft || captureRanks_[static_cast<unsigned>(nextCapture_)] <
                           kQuietRanks[static_cast<unsigned>(stage_)])) {
      list[static_cast<unsigned>(++filled_)] = captures_[static_cast<unsigned>(nextCapture_++)];
    } else if (quietLeft) {
      const int type = kQuietTypes[static_cast<unsigned>(stage_++)];
      if (side_ == kWhite) {
        addQuietMoves<kWhite>(type);
      } else {
        addQuietMoves<kBlack>(type);
      }
    } else {
      return;
    }
  }
}

}  // namespace qv
