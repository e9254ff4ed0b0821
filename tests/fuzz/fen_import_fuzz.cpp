// The FEN command's import of FEN.IN (longestLine and importFenLine) on any
// bytes. The input's first byte picks the board the import lands on (the
// start position or one of a game in progress); the rest is FEN.IN. The
// board afterwards holds only piece codes inside its border and a state row
// that fits its squares; the move lists of both sides hold up; and when it
// has one king of each colour, random moves keep both kings on the board.
#include <array>
#include <string>

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "fuzz_support.h"
#include "game/fen_import.h"
#include "support/memory_files.h"

namespace qv::fuzz {
namespace {

// The start position after the given moves (engine-protocol texts).
Board boardAfter(std::initializer_list<const char*> moves) {
  Position pos;
  pos.board = startBoard();
  findKings(pos);
  int side = kWhite;
  for (const char* text : moves) {
    MoveList legal;
    generateMoves(pos, side, legal);
    const auto record = findUciMove(legal, text);
    QV_FUZZ_CHECK(record.has_value(), std::string("set-up move ") + text);
    makeMove(pos, record->move());
    side = otherSide(side);
  }
  return pos.board;
}

const std::array<Board, 4>& startingBoards() {
  static const std::array<Board, 4> boards = {
      startBoard(),
      Board{},
      // A double step just made (en passant cells set).
      boardAfter({"e2e4", "c7c5", "e4e5", "d7d5"}),
      // Both sides castled (states 2 and 0).
      boardAfter({"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6", "e1g1", "d7d6", "d2d3", "c8g4",
                  "b1c3", "d8d7", "c1e3", "e8c8"}),
  };
  return boards;
}

}  // namespace
}  // namespace qv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qv;
  if (size == 0) return 0;
  const auto& boards = fuzz::startingBoards();
  Board board = boards[data[0] % boards.size()];
  const std::string_view content = fuzz::textOf(data + 1, size - 1);

  test::MemoryFiles files;
  files.put(kFenFileName, content);
  const std::string line = longestLine(files.readTextLines(kFenFileName, FileKind::Working));
  const int side = importFenLine(line, board);

  QV_FUZZ_CHECK(side == kWhite || side == kBlack, "side to move " + std::to_string(side));
  fuzz::checkBoard(board, "import");
  fuzz::checkLastMoveIsDoubleStepOrNone(board, "import");

  // What the game does next: find the kings (a colour without one keeps its
  // old king square) and generate both lists.
  Position pos;
  pos.board = boards[data[0] % boards.size()];
  findKings(pos);
  pos.board = board;
  findKings(pos);
  fuzz::checkGeneration(pos, side, "import, side to move");
  fuzz::checkGeneration(pos, otherSide(side), "import, side not to move");
  if (test::countOf(board, kKing) == 1 && test::countOf(board, -kKing) == 1) {
    fuzz::Choices choices(content);
    fuzz::playRandomMoves(pos, side, 16, choices);
  }
  return 0;
}
