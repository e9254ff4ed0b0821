/*
 * Turns each input line into replies, changes of state or a search on a worker thread.
 * runUciSession feeds handleLine, whose go reaches startSearch; that joins the previous worker,
 * builds a job and starts runSearch, which ends by writing bestmove. The two threads meet at
 * mutex_, which covers output and the search flags, and at stopArrived_, which wakes a search
 * waiting for stop or ponderhit. The mutex isn't recursive, so code already holding it writes to
 * out_ directly, and nobody may join the worker while holding it.
 */
#include "uci/uci_session.h"

#include <algorithm>
#include <istream>

#include "board/notation.h"
#include "uci/uci_go.h"
#include "uci/uci_tokens.h"

#ifndef QV_UCI_VERSION
// Must be a string literal, since answerUci joins it to the name by literal concatenation.
#define QV_UCI_VERSION "unknown"
#endif

namespace qv::uci {

namespace {

constexpr std::string_view kCommands[] = {"uci",      "debug",      "isready",  "setoption",
                                          "register", "ucinewgame", "position", "go",
                                          "stop",     "ponderhit",  "quit"};

bool isCommand(std::string_view word) {
  return std::find(std::begin(kCommands), std::end(kCommands), word) != std::end(kCommands);
}

// Notes echo what the GUI sent: control characters (a CR would end the line
// for some GUIs) become '?', and a long text is cut.
std::string printable(std::string_view text) {
  constexpr std::size_t kLongest = 200;
  std::string shown(text.substr(0, kLongest));
  for (char& c : shown) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8 text
    // would turn into '?'.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  // Tests the uncut text: 250 bytes in give 200 and the dots, 203 in all.
  if (text.size() > kLongest) shown += "...";
  return shown;
}

// The first legal move, for a search that failed.
std::string anyLegalMove(const SearchRoot& root) {
  // The move list counts from 1.
  return root.legal.count > 0 ? uciMoveText(root.legal[1].move()) : "0000";
}

}  // namespace

// searcher_ is given the member services_, not the parameter, which has been moved from; services_
// must therefore stay declared before searcher_.
UciSession::UciSession(LineSink& out, UciServices services)
    : out_(out), services_(std::move(services)), searcher_(services_), position_(startPosition()) {}

// The worker uses the session's members, and destroying a joinable std::thread terminates the
// program, so it is joined first.
UciSession::~UciSession() {
  stopSearch();
}

void UciSession::send(const std::string& line) {
  const std::lock_guard lock(mutex_);
  out_.writeLine(line);
}

void UciSession::sendInfo(const std::string& text) {
  send("info string " + printable(text));
}

void UciSession::sendInfos(const std::vector<std::string>& texts) {
  for (const std::string& text : texts) sendInfo(text);
}

bool UciSession::searching() {
  const std::lock_guard lock(mutex_);
  return searching_;
}

void UciSession::waitForSearch() {
  // Not joinable before the first go or after an earlier join, so repeated calls do nothing.
  if (worker_.joinable()) worker_.join();
}

void UciSession::requestStop() {
  {
    // Although stop_ is atomic, it is set under the mutex: otherwise a waiter that had just tested
    // it but was not yet asleep could miss the notification.
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  stopArrived_.notify_all();
}

void UciSession::stopSearch() {
  requestStop();
  waitForSearch();
}

void UciSession::Channel::waitForStop() {
  std::unique_lock lock(session_.mutex_);
  // The wait releases the mutex while asleep, so the command thread can still write lines and set
  // stop_. A stop that came earlier returns at once.
  session_.stopArrived_.wait(lock, [this] { return session_.stop_.load(); });
}

std::optional<double> UciSession::Channel::ponderhitTime() {
  const std::lock_guard lock(session_.mutex_);
  return session_.ponderhitAt_;
}

void UciSession::Channel::waitForPonderEnd() {
  std::unique_lock lock(session_.mutex_);
  session_.stopArrived_.wait(
      lock, [this] { return session_.stop_.load() || session_.ponderhitAt_.has_value(); });
}

void UciSession::ponderhit() {
  {
    const std::lock_guard lock(mutex_);
    // A second ponderhit, or one after stop, fails this test and leaves the first recorded time
    // alone.
    if (searching_ && pondering_ && !stop_) {
      pondering_ = false;
      ponderhitAt_ = services_.clock.monotonicSeconds();
    } else {
      out_.writeLine("info string ponderhit ignored: no search is pondering");
      return;
    }
  }
  stopArrived_.notify_all();
}

bool UciSession::handleLine(std::string_view line) {
  const std::vector<std::string_view> all = splitWords(line);
  const auto command = std::find_if(all.begin(), all.end(), isCommand);
  if (command == all.end()) {
    if (!all.empty()) sendInfo("unknown command '" + std::string(textFrom(line, all[0])) + "'");
    return true;
  }
  if (command != all.begin()) {
    // The words are views into `line`, so pointer differences give offsets: "foo bar go" yields
    // "foo bar ", trimmed below.
    std::string_view skipped =
        line.substr(static_cast<std::size_t>(all[0].data() - line.data()),
                    static_cast<std::size_t>(command->data() - all[0].data()));
    while (!skipped.empty() && (skipped.back() == ' ' || skipped.back() == '\t')) {
      skipped.remove_suffix(1);
    }
    sendInfo("unknown words '" + std::string(skipped) + "' ignored");
  }
  const std::string_view name = *command;
  const std::vector<std::string_view> words(command + 1, all.end());

  if (name == "uci") {
    answerUci();
  } else if (name == "isready") {
    send("readyok");
  } else if (name == "setoption") {
    const std::string problem =
        applySetOption(options_, words.empty() ? std::string_view() : textFrom(line, words[0]));
    if (!problem.empty()) sendInfo(problem);
  } else if (name == "ucinewgame") {
    // newGame replaces the engine the worker is using, so the worker has to be joined before it.
    stopSearch();
    searcher_.newGame();
    position_ = startPosition();
  } else if (name == "position") {
    std::vector<std::string> messages;
    // Without a value the old position stays; the messages are sent either way.
    if (auto position = readPositionCommand(words, messages)) position_ = *position;
    sendInfos(messages);
  } else if (name == "go") {
    startSearch(words);
  } else if (name == "stop") {
    requestStop();
  } else if (name == "ponderhit") {
    ponderhit();
  } else if (name == "quit") {
    stopSearch();
    return false;
  }
  // debug and register: nothing to do.
  return true;
}

void UciSession::answerUci() {
  send("id name Quorvantel " QV_UCI_VERSION);
  send("id author the Quorvantel developers");
  for (const std::string& option : optionLines()) send(option);
  send("uciok");
}

void UciSession::startSearch(const std::vector<std::string_view>& words) {
  {
    const std::lock_guard lock(mutex_);
    // A stopped search that hasn't answered passes this test and is waited for below.
    if (searching_ && !stop_) {
      out_.writeLine("info string go ignored: a search is running (stop it first)");
      return;
    }
  }
  // The last search has answered or, told to stop, answers soon; its thread
  // may still be returning.
  waitForSearch();
  std::vector<std::string> messages;
  const GoParameters go = readGoCommand(words, messages);
  const SearchJob job =
      searchJobFor(go, position_, options_, services_.clock.monotonicSeconds(), messages);
  sendInfos(messages);
  {
    // Set before the thread exists: a quick search could otherwise clear searching_ first and have
    // it set again after its answer. Clearing stop_ here also drops a stop sent while idle.
    const std::lock_guard lock(mutex_);
    searching_ = true;
    stop_ = false;
    pondering_ = job.plan.ponder;
    ponderhitAt_.reset();
  }
  // The job is captured by value because the local one is gone once startSearch returns.
  worker_ = std::thread([this, job] { runSearch(job); });
}

void UciSession::runSearch(const SearchJob& job) {
  std::string move;
  try {
    move = searcher_.search(job, channel_);
  } catch (const std::exception& error) {
    // An exception leaving the thread's function would terminate the program. sendInfo locks the
    // mutex itself, so it comes before the lock below.
    sendInfo(std::string("the search failed: ") + error.what());
    move = anyLegalMove(job.root);
  }
  const std::lock_guard lock(mutex_);
  // Over before the GUI can see the answer, so that a go sent right after
  // it is not taken for one sent during the search.
  searching_ = false;
  pondering_ = false;
  out_.writeLine("bestmove " + move);
}

int runUciSession(std::istream& in, std::ostream& out, UciServices services) {
  // Every line is flushed as it is written; a tie would flush `out` from this
  // thread while the search's thread writes to it.
  in.tie(nullptr);
  StreamLineSink sink(out);
  UciSession session(sink, std::move(services));
  LineReader reader(in);
  std::string line;
  while (reader.next(line)) {
    if (reader.cut()) {
      session.sendInfo("a line longer than " + std::to_string(reader.longest()) +
                       " bytes: the rest of it is ignored");
    }
    if (!session.handleLine(line)) return 0;
  }
  // At the end of input no stop can arrive any more, so a search under go infinite has to be ended
  // here.
  session.handleLine("quit");
  return 0;
}

}  // namespace qv::uci
