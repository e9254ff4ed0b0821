/*
 * Sets up a position, then replays the given moves on it, checking each against freshly generated
 * legal moves. A setup that fails returns nothing, while a bad move only ends the replay and keeps
 * what was reached. The keys gathered on the way let a later search count repetitions.
 */
#include "uci/uci_position.h"

#include <cstdlib>

#include "board/fen.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "uci/uci_repetition.h"
#include "uci/uci_tokens.h"

namespace qv::uci {

UciPosition startPosition() {
  const auto setup = positionFromFen(kStartFen);
  return UciPosition{setup->position, setup->sideToMove, {}};
}

std::optional<UciPosition> readPositionCommand(std::span<const std::string_view> words,
                                               std::vector<std::string>& messages) {
  std::size_t next = 0;
  UciPosition result;
  if (!words.empty() && words[0] == "startpos") {
    result = startPosition();
    next = 1;
  } else if (!words.empty() && words[0] == "fen") {
    next = 1;
    std::string fen;
    // The FEN's fields arrive as separate words and are joined again with single blanks.
    while (next < words.size() && words[next] != "moves") {
      if (!fen.empty()) fen += ' ';
      fen += words[next++];
    }
    std::string error;
    const auto setup = positionFromFen(fen, &error);
    if (!setup) {
      messages.push_back("position refused (" + error + "): the position stays as it was");
      return std::nullopt;
    }
    result = UciPosition{setup->position, setup->sideToMove, {}};
  } else {
    messages.push_back("position needs startpos or fen: the position stays as it was");
    return std::nullopt;
  }

  if (next < words.size() && words[next] != "moves") {
    messages.push_back("position: '" + std::string(words[next]) +
                       "' ignored (expected moves); no moves played");
    return result;
  }
  MoveList legal;
  // Without a moves word, next equals words.size() and the loop never runs.
  for (std::size_t i = next + 1; i < words.size(); ++i) {
    generateMoves(result.position, result.sideToMove, legal);
    const auto move = findUciMove(legal, lowerCase(words[i]));
    if (!move) {
      messages.push_back("illegal or unknown move '" + std::string(words[i]) + "' (move " +
                         std::to_string(i - next) + "): the position is the one before it");
      break;
    }
    // Read before makeMove, while the pawn still stands on its from square; a promotion therefore
    // counts as a pawn move.
    const bool pawnMove = std::abs(result.position.board(move->fromX, move->fromY)) == kPawn;
    if (pawnMove || move->captured != 0) {
      result.earlier.clear();
    } else {
      // The key is taken before the move is made, so earlier never holds the current position
      // itself.
      result.earlier.push_back(repetitionKey(result.position, result.sideToMove));
    }
    makeMove(result.position, move->move());
    result.sideToMove = otherSide(result.sideToMove);
  }
  return result;
}

}  // namespace qv::uci
