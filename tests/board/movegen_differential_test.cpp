// The fast generator, trials and attack tests against the literal ones of
// reference_movegen.cpp: the same records in the same order, the same
// position afterwards (board, king squares, both flags), on the positions of
// perft trees, random games and odd boards. QV_DIFFERENTIAL_SCALE multiplies
// the amount of work (the long check raises it).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "board/attacks.h"
#include "board/fen.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/trial_moves.h"
#include "perft_table.h"
#include "reference_movegen.h"
#include "support/board_fixtures.h"
#include "support/board_text.h"

namespace qv {
namespace {

int scale() {
  if (const char* env = std::getenv("QV_DIFFERENTIAL_SCALE")) return std::max(1, std::atoi(env));
  return 1;
}

std::string describe(const Position& pos) {
  return test::describePosition(pos) + " flags " + std::to_string(pos.whiteKingAttacked) + ',' +
         std::to_string(pos.blackKingAttacked);
}

bool tryFast(Position& pos, int side, const Move& m) {
  return side == kWhite ? tryWhiteMove(pos, m) : tryBlackMove(pos, m);
}
bool tryLiteral(Position& pos, int side, const Move& m) {
  return side == kWhite ? reference::tryWhiteMove(pos, m) : reference::tryBlackMove(pos, m);
}
bool attackedLiteral(Position& pos, int side) {
  return side == kWhite ? reference::isWhiteKingAttacked(pos) : reference::isBlackKingAttacked(pos);
}

// Both generators on copies of `pos`; the list of the literal one is left in
// `moves` for the caller's walk.
::testing::AssertionResult sameGeneration(const Position& pos, int side, MoveList& moves) {
  Position fast = pos;
  Position literal = pos;
  MoveList fastMoves;
  generateMoves(fast, side, fastMoves);
  reference::generateMoves(literal, side, moves);
  const char* colour = side == kWhite ? "white" : "black";
  if (fastMoves.count != moves.count) {
    return ::testing::AssertionFailure() << colour << " count " << fastMoves.count << " instead of "
                                         << moves.count << " on " << describe(pos);
  }
  for (int i = 1; i <= moves.count; ++i) {
    if (!(fastMoves[i] == moves[i])) {
      return ::testing::AssertionFailure()
             << colour << " record " << i << " is " << test::describeRecord(fastMoves[i])
             << " instead of " << test::describeRecord(moves[i]) << " on " << describe(pos);
    }
  }
  if (!(fast == literal)) {
    return ::testing::AssertionFailure()
           << colour << " generation leaves " << describe(fast) << " instead of "
           << describe(literal) << " from " << describe(pos);
  }
  // Counting without records (perft's last ply) finds as many and leaves the
  // position as the generation does.
  Position counted = pos;
  const int count = countLegalMoves(counted, side);
  if (count != moves.count || !(counted == literal)) {
    return ::testing::AssertionFailure()
           << colour << " counts " << count << " instead of " << moves.count << " and leaves "
           << describe(counted) << " on " << describe(pos);
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult sameTrial(const Position& pos, int side, const Move& m) {
  Position fast = pos;
  Position literal = pos;
  const bool fastLegal = tryFast(fast, side, m);
  const bool literalLegal = tryLiteral(literal, side, m);
  if (fastLegal != literalLegal || !(fast == literal)) {
    return ::testing::AssertionFailure()
           << "trial of "
           << test::describeRecord(MoveRecord{m.fromX, m.fromY, m.toX, m.toY, 0, m.specialCode})
           << " gives " << fastLegal << ", " << describe(fast) << " instead of " << literalLegal
           << ", " << describe(literal) << " from " << describe(pos);
  }
  return ::testing::AssertionSuccess();
}

// Points each colour's king square at every cell of the table's squares and
// borders (x, y = 0..9) and compares the attack tests there.
::testing::AssertionResult sameAttacks(const Position& pos) {
  for (int side : {kWhite, kBlack}) {
    for (int y = 0; y <= 9; ++y) {
      for (int x = 0; x <= 9; ++x) {
        Position fast = pos;
        (side == kWhite ? fast.whiteKingX : fast.blackKingX) = static_cast<std::int16_t>(x);
        (side == kWhite ? fast.whiteKingY : fast.blackKingY) = static_cast<std::int16_t>(y);
        Position literal = fast;
        const bool a = isKingAttacked(fast, side);
        const bool b = attackedLiteral(literal, side);
        if (a != b || !(fast == literal)) {
          return ::testing::AssertionFailure()
                 << (side == kWhite ? "white" : "black") << " test on (" << x << ',' << y
                 << ") gives " << a << " instead of " << b << " on " << describe(pos);
        }
      }
    }
    Position fast = pos;
    Position literal = pos;
    if (isKingAttacked(fast, side) != attackedLiteral(literal, side) || !(fast == literal)) {
      return ::testing::AssertionFailure()
             << "test on the king square differs on " << describe(pos);
    }
  }
  return ::testing::AssertionSuccess();
}

// A small deterministic generator (the standard distributions differ
// between libraries; the positions walked should not).
class Random {
 public:
  explicit Random(std::uint32_t seed) : engine_(seed) {}
  int below(int n) { return static_cast<int>(engine_() % static_cast<std::uint32_t>(n)); }
  bool chance(int percent) { return below(100) < percent; }

 private:
  std::mt19937 engine_;
};

// How much of a position the comparisons cover.
enum class Depth {
  kGeneration,  // both colours' generations
  kTrials,      // and the trial of every listed move and of a few arbitrary moves
  kAttacks,     // and the attack tests on every square
};

// The comparisons for one position and both colours. The arbitrary trials
// move each of the mover's pieces to a random square (illegal moves and
// nonsense included).
::testing::AssertionResult sameEverything(const Position& pos, Random& random, Depth depth) {
  for (int side : {kWhite, kBlack}) {
    MoveList moves;
    if (auto r = sameGeneration(pos, side, moves); !r) return r;
    if (depth == Depth::kGeneration) continue;
    for (int i = 1; i <= moves.count; ++i) {
      if (auto r = sameTrial(pos, side, moves[i].move()); !r) return r;
    }
    const int sign = side == kWhite ? 1 : -1;
    for (int y = 1; y <= 8; ++y) {
      for (int x = 1; x <= 8; ++x) {
        if (pos.board(x, y) * sign <= 0) continue;
        const int toX = 1 + random.below(8);
        const int toY = 1 + random.below(8);
        const int code = std::abs(pos.board(x, y)) == kPawn && random.chance(30) ? kEnPassant : 0;
        const Move m{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                     static_cast<std::int16_t>(toX), static_cast<std::int16_t>(toY),
                     static_cast<std::int16_t>(code)};
        if (auto r = sameTrial(pos, side, m); !r) return r;
      }
    }
  }
  if (depth == Depth::kAttacks) return sameAttacks(pos);
  return ::testing::AssertionSuccess();
}

// Every n-th call of a walk covers more.
Depth depthFor(int counter) {
  if (counter % 16 == 0) return Depth::kAttacks;
  if (counter % 4 == 0) return Depth::kTrials;
  return Depth::kGeneration;
}

// Every node of the tree `depth` plies below `pos`.
void walkTree(const Position& pos, int side, int depth, Random& random, int& nodes) {
  ASSERT_TRUE(sameEverything(pos, random, depthFor(nodes++)));
  if (depth == 0) return;
  Position work = pos;
  MoveList moves;
  reference::generateMoves(work, side, moves);
  for (int i = 1; i <= moves.count; ++i) {
    Position child = pos;
    makeMove(child, moves[i].move());
    walkTree(child, otherSide(side), depth - 1, random, nodes);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// A random game of up to `plies` half-moves from `pos`, compared at every ply.
void playOut(Position pos, int side, int plies, Random& random) {
  for (int ply = 0; ply < plies; ++ply) {
    ASSERT_TRUE(sameEverything(pos, random, depthFor(ply))) << "ply " << ply;
    Position work = pos;
    MoveList moves;
    reference::generateMoves(work, side, moves);
    if (moves.count == 0) return;
    makeMove(pos, moves[1 + random.below(moves.count)].move());
    side = otherSide(side);
  }
}

std::vector<test::PerftEntry> tablePositions() {
  return test::loadPerftTable();
}

TEST(DifferentialGeneration, PerftTreesOfTheTablePositions) {
  Random random(1);
  const int depth = scale() > 1 ? 3 : 2;
  for (const auto& entry : tablePositions()) {
    int side = kWhite;
    const Position pos = test::positionFromFen(entry.fen, &side);
    int nodes = 0;
    walkTree(pos, side, depth, random, nodes);
    ASSERT_FALSE(HasFatalFailure()) << entry.name;
    EXPECT_GT(nodes, 20) << entry.name;
  }
}

TEST(DifferentialGeneration, RandomGamesFromTheTablePositions) {
  Random random(2);
  for (const auto& entry : tablePositions()) {
    int side = kWhite;
    const Position pos = test::positionFromFen(entry.fen, &side);
    for (int game = 0; game < 3 * scale(); ++game) {
      playOut(pos, side, 160, random);
      ASSERT_FALSE(HasFatalFailure()) << entry.name << " game " << game;
    }
  }
}

// Positions that only an import, a test or direct board edits can make.
TEST(DifferentialGeneration, OddBoards) {
  struct Odd {
    const char* name;
    const char* fen;  // placement only (no checks) when it has no spaces
  };
  const Odd odd[] = {
      {"218 moves", "R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1"},
      {"no white king", "4k3/8/8/3q4/8/8/3PP3/RN4NR"},
      {"no black king", "rn2b2r/8/8/8/3Q4/8/8/4K3"},
      {"no kings", "r3b3/1p6/8/2N5/8/5Q2/6P1/7R"},
      {"two white kings", "4k3/8/2b5/8/4K3/8/1B3r2/R3K2R"},
      {"two black kings", "r3k2r/8/1k6/8/3Q4/8/8/4K3"},
      {"kings touching", "8/8/3kK3/8/8/8/8/8"},
      {"pawns on every rank", "pP1k3p/P6P/8/3pP3/8/8/p5Pp/P2K3p"},
      {"pieces everywhere",
       "qrbnkbrq/pppppppp/QRBNNBRQ/PPPPPPPP/pppppppp/qrbnnbrq/PPPPPPPP/QRBNKBRQ"},
      {"pinned pieces", "4k3/4r3/8/b7/1P6/2B1Q2q/8/r1N1K2r"},
      {"double check", "4k3/8/8/8/1b6/8/3n4/4K3"},
      {"en passant pin on the rank", "8/8/8/KPp4r/8/8/8/7k"},
      {"both kings in check", "3qk3/4R3/8/8/8/8/8/3QK2r"},
  };
  Random random(3);
  for (const Odd& o : odd) {
    const std::string_view text = o.fen;
    Position pos = text.find(' ') == std::string_view::npos ? test::positionFromPlacement(text)
                                                            : test::positionFromFen(text);
    ASSERT_TRUE(sameEverything(pos, random, Depth::kAttacks)) << o.name;
    // Castling states 1 without the rooks or the king in place, and every
    // last-move cell describing a double step of either colour.
    for (int cell = state::whiteKingSideCastle; cell <= state::blackQueenSideCastle; ++cell) {
      pos.board.stateCell(cell) = 1;
    }
    for (int x = 1; x <= 8; ++x) {
      for (int black = 0; black < 2; ++black) {
        Position p = pos;
        p.board.stateCell(state::lastFromX) = static_cast<std::int16_t>(x);
        p.board.stateCell(state::lastFromY) = static_cast<std::int16_t>(black ? 2 : 7);
        p.board.stateCell(state::lastToX) = static_cast<std::int16_t>(x);
        p.board.stateCell(state::lastToY) = static_cast<std::int16_t>(black ? 4 : 5);
        ASSERT_TRUE(sameEverything(p, random, Depth::kTrials))
            << o.name << " double step on file " << x;
      }
    }
    for (int game = 0; game < 2 * scale(); ++game) {
      playOut(pos, game % 2, 40, random);
      ASSERT_FALSE(HasFatalFailure()) << o.name;
    }
  }
}

// A board with 263 legal white moves (queens, and pawns promoting onto and
// beside black knights): both generators stop at the same record.
TEST(DifferentialGeneration, FullList) {
  const Position pos =
      test::positionFromPlacement("n1n1n1n1/QPQPQPQP/Q6Q/Q2Q1Q1Q/Q6Q/Q6Q/Q6Q/QQQQQQQK");
  MoveList moves;
  ASSERT_TRUE(sameGeneration(pos, kWhite, moves));
  EXPECT_EQ(moves.count, MoveList::kCapacity);
}

// A random board: pieces of any kind on any square, kings missing or doubled
// now and then, castling states 0..2, last-move cells often a double step
// beside a pawn, and king squares found, stale, or anywhere on x, y = 0..9.
Position randomBoard(Random& random) {
  Position pos;
  const int density = 10 + random.below(60);
  for (int y = 1; y <= 8; ++y) {
    for (int x = 1; x <= 8; ++x) {
      if (!random.chance(density)) continue;
      const int type = random.chance(35) ? kPawn : 2 + random.below(4);
      pos.board(x, y) = static_cast<std::int16_t>(random.chance(50) ? type : -type);
    }
  }
  for (int sign : {1, -1}) {
    const int kings = random.chance(85) ? 1 : (random.chance(50) ? 0 : 2);
    for (int k = 0; k < kings; ++k) {
      const bool home = random.chance(30);
      const int x = home ? 5 : 1 + random.below(8);
      const int y = home ? (sign > 0 ? 8 : 1) : 1 + random.below(8);
      pos.board(x, y) = static_cast<std::int16_t>(sign * kKing);
      if (home && random.chance(70)) pos.board(8, y) = static_cast<std::int16_t>(sign * kRook);
      if (home && random.chance(70)) pos.board(1, y) = static_cast<std::int16_t>(sign * kRook);
    }
  }
  for (int cell = state::whiteKingSideCastle; cell <= state::blackQueenSideCastle; ++cell) {
    pos.board.stateCell(cell) = static_cast<std::int16_t>(random.chance(60) ? 1 : random.below(3));
  }
  if (random.chance(50)) {
    const bool black = random.chance(50);
    const int x = 1 + random.below(8);
    pos.board.stateCell(state::lastFromX) = static_cast<std::int16_t>(x);
    pos.board.stateCell(state::lastFromY) = static_cast<std::int16_t>(black ? 2 : 7);
    pos.board.stateCell(state::lastToX) = static_cast<std::int16_t>(x);
    pos.board.stateCell(state::lastToY) = static_cast<std::int16_t>(black ? 4 : 5);
    pos.board(x, black ? 4 : 5) = static_cast<std::int16_t>(black ? -kPawn : kPawn);
    const int beside = x + (random.chance(50) ? 1 : -1);
    if (beside >= 1 && beside <= 8 && random.chance(70)) {
      pos.board(beside, black ? 4 : 5) = static_cast<std::int16_t>(black ? kPawn : -kPawn);
    }
  } else {
    for (int cell = state::lastFromX; cell <= state::lastToY; ++cell) {
      pos.board.stateCell(cell) = static_cast<std::int16_t>(random.below(9));
    }
  }
  findKings(pos);
  std::int16_t* kingSquares[4] = {&pos.whiteKingX, &pos.whiteKingY, &pos.blackKingX,
                                  &pos.blackKingY};
  for (std::int16_t* v : kingSquares) {
    if (random.chance(10)) *v = static_cast<std::int16_t>(random.below(10));
  }
  return pos;
}

TEST(DifferentialGeneration, RandomBoards) {
  Random random(4);
  for (int i = 0; i < 300 * scale(); ++i) {
    const Position pos = randomBoard(random);
    ASSERT_TRUE(sameEverything(pos, random, i % 2 == 0 ? Depth::kAttacks : Depth::kTrials))
        << "board " << i;
    playOut(pos, i % 2, 6, random);
    ASSERT_FALSE(HasFatalFailure()) << "board " << i;
  }
}

}  // namespace
}  // namespace qv
