// What the fuzz targets share: failing loudly, choices drawn from the input,
// and the checks that every position must pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "board/board.h"
#include "support/board_text.h"
#include "support/memory_files.h"

// Each target defines this; libFuzzer calls it with every input, and the
// replay program with every file of the target's corpus.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace qv::fuzz {

// Prints the failed check and aborts, which libFuzzer reports as a crash
// (keeping the input) and which fails the replay.
[[noreturn]] void fail(const char* file, int line, const std::string& what);

#define QV_FUZZ_CHECK(condition, what)                                               \
  do {                                                                               \
    if (!(condition))                                                                \
      ::qv::fuzz::fail(__FILE__, __LINE__, #condition + std::string(": ") + (what)); \
  } while (false)

// Choices that depend only on the input, so that a kept input replays the
// same way.
class Choices {
 public:
  explicit Choices(std::string_view input);
  // Uniform enough in 0..n-1 (n > 0).
  int below(int n);

 private:
  std::uint64_t state_;
};

// BOOK.REC, BOOK.IDX and BOOK.DBA as the build made them, read once.
const test::MemoryFiles& builtBook();

// The input as text.
inline std::string_view textOf(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Every cell holds a piece code (-6..6), row 0 and columns 0 and 9 are 0,
// and the castling states are 0, 1 or 2 with a 1 only while the king and
// that rook stand on their squares.
void checkBoard(const Board& board, const std::string& where);

// More pawns, queens, rooks, bishops or knights of one colour than 8, 3, 4,
// 4 and 4. The search's depth 1, which no stop key or time limit cuts short,
// plays captures and promotions out to ten plies; with a crowd of queens or
// of pawns about to promote it runs for minutes (eight queens a side: over
// a minute without the sanitizers). The targets leave such positions out of
// their searches.
bool tooMuchMaterialToSearch(const Board& board);

// The last-move cells are all 0 or describe a double step whose pawn stands
// on its target with both squares behind it empty (what an import or a FEN
// may leave).
void checkLastMoveIsDoubleStepOrNone(const Board& board, const std::string& where);

// The checks of one position with `side` to move and exactly one king of
// each colour, king squares pointing at them: the fast generator's list
// equals the literal one's and a fresh generation after a king scan, perft
// of depth 1 agrees with the list, and the generation leaves the position
// as it was. Returns the list.
MoveList checkGeneration(const Position& pos, int side, const std::string& where);

// Plays up to `plies` random legal moves from `pos`, checking the board and
// the generation after each and that both kings stay on the board.
void playRandomMoves(Position pos, int side, int plies, Choices& choices);

}  // namespace qv::fuzz
