/*
 * Judges a position for check, checkmate and stalemate, then shows and sounds the verdict. The
 * judge refills the caller's two move lists and the position's king squares and attack flags as it
 * works; the announcer needs only the verdict.
 */
#include "game/game_end.h"

#include "board/attacks.h"
#include "board/movegen.h"
#include "page/ega_palette.h"
#include "page/page.h"
#include "ui/screen_layout.h"

namespace qv {
namespace {

struct ColourVerdict {
  std::string_view message;
  bool checkmated = false;
};

ColourVerdict judgeColour(bool kingAttacked, int moveCount) {
  // The empty list is tested first, so an attacked king without a move counts as mate, not as
  // check.
  if (moveCount == 0)
    return kingAttacked ? ColourVerdict{kCheckmateText, true} : ColourVerdict{kStalemateText};
  if (kingAttacked) return {kCheckText};
  return {};
}

}  // namespace

GameEndVerdict judgeGameEnd(Position& pos, MoveList& whiteMoves, MoveList& blackMoves) {
  findKings(pos);
  generateBlackMoves(pos, blackMoves);
  generateWhiteMoves(pos, whiteMoves);
  isBlackKingAttacked(pos);
  isWhiteKingAttacked(pos);
  // Kept on purpose: both colours are judged, the side not to move too.
  const ColourVerdict black = judgeColour(pos.blackKingAttacked, blackMoves.count);
  const ColourVerdict white = judgeColour(pos.whiteKingAttacked, whiteMoves.count);
  if (black.checkmated || white.checkmated) return {kCheckmateText, true};
  // With black in check and white unattacked but without a move, this gives "STALEMATE!", and
  // gameOver stays false.
  return {white.message.empty() ? black.message : white.message, false};
}

void announceGameEnd(Platform& platform, const GameEndVerdict& verdict) {
  Page& page = platform.page();
  page.setTextColor(color::kLightGreen);
  if (!verdict.message.empty()) {
    writeAt(page, 7, 58, verdict.message);
  }
  // A stalemate is written but makes no sound.
  if (verdict.message == kCheckText) {
    for (const int frequency : {1000, 800, 1000}) platform.tone(frequency, 2);
  } else if (verdict.message == kCheckmateText) {
    for (int frequency = 100; frequency <= 2000; frequency += 100) platform.tone(frequency, 1);
  }
}

}  // namespace qv
