/*
 * Cross-checks the parts of a game that must agree: the accepted board, the history that led to
 * it, the working board and the user's move list. Boards are rebuilt by replaying the history from
 * its start, and moves are generated afresh on local positions, so the checks leave the game as it
 * was. An empty string means no fault was found. The working board and the move list are measured
 * against the accepted board, so a fault found by acceptedPositionProblem is best looked at before
 * theirs.
 */
#include "support/game_checks.h"

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "board/perft.h"
#include "board/position_key.h"
#include "support/board_text.h"

namespace qv::test {
namespace {

std::string cellText(int x, int y) {
  // Built piecewise: GCC 12 reports a false overlap for the chained form.
  std::string text = "(";
  text += std::to_string(x);
  text += ',';
  text += std::to_string(y);
  text += ')';
  return text;
}

}  // namespace

// A bare board carries no king squares, so findKings sets them before the first move is made. With
// 5 half-moves and `dropped` 1, entries 0 to 3 are made; a `dropped` at or above the count leaves
// the start board.
Board replayHistory(const MoveHistory& history, int dropped) {
  Position pos;
  pos.board = historyStartBoard(history);
  findKings(pos);
  const int count = history.historyCount() - dropped;
  for (int i = 0; i < count; ++i) makeMove(pos, history.moveHistory[static_cast<std::size_t>(i)]);
  return pos.board;
}

std::string acceptedPositionProblem(const Game& game) {
  const Board& saved = game.savedBoard();
  for (int y = 0; y <= 9; ++y) {
    for (int x = 0; x <= 9; ++x) {
      const int v = saved(x, y);
      std::string fault;
      // Columns 0 and 9 are border in row 9 too, so the state cells lie between them.
      if (y == 0 || x == 0 || x == 9) {
        if (v != 0) fault = "a border cell holds " + std::to_string(v);
      } else if (y <= 8) {
        if (v < -kKing || v > kKing) fault = "a square holds " + std::to_string(v);
      } else if (x <= state::blackQueenSideCastle) {
        // Only row 9, columns 1 to 8, gets this far: castling states up to blackQueenSideCastle,
        // last-move cells after it.
        if (v < 0 || v > 2) fault = "a castling state is " + std::to_string(v);
      } else if (v < 0 || v > 8) {
        fault = "a last-move cell is " + std::to_string(v);
      }
      if (!fault.empty()) return cellText(x, y) + ": " + fault + " in " + describeBoard(saved);
    }
  }
  const MoveHistory& history = game.history();
  const Board replayed = replayHistory(history);
  if (replayed != saved) {
    return "the history (" + std::to_string(history.historyCount()) + " half-moves) replays to " +
           describeBoard(replayed) + ", not to " + describeBoard(saved);
  }
  const Board start = historyStartBoard(history);
  // The elements of a braced list must share one type, hence the cast beside -kKing.
  for (const int king : {static_cast<int>(kKing), -kKing}) {
    if (countOf(saved, king) != countOf(start, king)) {
      return std::string(king > 0 ? "white" : "black") + " has " +
             std::to_string(countOf(saved, king)) + " kings where the history's start had " +
             std::to_string(countOf(start, king)) + ": " + describeBoard(saved);
    }
  }
  if (history.historyCount() > 0) {
    const Move& last = history.moveHistory.back();
    // The move is already made, so its piece stands on the target square, and the sign of its code
    // tells who moved.
    const int piece = saved(last.toX, last.toY);
    const int mover = piece > 0 ? kWhite : kBlack;
    if (piece == 0) return "the last half-move " + moveText(last) + " left its target empty";
    // With no king or several there is no single square to test for check.
    if (countOf(saved, mover == kWhite ? kKing : -kKing) == 1) {
      Position pos;
      pos.board = saved;
      findKings(pos);
      if (isKingAttacked(pos, mover)) {
        return std::string(mover == kWhite ? "white" : "black") + " stands in check after its " +
               "own half-move " + moveText(last) + ": " + describeBoard(saved);
      }
    }
  }
  return {};
}

std::string lastMoveProblem(const Game& game) {
  const MoveHistory& history = game.history();
  if (history.historyCount() == 0) return {};
  const Move& last = history.moveHistory.back();
  Position before;
  // Leaving out one half-move gives the position in which the last one was played, so its piece is
  // still on the origin square.
  before.board = replayHistory(history, 1);
  findKings(before);
  const int piece = before.board(last.fromX, last.fromY);
  if (piece == 0) {
    return "the last half-move " + moveText(last) + " starts on an empty square of " +
           describeBoard(before.board);
  }
  const int mover = piece > 0 ? kWhite : kBlack;
  MoveList legal;
  generateMoves(before, mover, legal);
  // A MoveList is indexed from 1 to count, unlike moveHistory, which starts at 0.
  for (int i = 1; i <= legal.count; ++i) {
    if (legal[i].move() == last) return {};
  }
  return "the last half-move " + moveText(last) + " is not a legal " +
         (mover == kWhite ? "white" : "black") + " move in " + describeBoard(before.board);
}

std::string workingBoardProblem(const Game& game) {
  if (game.board().board == game.savedBoard()) return {};
  return "the working board " + describeBoard(game.board().board) + " is not the accepted one " +
         describeBoard(game.savedBoard());
}

std::string userMoveListProblem(const Game& game) {
  const int side = game.control().userSide;
  const MoveList& list = side == kWhite ? game.whiteMoves() : game.blackMoves();
  // Without one king of its own the legality of a move is not defined: the
  // generator then tests the square its king stood on last.
  if (countOf(game.savedBoard(), side == kWhite ? kKing : -kKing) != 1) return {};
  Position pos;
  pos.board = game.savedBoard();
  findKings(pos);
  MoveList fresh;
  generateMoves(pos, side, fresh);
  // Starts with a space because a number or "the" comes before it, as in "holds 20 white moves
  // in".
  const std::string at = std::string(side == kWhite ? " white" : " black") + " moves in " +
                         describeBoard(game.savedBoard());
  // Equal counts let the loop below use one index for both lists.
  if (list.count != fresh.count) {
    return "the list holds " + std::to_string(list.count) + at + " where a fresh generation has " +
           std::to_string(fresh.count);
  }
  // Order matters here: the same moves in another sequence are reported as a fault.
  for (int i = 1; i <= list.count; ++i) {
    if (!(list[i] == fresh[i])) {
      return "record " + std::to_string(i) + " of the" + at + " is " + moveText(list[i].move()) +
             " instead of " + moveText(fresh[i].move());
    }
  }
  // The held and the fresh list agree by now, so a difference here lies between the generator and
  // perft.
  if (perft(pos, side, 1) != static_cast<std::uint64_t>(list.count)) {
    return "perft 1 differs from the" + at;
  }
  return {};
}

}  // namespace qv::test
