// One go: the book, the search with its info lines, the final figures.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "book/book_database.h"
#include "search/engine.h"
#include "search/search_root.h"
#include "search/time_control.h"
#include "uci/uci_channel.h"
#include "uci/uci_go.h"
#include "uci/uci_options.h"
#include "uci/uci_position.h"

namespace qv::uci {

struct SearchJob {
  UciPosition position;
  // The position's root, built once for the go: its legal moves for the
  // plan's searchmoves, the book, the searches, the info lines' best lines
  // and the repetitions' moves.
  SearchRoot root;
  SearchPlan plan;
  UciOptions options;
  double startTime = 0.0;  // the clock's monotonic seconds when go arrived
};

// The job of a go in `position`: its root, and the plan of `go` there (with
// the plan's messages), started at `startTime`.
SearchJob searchJobFor(const GoParameters& go, const UciPosition& position,
                       const UciOptions& options, double startTime,
                       std::vector<std::string>& messages);

// The engine as one player of the protocol: the Engine with its best-line
// memory, the book's search state and the game's hourly time account, kept
// from one go to the next until newGame.
class UciSearcher {
 public:
  explicit UciSearcher(UciServices& services);

  // A fresh Engine (its best-line memory at 0), book state and time account.
  void newGame();

  // Runs `job` on the caller's thread: with OwnBook (and not infinite) a book
  // move (one of the searchmoves when they are given) is answered at once
  // after an info string naming it and an info line with it as the pv;
  // otherwise the search, with an info line at every completed iteration and
  // best-line change, the root move being searched, the figures at least
  // once a second, and one final info line. With MultiPV above 1 each depth
  // is searched once a line, the root moves of the lines before left out,
  // and each line shown with its rank. With go infinite it returns only once
  // stop has arrived, with go ponder once ponderhit or stop has. Returns the
  // text of the bestmove line after "bestmove ": the move ("0000" without a
  // legal move), and with the Ponder option the reply expected to it
  // ("e2e4 ponder e7e5") when the best line has one.
  std::string search(const SearchJob& job, SearchChannel& channel);

  const TimeAccount& timeAccount() const { return account_; }
  const Engine& engine() const { return *engine_; }

 private:
  struct Answer;
  Answer searchOneLine(const SearchJob& job, const SearchRequest& request, SearchHost& host,
                       SearchChannel& channel);
  Answer searchLines(const SearchJob& job, const SearchRequest& request, SearchHost& host,
                     SearchChannel& channel);
  Answer searchAtLevel(const SearchJob& job, const SearchRequest& request, SearchHost& host,
                       SearchChannel& channel);
  void avoidRepetition(const SearchJob& job, const SearchRequest& request, SearchHost& host,
                       SearchChannel& channel, Answer& answer);

  UciServices& services_;
  std::unique_ptr<Engine> engine_;
  BookState book_;
  TimeAccount account_;
};

}  // namespace qv::uci
