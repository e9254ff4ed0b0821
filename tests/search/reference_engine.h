// The literal engine (see reference_engine.cpp), with the same requests,
// results, host and observer as the production engine.
#pragma once

#include <cstdint>
#include <optional>

#include "board/board.h"
#include "eval/evaluation.h"
#include "search/search_host.h"
#include "search/search_observer.h"
#include "search/search_request.h"

#include <array>
#include <vector>

namespace qv::reference {

// The deepest iteration the tables hold (the game's limit is 10).
inline constexpr int kMaxSearchDepth = 20;
// Plies 0 .. kMaxSearchDepth + 2 (searchDepth ends one past the last depth).
inline constexpr int kPlySlots = kMaxSearchDepth + 3;
// Entries 0 .. capacity + 1 of a ply's list: entry 0 is never written, and
// the progress line after the last root move names the slot past the end.
inline constexpr int kListSlots = MoveList::kCapacity + 2;

using PlyList = std::array<Move, kListSlots>;
using Line = std::array<Move, kPlySlots>;

struct WalkTables {
  std::array<PlyList, kPlySlots> plyMoves{};
  std::array<std::int16_t, kPlySlots> plyMoveCount{};
  std::array<std::int16_t, kPlySlots> plyMoveIndex{};  // 0: no list built for the node
  std::array<std::int16_t, kPlySlots> nodeScore{};
  std::array<std::int16_t, kPlySlots> nodeBestIndex{};
  std::array<std::int16_t, kListSlots> rootScores{};  // depth-1 scores of the root entries
  std::array<Line, kPlySlots> bestLines{};            // row r: the best line of the node at ply r
  Line previousLine{};  // row 1 of bestLines at the end of the last iteration
};

// Horizon plies 0..15; the deepest one searched is 10.
inline constexpr int kHorizonPlySlots = 16;

struct HorizonTables {
  std::array<PlyList, kHorizonPlySlots> horizonMoves{};
  std::array<std::int16_t, kHorizonPlySlots> horizonMoveCount{};
  std::array<std::int16_t, kHorizonPlySlots> horizonMoveIndex{};
  std::array<std::int16_t, kHorizonPlySlots> horizonScore{};
};

struct TimeRuleState {
  double timeExtension = 0.0;
  std::int16_t lastIterationScore = 0;
  int scoreChange = 0;
};

// The search's own values; two engines never share any.
struct SearchState {
  std::int16_t searchDepth = 0;
  std::int16_t maxSearchDepth = 0;
  std::int16_t horizonDepth = 4;  // the last horizon ply from depth 3 on
  int userSide = kWhite;
  double searchStartTime = 0.0;
  double timeBudget = 0.0;
  double hardTimeLimit = 0.0;
  TimeRuleState timeRule;
  bool stopPending = false;  // a space seen before depth 1 was complete
  std::vector<Move> rootMoves;
  std::uint64_t nodeLimit = 0;
  int mateLimit = 0;
};

// showBestLine's memory, kept over every search of the engine.
struct BestLineMemory {
  std::int16_t lastShownScore = 0;
  std::int16_t lastShownBestIndex = 0;
  std::int16_t lastShownDepth = 0;
};

class Engine {
 public:
  // Runs the search of one engine turn: everything from resetting the walk to
  // the final reordering of the root list; returns root entry 1 (the game
  // makes, records, draws and logs it).
  SearchResult think(const SearchRequest& request, SearchHost& host, SearchObserver& observer);

  const WalkTables& walk() const { return walk_; }
  const HorizonTables& horizon() const { return horizon_; }
  const EvalState& evalState() const { return eval_; }
  const SearchState& state() const { return state_; }
  const BestLineMemory& bestLineMemory() const { return shown_; }

  // Everything below is open to the tests, which set up tables and call the
  // steps of the walk and of the horizon search one by one.
  bool stopRuleFires();
  void nextIteration();
  struct Aborted {};  // ends the search at once
  void afterEvaluation();
  bool mustEndNow();

  // Main walk.
  void resetWalk();
  void searchSweep();
  void buildPlyList(int ply);
  void testCutoffs(int ply, int score);
  void backUpScores(int ply, int score);
  void recordBestLine(int row);
  void keepPreviousLine();
  void reorderRootMoves();
  void sortRootMovesByScore();
  void showBestLine();

  // Horizon search of the position on board_ after the leaf move at `ply`.
  std::int16_t horizonSearch(int ply);
  void buildHorizonList(int horizonPly, const MoveList& moves);
  void testHorizonCutoffs(int ply, int n, int s);
  void backUpHorizonScores(int ply, int n, int s);

  std::int16_t evaluateBoard();
  int sideAtPly(int ply) const;

  SearchState state_;
  WalkTables walk_;
  HorizonTables horizon_;
  EvalState eval_;
  BestLineMemory shown_;
  Board savedBoard_;
  Position board_;      // the working position
  Position rootKings_;  // the king squares of the root position
  MoveList generated_;
  int lastGain_ = 0;
  NoMoves noMoves_;  // whiteNoMoves, blackNoMoves: set by a list build, read by evaluate
  SearchHost* host_ = nullptr;
  SearchObserver* observer_ = nullptr;
  int lastStartedRootMove_ = 0;  // from depth 2 on, the root entry last reported started
  // The deepest horizon ply at which a move was made, over all searches.
  int deepestHorizonMove = 0;
};

}  // namespace qv::reference
