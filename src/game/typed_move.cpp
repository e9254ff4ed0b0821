/*
 * Turns four typed characters into board coordinates and looks them up in a move list. The reading
 * checks only the length; whether the squares exist and a move fits them is left to the later
 * steps.
 */
#include "game/typed_move.h"

namespace qv {
namespace {

float digitValue(char c) {
  return c >= '0' && c <= '9' ? static_cast<float>(c - '0') : 0.0f;
}

}  // namespace

void parseTypedMove(const std::string& inputLine, TypedMove& typed) {
  typed.typedFromX = 0;
  typed.typedFromY = 0;
  if (inputLine.size() != 4) return;
  typed.typedFromX = static_cast<float>(static_cast<unsigned char>(inputLine[0])) - 64;
  typed.typedFromY = 9 - digitValue(inputLine[1]);
  typed.typedToX = static_cast<float>(static_cast<unsigned char>(inputLine[2])) - 64;
  typed.typedToY = 9 - digitValue(inputLine[3]);
}

bool asksPromotion(const TypedMove& typed, const Board& board, int userSide) {
  // The typed values are whole numbers (character codes and digit values).
  const int fromX = static_cast<int>(typed.typedFromX);
  const int fromY = static_cast<int>(typed.typedFromY);
  // Both squares must lie on the board before it is indexed; a text of the wrong length fails here
  // because its source is 0.
  if (!onBoard(fromX, fromY) ||
      !onBoard(static_cast<int>(typed.typedToX), static_cast<int>(typed.typedToY))) {
    return false;
  }
  const std::int16_t piece = board(fromX, fromY);
  // Row 1 is the eighth rank, so white promotes from row 2 to 1 and black, whose pieces are
  // negative, from 7 to 8.
  if (userSide == kWhite) return typed.typedFromY == 2 && piece == kPawn && typed.typedToY == 1;
  return typed.typedFromY == 7 && piece == -kPawn && typed.typedToY == 8;
}

int matchTypedMove(const MoveList& moves, const TypedMove& typed, int promotionChoice) {
  int chosen = 0;
  for (int k = 1; k <= moves.count; ++k) {
    const MoveRecord& m = moves[k];
    int agree = (m.fromX == typed.typedFromX) + (m.fromY == typed.typedFromY) +
                (m.toX == typed.typedToX) + (m.toY == typed.typedToY);
    if (promotionChoice != 0) agree += m.specialCode == promotionChoice;
    // With a promotion piece chosen, its code is the fifth agreement needed.
    if (agree == (promotionChoice != 0 ? 5 : 4)) chosen = k;
  }
  return chosen;
}

int promotionCodeFor(const std::string& answer) {
  if (answer == "Q") return kPromoteQueen;
  if (answer == "R") return kPromoteRook;
  if (answer == "B") return kPromoteBishop;
  if (answer == "N") return kPromoteKnight;
  return 0;
}

}  // namespace qv
