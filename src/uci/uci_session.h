// The protocol's command loop: commands read on one thread, the search run
// on a thread of its own so that stop, isready and quit are read while it
// thinks.
#pragma once

#include <atomic>
#include <condition_variable>
#include <iosfwd>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "uci/uci_channel.h"
#include "uci/uci_options.h"
#include "uci/uci_position.h"
#include "uci/uci_search.h"

namespace qv::uci {

// What the session does with each command (README.md's UCI section):
// - uci: the id lines, the options, uciok. isready: readyok at once, also
//   while searching. debug, register: accepted and ignored.
// - setoption: OwnBook, BookPath, Move Overhead, Ponder, MultiPV; read by the
//   next go (a running search keeps what it started with).
// - ucinewgame: a running search is stopped and answered first; then a fresh
//   engine, time account and book state, and the start position.
// - position: set for the next go; a running search goes on with its own.
// - go: starts a search. After a stop, once the stopped search has answered
//   (so every go gets its bestmove); while a search runs that was not told
//   to stop, ignored with an info string (never two searches at once).
//   stop: ends the running search at its next stop test, which answers with
//   its best move so far; ignored when idle. ponderhit: the pondering search
//   goes on under its time limits, counted from now; ignored otherwise.
// - quit: a running search is stopped and answered, then the session ends.
// - Unknown words before a command are skipped with an info string (the
//   command after them is carried out); a line with no command gets an info
//   string; empty lines are ignored.
class UciSession {
 public:
  UciSession(LineSink& out, UciServices services);
  ~UciSession();
  UciSession(const UciSession&) = delete;
  UciSession& operator=(const UciSession&) = delete;

  // Handles one line of the GUI; false once the session has ended (quit).
  bool handleLine(std::string_view line);

  // Returns once the running search, if any, has answered (its thread is
  // joined). It does not stop it.
  void waitForSearch();

  bool searching();

  // An info string line (control characters shown as '?', a long text cut).
  void sendInfo(const std::string& text);

 private:
  class Channel : public SearchChannel {
   public:
    explicit Channel(UciSession& session) : session_(session) {}
    void send(const std::string& line) override { session_.send(line); }
    bool stopRequested() override { return session_.stop_.load(); }
    void waitForStop() override;
    std::optional<double> ponderhitTime() override;
    void waitForPonderEnd() override;

   private:
    UciSession& session_;
  };

  void send(const std::string& line);
  void sendInfos(const std::vector<std::string>& texts);
  void answerUci();
  void startSearch(const std::vector<std::string_view>& words);
  void runSearch(const SearchJob& job);
  void requestStop();
  void stopSearch();
  void ponderhit();

  LineSink& out_;
  UciServices services_;
  UciSearcher searcher_;
  UciPosition position_;
  UciOptions options_;
  Channel channel_{*this};

  std::mutex mutex_;                     // the output, searching_, pondering_ and ponderhitAt_
  std::condition_variable stopArrived_;  // stop, quit or ponderhit
  bool searching_ = false;
  bool pondering_ = false;  // a go ponder runs and no ponderhit has come
  std::optional<double> ponderhitAt_;
  std::atomic<bool> stop_{false};
  std::thread worker_;
};

// Runs a session on `in` and `out` until quit; the end of the input counts
// as quit. Lines end with LF, CR or CR LF; a line longer than kLongestLine
// is cut there, said in an info string, and the part kept is handled.
// Returns the exit status, 0.
int runUciSession(std::istream& in, std::ostream& out, UciServices services);

}  // namespace qv::uci
