/*
 * Gives the fuzz targets their position checks, repeatable choices and book files. A check that
 * does not hold ends in fail, which aborts the process, so callers have no error result to handle.
 * playRandomMoves ties the parts together: at each ply it checks the board and the kings, lets
 * checkGeneration compare several generations of the same position, and plays one move of the
 * returned list. Choices picks that move from one 64-bit state hashed from the input, so a replay
 * repeats only if the draws come in the same order.
 */
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/perft.h"
#include "board/reference_movegen.h"  // the literal generator of tests/board

#ifndef QV_PROGRAM_DIR
#error "QV_PROGRAM_DIR names the folder of the built program and its book"
#endif

namespace qv::fuzz {

// abort runs no destructors or exit handlers, so the message is flushed first.
void fail(const char* file, int line, const std::string& what) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what.c_str());
  std::fflush(stderr);
  std::abort();
}

namespace {

// A file that cannot be opened ends the process here, so a missing book is not mistaken for an
// empty one.
std::vector<std::uint8_t> builtFile(const char* name) {
  const std::string path = std::string(QV_PROGRAM_DIR) + "/" + name;
  std::vector<std::uint8_t> bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) fail(__FILE__, __LINE__, "cannot read " + path);
  // c is an int so that a byte 0xFF stays distinct from EOF and does not end the read early.
  for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<std::uint8_t>(c));
  std::fclose(f);
  return bytes;
}

}  // namespace

const test::MemoryFiles& builtBook() {
  // The local static is filled on the first call, once even if threads race for it. Later calls
  // return the same object, so a target that needs its own files copies it.
  static const test::MemoryFiles files = [] {
    test::MemoryFiles book;
    for (const char* name : {"BOOK.REC", "BOOK.IDX", "BOOK.DBA"}) book.put(name, builtFile(name));
    return book;
  }();
  return files;
}

// FNV-1a over the whole input. An empty input leaves the starting constant, which still gives a
// usable sequence.
Choices::Choices(std::string_view input) : state_(0xcbf29ce484222325ULL) {
  for (const char c : input) {
    // Without the cast, a byte from 0x80 up would be sign-extended where char is signed and would
    // flip the high bits too.
    state_ ^= static_cast<unsigned char>(c);
    state_ *= 0x100000001b3ULL;
  }
}

int Choices::below(int n) {
  // splitmix64
  state_ += 0x9e3779b97f4a7c15ULL;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  z ^= z >> 31;
  // The remainder is taken unsigned, so it cannot be negative: n = 20 gives 0..19. An n of 0 would
  // divide by zero.
  return static_cast<int>(z % static_cast<std::uint64_t>(n));
}

// Each colour is counted on its own and kings are not counted. Three queens a side pass; a fourth
// for either colour gives true.
bool tooMuchMaterialToSearch(const Board& board) {
  for (const int sign : {1, -1}) {
    if (test::countOf(board, sign * kPawn) > 8 || test::countOf(board, sign * kQueen) > 3 ||
        test::countOf(board, sign * kRook) > 4 || test::countOf(board, sign * kBishop) > 4 ||
        test::countOf(board, sign * kKnight) > 4) {
      return true;
    }
  }
  return false;
}

void checkBoard(const Board& b, const std::string& where) {
  for (int y = 0; y <= 9; ++y) {
    for (int x = 0; x <= 9; ++x) {
      const int v = b(x, y);
      // Row 9 is not part of the border test: its cells in columns 1 to 8 pass through both
      // branches, and the state cells are checked below through stateCell.
      const bool border = y == 0 || x == 0 || x == 9;
      if (border) {
        QV_FUZZ_CHECK(v == 0, where + ": border cell (" + std::to_string(x) + "," +
                                  std::to_string(y) + ") holds " + std::to_string(v));
      } else if (y <= 8) {
        QV_FUZZ_CHECK(v >= -kKing && v <= kKing, where + ": square (" + std::to_string(x) + "," +
                                                     std::to_string(y) + ") holds " +
                                                     std::to_string(v));
      }
    }
  }
  struct Right {
    int cell, kingY, rookX, sign;
  };
  // White's home row is y = 8 and Black's is y = 1. Only state 1 is tied to the squares; 0 and 2
  // pass wherever king and rook stand.
  for (const Right r :
       {Right{state::whiteKingSideCastle, 8, 8, 1}, Right{state::whiteQueenSideCastle, 8, 1, 1},
        Right{state::blackKingSideCastle, 1, 8, -1},
        Right{state::blackQueenSideCastle, 1, 1, -1}}) {
    const int v = b.stateCell(r.cell);
    QV_FUZZ_CHECK(v >= 0 && v <= 2, where + ": castling state " + std::to_string(v));
    if (v == 1) {
      QV_FUZZ_CHECK(b(5, r.kingY) == r.sign * kKing && b(r.rookX, r.kingY) == r.sign * kRook,
                    where + ": castling state 1 without king and rook at home (cell " +
                        std::to_string(r.cell) + ")");
    }
  }
  // Relies on the last-move cells being numbered consecutively from lastFromX to lastToY.
  for (int cell = state::lastFromX; cell <= state::lastToY; ++cell) {
    const int v = b.stateCell(cell);
    QV_FUZZ_CHECK(v >= 0 && v <= 8, where + ": last-move cell " + std::to_string(v));
  }
}

void checkLastMoveIsDoubleStepOrNone(const Board& b, const std::string& where) {
  const int fromX = b.stateCell(state::lastFromX);
  const int fromY = b.stateCell(state::lastFromY);
  const int toX = b.stateCell(state::lastToX);
  const int toY = b.stateCell(state::lastToY);
  if (fromX == 0 && fromY == 0 && toX == 0 && toY == 0) return;
  // White moves towards smaller y. A last move (5,7) to (5,5) needs a white pawn on (5,5) and both
  // (5,6) and (5,7) empty.
  const bool white = fromY == 7 && toY == 5;
  const bool black = fromY == 2 && toY == 4;
  QV_FUZZ_CHECK(fromX == toX && fromX >= 1 && fromX <= 8 && (white || black),
                where + ": last move is not a double step");
  const int pawn = white ? kPawn : -kPawn;
  const int passed = white ? 6 : 3;
  QV_FUZZ_CHECK(b(toX, toY) == pawn && b(toX, passed) == 0 && b(fromX, fromY) == 0,
                where + ": the double step's pawn or squares do not fit");
}

namespace {

// Order counts as well as content. The counts are compared first, so the loop over the 1-based
// records stays within both lists.
void checkSameList(const MoveList& a, const MoveList& b, const std::string& what) {
  QV_FUZZ_CHECK(a.count == b.count, what + ": " + std::to_string(a.count) + " moves instead of " +
                                        std::to_string(b.count));
  for (int i = 1; i <= a.count; ++i) {
    QV_FUZZ_CHECK(a[i] == b[i], what + ": record " + std::to_string(i) + " is " +
                                    test::describeRecord(a[i]) + " instead of " +
                                    test::describeRecord(b[i]));
  }
}

}  // namespace

MoveList checkGeneration(const Position& pos, int side, const std::string& where) {
  const std::string at =
      where + " (" + test::describePosition(pos) + ", " + (side == kWhite ? "w" : "b") + ")";
  // Every generation here runs on its own copy, because generateMoves may change the position it
  // is given, and pos must stay as the reference.
  Position fast = pos;
  MoveList moves;
  generateMoves(fast, side, moves);
  Position literal = pos;
  MoveList literalMoves;
  reference::generateMoves(literal, side, literalMoves);
  checkSameList(moves, literalMoves, at + ": fast against literal generation");
  QV_FUZZ_CHECK(fast == literal, at + ": the fast and the literal generation leave " +
                                     test::describePosition(fast) + " and " +
                                     test::describePosition(literal));
  QV_FUZZ_CHECK(fast.board == pos.board, at + ": the generation changed the board");
  // King squares that point at the mover's only king stay; others come back
  // pointing at the king tried last (a board with two kings of a colour).
  const int ownKing = side == kWhite ? kKing : -kKing;
  const int kx = side == kWhite ? pos.whiteKingX : pos.blackKingX;
  const int ky = side == kWhite ? pos.whiteKingY : pos.blackKingY;
  // The range tests come before the board read, so king squares off the board are not used as an
  // index.
  if (test::countOf(pos.board, ownKing) == 1 && kx >= 1 && kx <= 8 && ky >= 1 && ky <= 8 &&
      pos.board(kx, ky) == ownKing) {
    QV_FUZZ_CHECK(fast.whiteKingX == pos.whiteKingX && fast.whiteKingY == pos.whiteKingY &&
                      fast.blackKingX == pos.blackKingX && fast.blackKingY == pos.blackKingY,
                  at + ": the generation moved the king squares");
  }
  // The list must not depend on the king squares the caller passed in, so they are set anew from
  // the board and the moves generated again.
  Position scanned = pos;
  findKings(scanned);
  MoveList fresh;
  generateMoves(scanned, side, fresh);
  checkSameList(moves, fresh, at + ": against a generation after a king scan");
  QV_FUZZ_CHECK(perft(pos, side, 1) == static_cast<std::uint64_t>(moves.count),
                at + ": perft of depth 1");
  const int enemyKing = side == kWhite ? -kKing : kKing;
  for (int i = 1; i <= moves.count; ++i) {
    QV_FUZZ_CHECK(moves[i].captured != enemyKing, at + ": a move takes the king");
  }
  return moves;
}

// pos is a copy, so the caller's position stays as it was. Checks run before each move; the
// position after the last ply gets the board and king checks below the loop.
void playRandomMoves(Position pos, int side, int plies, Choices& choices) {
  for (int ply = 0; ply < plies; ++ply) {
    const std::string where = "ply " + std::to_string(ply);
    checkBoard(pos.board, where);
    QV_FUZZ_CHECK(test::countOf(pos.board, kKing) == 1 && test::countOf(pos.board, -kKing) == 1,
                  where + ": not one king of each colour: " + test::describePosition(pos));
    const MoveList moves = checkGeneration(pos, side, where);
    // Checkmate or stalemate ends the game early, and below is not called with 0.
    if (moves.count == 0) return;
    // Records start at 1: with 20 moves, below gives 0..19 and the index runs 1..20.
    makeMove(pos, moves[1 + choices.below(moves.count)].move());
    side = otherSide(side);
  }
  checkBoard(pos.board, "after the moves");
  QV_FUZZ_CHECK(test::countOf(pos.board, kKing) == 1 && test::countOf(pos.board, -kKing) == 1,
                "after the moves: not one king of each colour: " + test::describePosition(pos));
}

}  // namespace qv::fuzz
