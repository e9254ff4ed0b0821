// Key streams into the game loop on the headless platform, the whole program
// (a fresh game after Esc) on files in memory.
//
// The input: one byte of settings, then FEN.IN up to the first zero byte,
// then the keys, one byte a key as the headless mode reads them (CR or LF is
// Enter, BS or DEL Backspace, ESC Esc), except that a byte 1 makes the byte
// after it a function or cursor key. Settings: bit 0 the built book (else a
// book that knows no position), bit 1 FEN.IN present (else missing), bit 2
// searches stopped after a few dozen stop tests (else right after depth 1).
//
// At every key read: the working board is the accepted one, and that
// position holds (tests/support/game_checks.h: the last half-move was legal,
// piece codes, the history replays to it, the kings of each colour as many
// as at the history's start, the side that just moved not in check); the
// user's move list is a fresh generation's. At the start of every pass the
// position holds too, so a game the engine plays alone (AUTO) is checked
// move by move; such a game is cut short after a number of passes without a
// key. A session ends where FEN.IN gives a colour more pieces than the
// search's depth 1 can play out in good time (tooMuchMaterialToSearch), or
// when its searches have spent their budget of evaluations.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"
#include "common/service_error.h"
#include "fuzz_support.h"
#include "game/game.h"
#include "page/page.h"
#include "platform/headless_platform.h"
#include "platform/keys.h"
#include "support/game_checks.h"
#include "support/memory_files.h"

namespace qv::fuzz {
namespace {

// Evaluations a session may spend in all its searches before it ends. A
// search cannot be stopped before depth 1 is complete, and in a crowded
// position (several kings and queens a colour) that alone can take tens of
// thousands of evaluations, which AUTO repeats every pass.
constexpr std::uint64_t kEvaluationBudget = 150000;

// Passes without a key read before a session ends (AUTO plays until a
// checkmate, which may never come).
constexpr int kPassesWithoutKey = 24;

// Ends the session quietly (not a finding).
struct SessionOver {};

class KeysPlatform : public HeadlessPlatform {
 public:
  KeysPlatform(std::unique_ptr<FileService> files, std::string_view keys, int stopTests)
      : HeadlessPlatform(std::move(files)), keys_(keys), stopTests_(stopTests) {}

  const Game* game = nullptr;

 protected:
  // A key read gets the next key of the input.
  void pumpEvents(PumpFor moment) override {
    if (moment == PumpFor::KeyRead) postKey(nextKey());
  }

  // The space that stops the search: at its first stop test (honoured once
  // depth 1 is complete) or after a few dozen.
  std::string takeKeyDuringSearch() override {
    searchedSincePass_ = true;
    return ++searchReads_ >= stopTests_ ? std::string(key::kSpace) : std::string();
  }

  void toneAsked(const ToneRecord& tone) override {
    if (tone.beep) return;
    // 1500 Hz for 2 ticks starts every pass of the game loop.
    if (tone.frequency == 1500 && tone.ticks == 2) {
      checkGame(false);
      if (++passesWithoutKey_ > kPassesWithoutKey) throw ProgramExit{};
      if (searchedSincePass_ && game) evaluations_ += game->lastNodeCount();
      searchedSincePass_ = false;
      if (evaluations_ > kEvaluationBudget) throw SessionOver{};
    }
    searchReads_ = 0;
  }

 private:
  std::string nextKey() {
    checkGame(true);
    passesWithoutKey_ = 0;
    if (next_ >= keys_.size()) throw ProgramExit{};
    const auto byte = static_cast<unsigned char>(keys_[next_++]);
    switch (byte) {
      case '\r':
      case '\n':
        return std::string(key::kEnter);
      case 0x08:
      case 0x7f:
        return std::string(key::kBackspace);
      case 0x01:
        if (next_ < keys_.size()) return key::extended(static_cast<unsigned char>(keys_[next_++]));
        return std::string(1, '\x01');
      default:
        return std::string(1, static_cast<char>(byte));
    }
  }

  void checkGame(bool atKeyRead) {
    if (!game) return;
    if (tooMuchMaterialToSearch(game->savedBoard())) throw SessionOver{};
    std::string problem = test::lastMoveProblem(*game);
    QV_FUZZ_CHECK(problem.empty(), problem);
    problem = test::acceptedPositionProblem(*game);
    QV_FUZZ_CHECK(problem.empty(), problem);
    if (!atKeyRead) return;
    problem = test::workingBoardProblem(*game);
    QV_FUZZ_CHECK(problem.empty(), problem);
    // The benchmark's "PRESS ANY KEY" comes before the user's list is made
    // for the position after its move.
    if (page().rowText(18).find("PRESS ANY KEY") != std::string::npos) return;
    problem = test::userMoveListProblem(*game);
    QV_FUZZ_CHECK(problem.empty(), problem);
  }

  std::string_view keys_;
  std::size_t next_ = 0;
  int stopTests_;
  int searchReads_ = 0;
  int passesWithoutKey_ = 0;
  bool searchedSincePass_ = false;
  std::uint64_t evaluations_ = 0;
};

}  // namespace
}  // namespace qv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qv;
  if (size == 0) return 0;
  const std::uint8_t settings = data[0];
  const std::string_view rest = fuzz::textOf(data + 1, size - 1);
  const auto separator = rest.find('\0');
  const std::string_view fenFile =
      separator == std::string_view::npos ? std::string_view() : rest.substr(0, separator);
  const std::string_view keys =
      separator == std::string_view::npos ? rest : rest.substr(separator + 1);

  auto files = std::make_unique<test::MemoryFiles>();
  if (settings & 1) {
    *files = fuzz::builtBook();
  } else {
    files->put("BOOK.REC", std::string_view("empty book\r\n"));
  }
  // Piece images without pixels: the drawing is not what is fuzzed here.
  files->put("PIECES.EGA", test::blankPieceImages());
  if (settings & 2) files->put("FEN.IN", fenFile);

  fuzz::KeysPlatform platform(std::move(files), keys, settings & 4 ? 40 : 1);
  try {
    runGame(platform, {}, [&platform](const Game* game) { platform.game = game; });
  } catch (const ProgramExit&) {
  } catch (const fuzz::SessionOver&) {
  } catch (const ServiceError& error) {
    fuzz::fail(__FILE__, __LINE__, std::string("service error: ") + error.what());
  }
  return 0;
}
