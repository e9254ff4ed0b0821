// The tools' FEN setup (positionFromFen) on any text: the input's first line
// is the FEN. An accepted position has one king of each colour, only piece
// codes, a state row that fits the squares, a FEN that reads back as the same
// position, and legal-move lists that hold up through a few random moves.
#include <string>

#include "board/fen.h"
#include "fuzz_support.h"

namespace qv::fuzz {
namespace {

void checkAccepted(const FenPosition& setup, Choices& choices) {
  const Position& pos = setup.position;
  checkBoard(pos.board, "setup");
  checkLastMoveIsDoubleStepOrNone(pos.board, "setup");
  QV_FUZZ_CHECK(setup.sideToMove == kWhite || setup.sideToMove == kBlack, "side to move");
  QV_FUZZ_CHECK(test::countOf(pos.board, kKing) == 1 && test::countOf(pos.board, -kKing) == 1,
                "not one king of each colour: " + test::describePosition(pos));
  const Board& b = pos.board;
  QV_FUZZ_CHECK(
      b(pos.whiteKingX, pos.whiteKingY) == kKing && b(pos.blackKingX, pos.blackKingY) == -kKing,
      "king squares: " + test::describePosition(pos));
  for (int x = 1; x <= 8; ++x) {
    QV_FUZZ_CHECK(b(x, 1) != kPawn && b(x, 1) != -kPawn && b(x, 8) != kPawn && b(x, 8) != -kPawn,
                  "a pawn on the first or last rank: " + test::describePosition(pos));
  }

  const std::string fen = positionToFen(pos, setup.sideToMove);
  std::string error;
  const auto again = positionFromFen(fen, &error);
  QV_FUZZ_CHECK(again.has_value(), "the written FEN " + fen + " is refused: " + error);
  QV_FUZZ_CHECK(again->position == pos && again->sideToMove == setup.sideToMove,
                "the written FEN " + fen + " reads back as another position");
  QV_FUZZ_CHECK(positionToFen(again->position, again->sideToMove) == fen,
                "the FEN changes when written again: " + fen);

  // A full list may have dropped moves: perft and the engine would be wrong.
  for (const int side : {kWhite, kBlack}) {
    QV_FUZZ_CHECK(checkGeneration(pos, side, "setup").count < MoveList::kCapacity,
                  "the move list is full: " + test::describePosition(pos));
  }
  playRandomMoves(pos, setup.sideToMove, 12, choices);
}

}  // namespace
}  // namespace qv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qv;
  const std::string_view input = fuzz::textOf(data, size);
  const std::string_view fen = input.substr(0, input.find('\n'));
  std::string error;
  const auto setup = positionFromFen(fen, &error);
  if (setup) {
    fuzz::Choices choices(input);
    fuzz::checkAccepted(*setup, choices);
  } else {
    QV_FUZZ_CHECK(!error.empty(), "refused without a reason");
  }
  return 0;
}
