/*
 * Runs a real UCI session for the tests and keeps what it writes. Lines go in through send, and
 * the output collects in a sink guarded by a mutex, so a test can wait for a line while a search
 * is still running. Line numbers count from the start of the session, which lets a test note a
 * mark and look only at later output.
 */
#include "uci_session_fixture.h"

#include <gtest/gtest.h>

#include "board/movegen.h"
#include "platform/disk_files.h"
#include "support/board_fixtures.h"
#include "uci/uci_position.h"
#include "uci/uci_tokens.h"

namespace qv::uci::test {

namespace {

// Long enough for any search a test starts, under the sanitizers on a busy
// machine; only a hung session waits this long.
constexpr auto kPatience = std::chrono::seconds(60);

}  // namespace

void RecordingSink::writeLine(const std::string& line) {
  {
    // The lock ends with this block, before the notify, so a woken waiter can take the mutex at
    // once.
    const std::lock_guard lock(mutex_);
    lines_.push_back(line);
  }
  added_.notify_all();
}

// Hands out a copy, so the caller can walk it while the session goes on adding lines.
std::vector<std::string> RecordingSink::lines() {
  const std::lock_guard lock(mutex_);
  return lines_;
}

int RecordingSink::waitFor(std::string_view prefix, std::size_t from) {
  std::unique_lock lock(mutex_);
  int found = -1;
  // The test runs before the first wait too, so a line already recorded is found without a new one
  // arriving.
  added_.wait_for(lock, kPatience, [&] {
    for (std::size_t i = from; i < lines_.size(); ++i) {
      if (lines_[i].starts_with(prefix)) {
        found = static_cast<int>(i);
        return true;
      }
    }
    return false;
  });
  return found;
}

SessionFixture::SessionFixture() {
  UciServices services{
      clock_, random_, [](const std::string& folder) {
        return makeDiskFileService(FileLocations{folder.empty() ? QV_PROGRAM_DIR : folder, {}});
      }};
  session_ = std::make_unique<UciSession>(sink_, std::move(services));
}

SessionFixture::~SessionFixture() {
  // Ends the session while the sink, clock and random source it was given still exist.
  session_.reset();
}

bool SessionFixture::send(std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) {
    // Lines after the one that ends the session are not sent.
    if (!session_->handleLine(line)) return false;
  }
  return true;
}

std::vector<std::string> SessionFixture::linesStarting(std::string_view prefix, std::size_t from) {
  std::vector<std::string> found;
  const auto all = sink_.lines();
  for (std::size_t i = from; i < all.size(); ++i) {
    if (all[i].starts_with(prefix)) found.push_back(all[i]);
  }
  return found;
}

std::vector<std::string> legalMovesAfter(std::string_view positionArguments) {
  std::vector<std::string> messages;
  const auto words = splitWords(positionArguments);
  auto position = readPositionCommand(words, messages);
  if (!position) {
    // Marks the test as failed but lets it run on; the empty list then makes any move count as
    // illegal.
    ADD_FAILURE() << "no position: " << positionArguments;
    return {};
  }
  MoveList legal;
  generateMoves(position->position, position->sideToMove, legal);
  return qv::test::moveTexts(legal);
}

}  // namespace qv::uci::test
