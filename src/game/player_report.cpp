/*
 * Turns the game's state into the status a back end shows. PlayerReport::status keeps the SAN
 * list, the start FEN and the result between calls, and works them out again only when the
 * history, or the board and side to move, differ from the last ones seen. The other fields are set
 * afresh on each call, the phase before the thinking details that depend on it.
 */
#include "game/player_report.h"

#include "board/notation.h"

namespace qv {
namespace {

PlayerStatus::Colour colourOf(int side) {
  return side == kBlack ? PlayerStatus::Colour::Black : PlayerStatus::Colour::White;
}

std::string noticeFor(PlayerStatus::Colour you) {
  switch (you) {
    case PlayerStatus::Colour::White:
      return "You now play White";
    case PlayerStatus::Colour::Black:
      return "You now play Black";
    case PlayerStatus::Colour::None:
      break;
  }
  return "The engine now plays both sides";
}

}  // namespace

PlayerStatus PlayerReport::status(const ReportedGame& game) {
  const MoveHistory& history = *game.history;
  // sanKnown_ forces the first pass: a game without moves could equal the default sanHistory_, and
  // startFen_ would then not be worked out.
  if (!sanKnown_ || !(history == sanHistory_)) {
    sanHistory_ = history;
    san_ = sanMoves(history);
    startFen_ = startFen(history);
    sanKnown_ = true;
  }
  const int toMove = history.sideToMove();
  if (resultSide_ != toMove || !(resultBoard_ == *game.savedBoard)) {
    resultBoard_ = *game.savedBoard;
    resultSide_ = toMove;
    result_ = positionResult(resultBoard_, toMove);
  }

  PlayerStatus status;
  status.you = game.autoPlay ? PlayerStatus::Colour::None : colourOf(game.userSide);
  status.toMove = colourOf(toMove);
  status.phase = game.phase;
  // A prompt or benchmark keeps its own phase even in a decided game; the result fields below
  // still tell the outcome.
  if (result_ != GameResult::Ongoing && status.phase != PlayerStatus::Phase::Prompt &&
      status.phase != PlayerStatus::Phase::Benchmark) {
    status.phase = PlayerStatus::Phase::Over;
  }
  if (status.phase == PlayerStatus::Phase::Thinking) {
    status.depth = game.depth;
    status.searching = game.searching;
  }
  status.result = pgnResult(result_);
  status.resultText = resultWords(result_);
  // The first call finds lastYou_ empty and gives no notice. The comparison has to come before
  // lastYou_ is overwritten.
  if (lastYou_ && *lastYou_ != status.you) status.notice = noticeFor(status.you);
  lastYou_ = status.you;
  if (!history.moveHistory.empty()) {
    const Move& last = history.moveHistory.back();
    // A position without its kings (FEN.IN may give one) can hold moves the
    // notation does not follow; the last one is then named as the engine
    // protocol does.
    const std::string san =
        san_.size() == history.moveHistory.size() ? san_.back() : uciMoveText(last);
    status.lastMove = PlayerStatus::LastMove{squareName(last.fromX, last.fromY),
                                             squareName(last.toX, last.toY), san};
  }
  status.moves = san_;
  status.startFen = startFen_;
  return status;
}

}  // namespace qv
