// The user's side of a pass: the prompt, the commands, the typed move and
// its match, the promotion question and the TIME dialogue.
#include "board/movegen.h"
#include "board/notation.h"
#include "game/game.h"
#include "game/game_end.h"
#include "game/line_editor.h"
#include "game/notice_line.h"
#include "game/response_time.h"
#include "page/ega_palette.h"
#include "page/page.h"
#include "ui/board_drawing.h"
#include "ui/screen_layout.h"

namespace qv {
namespace {

constexpr int kRefusedMoveFrequency = 500;
constexpr double kRefusedMoveTicks = 5;
constexpr int kRefusedAnswerFrequency = 700;
constexpr double kRefusedAnswerTicks = 2;

}  // namespace

// Loops until the entry settles this turn. A return hands control back to the caller, `continue`
// or a refused move asks again, and QUIT and NEW leave by a thrown GameInterrupt.
void Game::readUserMove() {
  Page& page = platform_.page();
  for (;;) {
    // TEST has changed the game when it comes back here.
    keepGame(false);
    reportStatus(PlayerStatus::Phase::YourMove);
    page.setTextColor(color::kLightGrey);
    writeAt(page, 23, 55, std::string(20, ' '));
    writeAt(page, 23, 55, "YOUR MOVE:");
    // Passing the game as the field's board is what makes clicks and drags count here; the panel
    // questions pass none.
    control_.inputLine = editLine(platform_, kMoveField, this);
    showAids();
    // A notice stays up while the next text is typed and goes once it is entered, before a command
    // can put up a new one.
    if (noticeRows_ > 0) {
      clearNotice(page, noticeRows_);
      noticeRows_ = 0;
    }
    control_.chosenMoveIndex = 0;
    const std::string text = control_.inputLine;

    if (text == "QUIT") throw GameInterrupt{GameInterrupt::Kind::Quit};
    if (text == "TEST") {
      runBenchmark();
      // The user's list has to be built again for the board as it now stands, or the next typed
      // move would be matched against old moves.
      generateMoves(board_, control_.userSide,
                    control_.userSide == kWhite ? whiteMoves_ : blackMoves_);
      continue;
    }
    if (text == "FEN") {
      // A refused import has changed no move list, so the prompt simply returns with the reason on
      // the panel.
      if (importPosition()) return;
      continue;
    }
    if (text == "BACK") return takeBack();
    if (text == "SWAP" || text == "GO") {
      control_.userSide = otherSide(control_.userSide);
      return;
    }
    if (text == "NEW") {
      control_.userSide = kWhite;
      throw GameInterrupt{GameInterrupt::Kind::NewGame};
    }
    if (text == "FLIP") {
      control_.boardFlipped = !control_.boardFlipped;
      drawBoard();
      control_.applyMove = false;
      return;
    }
    if (text == "AUTO") {
      control_.autoPlay = !control_.autoPlay;
      return;
    }
    if (text == "TIME") {
      responseTimeDialogue();
      control_.applyMove = false;
      return;
    }

    parseTypedMove(text, typed_);
    // Clears the last promotion's answer, which would otherwise narrow the match for an ordinary
    // move; 0 lets any special code match.
    promotionChoice_ = 0;
    // Kept on purpose: the piece is asked for before the move is matched, legal or not.
    if (asksPromotion(typed_, board_.board, control_.userSide)) askPromotion();
    control_.chosenMoveIndex = matchTypedMove(listOf(control_.userSide), typed_, promotionChoice_);
    // Entries count from 1, so 0 can mean that no legal move matches.
    if (control_.chosenMoveIndex != 0) return;
    platform_.tone(kRefusedMoveFrequency, kRefusedMoveTicks);
  }
}

// The accept function stores the choice as it tests it, so promotionChoice_ is a valid code once
// the question returns.
void Game::askPromotion() {
  control_.inputLine = askOnPanel("Promote pawn to...", "Q,R,B or N:", kPromotionField,
                                  [this](const std::string& answer) {
                                    promotionChoice_ = promotionCodeFor(answer);
                                    return promotionChoice_ != 0;
                                  });
}

// "7.5" is stored as 8 and gives 450 moves per hour; "-5" is refused and asked again.
void Game::responseTimeDialogue() {
  control_.inputLine = askOnPanel("PLEASE ENTER AVERAGE", "RESPONSE TIME:", kResponseTimeField,
                                  [this](const std::string& answer) {
                                    const auto seconds = responseTimeFor(leadingNumber(answer));
                                    if (seconds) control_.time.timePerMove = *seconds;
                                    return seconds.has_value();
                                  });
  control_.applyMove = false;
  // An empty answer reads as 0 and is accepted. movesPerHour then keeps its former value, since
  // dividing by 0 has no meaning.
  if (control_.time.timePerMove != 0) {
    control_.time.movesPerHour = movesPerHourFor(control_.time.timePerMove);
  }
}

std::string Game::askOnPanel(std::string_view question, std::string_view prompt, InputField field,
                             const std::function<bool(const std::string&)>& accept) {
  Page& page = platform_.page();
  // Taken before the Prompt report, so that the phase in force when the question was asked can be
  // reported again afterwards.
  const PlayerStatus::Phase phase = phase_;
  reportStatus(PlayerStatus::Phase::Prompt);
  clearPanel(page, 5, 20, 24);
  writeAt(page, 15, 56, question);
  writeAt(page, 16, 56, prompt);
  std::string answer = editLine(platform_, field);
  // Accept runs once for each answer and may store the value, so it must change nothing when it
  // refuses one that should not count.
  while (!accept(answer)) {
    platform_.tone(kRefusedAnswerFrequency, kRefusedAnswerTicks);
    answer = editLine(platform_, field);
  }
  clearPanel(page, 5, 20, 24);
  reportStatus(phase);
  return answer;
}

}  // namespace qv
