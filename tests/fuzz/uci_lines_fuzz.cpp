// Arbitrary bytes as the GUI's lines (split at LF, as the protocol loop reads
// them) into an in-process UCI session with the real clock, the book the
// build made (an empty book for any BookPath) and a random source that
// depends only on the input.
//
// A search runs on the session's own thread while the next lines arrive;
// after each line the harness sends stop to a running search, most of the
// time at once and otherwise after one more line, so every search is a
// depth or two. A go is left out in a position with more pieces than depth 1
// plays out in good time (tooMuchMaterialToSearch). Checked: the session
// ends (quit or the end of the lines); every go that started a search is
// answered by exactly one bestmove, legal in the position the go searched
// (0000 when there is none) and its ponder reply legal after it, and the pv of every info line of
// that search is legal from that position; every isready is answered by readyok; no go is ignored
// unless a search was running.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "fuzz_support.h"
#include "platform/clock.h"
#include "support/memory_files.h"
#include "uci/uci_position.h"
#include "uci/uci_session.h"
#include "uci/uci_tokens.h"

namespace qv::fuzz {
namespace {

constexpr std::size_t kMostLines = 80;
constexpr std::string_view kGoIgnored = "info string go ignored";

class InputRandom : public RandomSource {
 public:
  explicit InputRandom(Choices& choices) : choices_(choices) {}
  void reseed() override {}
  double next() override { return choices_.below(1000) / 1000.0; }

 private:
  Choices& choices_;
};

class Sink : public uci::LineSink {
 public:
  void writeLine(const std::string& line) override {
    QV_FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos, "a line with a line end");
    const std::lock_guard lock(mutex_);
    lines_.push_back(line);
    if (line.starts_with(kGoIgnored)) ++ignoredGos_;
  }
  std::vector<std::string> lines() {
    const std::lock_guard lock(mutex_);
    return lines_;
  }
  int ignoredGos() {
    const std::lock_guard lock(mutex_);
    return ignoredGos_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
  int ignoredGos_ = 0;
};

constexpr std::string_view kCommands[] = {"uci",      "debug",      "isready",  "setoption",
                                          "register", "ucinewgame", "position", "go",
                                          "stop",     "ponderhit",  "quit"};

// The command of a line as the session finds it: the first word that names
// one; its words after it.
std::optional<std::string_view> commandOf(const std::vector<std::string_view>& words,
                                          std::vector<std::string_view>& after) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    for (const std::string_view command : kCommands) {
      if (words[i] == command) {
        after.assign(words.begin() + static_cast<std::ptrdiff_t>(i) + 1, words.end());
        return command;
      }
    }
  }
  return std::nullopt;
}

MoveList legalMoves(const uci::UciPosition& at) {
  Position pos = at.position;
  MoveList legal;
  generateMoves(pos, at.sideToMove, legal);
  return legal;
}

// The moves after " pv " of an info line are legal one after the other.
void checkPv(const std::string& line, const uci::UciPosition& at) {
  const auto pv = line.find(" pv ");
  if (pv == std::string::npos) return;
  Position pos = at.position;
  int side = at.sideToMove;
  for (const std::string_view word : uci::splitWords(std::string_view(line).substr(pv + 4))) {
    MoveList legal;
    generateMoves(pos, side, legal);
    const auto record = findUciMove(legal, word);
    QV_FUZZ_CHECK(record.has_value(), "pv move " + std::string(word) + " is not legal: " + line);
    makeMove(pos, record->move());
    side = otherSide(side);
  }
}

}  // namespace
}  // namespace qv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qv;
  const std::string_view input = fuzz::textOf(data, size);
  // The harness's choices, and the book's on the search's thread.
  fuzz::Choices choices(input);
  fuzz::Choices bookChoices(input.substr(input.size() / 2));
  fuzz::InputRandom random(bookChoices);
  SystemClock clock;
  uci::UciServices services{clock, random, [](const std::string& folder) {
                              auto files = std::make_unique<test::MemoryFiles>();
                              if (folder.empty()) *files = fuzz::builtBook();
                              return std::unique_ptr<FileService>(std::move(files));
                            }};
  fuzz::Sink sink;

  // The position the session holds, as the harness follows it, and the one
  // of every search started.
  uci::UciPosition position = uci::startPosition();
  std::vector<uci::UciPosition> searched;
  int isreadys = 0;
  {
    uci::UciSession session(sink, std::move(services));
    bool open = true;
    int linesWhileSearching = 0;
    std::string_view rest = input;
    for (std::size_t n = 0; open && n < fuzz::kMostLines && !rest.empty(); ++n) {
      const auto end = rest.find('\n');
      const std::string_view line = rest.substr(0, end);
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);

      std::vector<std::string_view> words;
      const auto command = fuzz::commandOf(uci::splitWords(line), words);
      // A go in a position that depth 1 cannot play out in good time is
      // left out.
      if (command == "go" && fuzz::tooMuchMaterialToSearch(position.position.board)) continue;
      const int ignoredBefore = sink.ignoredGos();
      const bool wasSearching = session.searching();
      open = session.handleLine(line);
      if (command == "position") {
        std::vector<std::string> messages;
        if (auto read = uci::readPositionCommand(words, messages)) position = *read;
      } else if (command == "ucinewgame") {
        position = uci::startPosition();
      } else if (command == "isready") {
        ++isreadys;
      } else if (command == "go") {
        if (sink.ignoredGos() == ignoredBefore) {
          searched.push_back(position);
        } else {
          QV_FUZZ_CHECK(wasSearching, "a go ignored with no search running");
        }
      }
      if (open && session.searching()) {
        if (linesWhileSearching > 0 || choices.below(4) != 0) {
          session.handleLine("stop");
          session.waitForSearch();
          linesWhileSearching = 0;
        } else {
          ++linesWhileSearching;
        }
      }
    }
    if (open) session.handleLine("quit");
    QV_FUZZ_CHECK(!session.searching(), "a search still runs after quit");
  }

  const std::vector<std::string> lines = sink.lines();
  std::size_t answered = 0;
  int readyoks = 0;
  for (const std::string& line : lines) {
    if (line == "readyok") ++readyoks;
    if (line.starts_with("info ") && !line.starts_with("info string ")) {
      QV_FUZZ_CHECK(answered < searched.size(), "an info line with no search: " + line);
      fuzz::checkPv(line, searched[answered]);
    }
    if (!line.starts_with("bestmove")) continue;
    QV_FUZZ_CHECK(line.starts_with("bestmove "), "not a bestmove line: " + line);
    QV_FUZZ_CHECK(answered < searched.size(), "a bestmove with no go: " + line);
    const uci::UciPosition& at = searched[answered++];
    const MoveList legal = fuzz::legalMoves(at);
    // "bestmove M" or "bestmove M ponder R".
    const auto words = uci::splitWords(line);
    QV_FUZZ_CHECK(words.size() == 2 || (words.size() == 4 && words[2] == "ponder"),
                  "not a bestmove line: " + line);
    const std::string move(words[1]);
    if (legal.count == 0) {
      QV_FUZZ_CHECK(move == "0000" && words.size() == 2, line + " without a legal move");
    } else {
      const auto record = findUciMove(legal, move);
      QV_FUZZ_CHECK(record.has_value(), "bestmove " + move + " is not legal");
      if (words.size() == 4) {
        uci::UciPosition after = at;
        makeMove(after.position, record->move());
        after.sideToMove = otherSide(after.sideToMove);
        QV_FUZZ_CHECK(findUciMove(fuzz::legalMoves(after), words[3]).has_value(),
                      "the ponder move is not legal: " + line);
      }
    }
  }
  QV_FUZZ_CHECK(answered == searched.size(), std::to_string(searched.size()) + " searches, " +
                                                 std::to_string(answered) + " bestmoves");
  QV_FUZZ_CHECK(readyoks == isreadys,
                std::to_string(isreadys) + " isready, " + std::to_string(readyoks) + " readyok");
  return 0;
}
