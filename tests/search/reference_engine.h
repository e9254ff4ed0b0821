// The literal engine (see reference_engine.cpp), with the same requests,
// results, host and observer as the production engine.
//
// It is written from the engine's rules, step by step, and not from the
// production code: its own tables (below), its own sweeps that restart from
// the root, its own list building, exchange sorts, cut-off tests, backing-up,
// root reordering, stop rules, time rule, best-line report and horizon
// search. It includes nothing of src/search but the types the two engines
// share with their callers (SearchRequest, SearchResult, SearchHost,
// SearchObserver and its reports, kAbortPollInterval).
//
// What it does share, and what checks those lines instead:
// - The root list and the root's king tests come from the literal generator
//   of tests/board/reference_movegen, which movegen_differential_test
//   compares record by record with the board's generator (what the
//   production engine lists at the root), and which the perft counts check
//   too. Below the root and in the horizon search the lists and king tests
//   are the board's (src/board/movegen, attacks); the production walk lists
//   the same generator's moves there from its nodes' piece sets, and takes
//   the horizon's captures from its horizon mode; the same differential
//   test and the perft counts check the board's generator.
// - Moves are made with the board's makeMove (src/board/make_move); the
//   production search makes them with the same steps (makeMoveWith) on its
//   nodes, whose piece sets follow (src/search/search_node). The perft
//   counts and make_move_test check the board's.
// - The board's findKings and the types of board/board.h (Position, Move,
//   MoveRecord, MoveList).
// - Evaluation: reference_eval adds up the literal terms of src/eval (one
//   board scan each), which the production evaluation does not run (it sums
//   the same terms in one pass over the piece sets); a fault on either side
//   shows in the differential checks, and Differential.EvaluationAgreesTermByTerm
//   compares the two term by term. Shared by both engines is the game phase
//   (computeGamePhase, src/eval/game_phase): that test compares it with a
//   phase counted on the piece sets, and game_phase_test with hand-made cases.
// - kMateThreshold and NoMovesFinding of src/eval.
// - The public step names (resetWalk, searchSweep, testCutoffs, ...): the
//   typed tests call the same steps on both engines.
#pragma once

#include <cstdint>
#include <optional>

#include "board/board.h"
#include "eval/evaluation.h"
#include "search/search_host.h"
#include "search/search_observer.h"
#include "search/search_request.h"

#include <vector>

namespace qv::reference {

// The deepest iteration a request may ask for (the game's limit is 10).
inline constexpr int kDeepestIteration = 20;
// Ply numbers 0 .. kDeepestIteration + 2: the node score and best line of the
// deepest node are read one ply further down, and the iteration count ends
// one past the last depth searched.
inline constexpr int kPlyRows = kDeepestIteration + 3;
// List entries 0 .. the generator's capacity + 1: entry 0 is never written
// and holds the all-zero move; the slot past the last root entry is named by
// the progress line after the last root move.
inline constexpr int kEntryRows = MoveList::kCapacity + 2;
// Horizon plies 0..15; at most 10 are searched (at depth 1).
inline constexpr int kHorizonRows = 16;

// The main walk's tables, one row per ply, entries and plies numbered from 1
// as the walk counts them.
struct LiteralWalkTables {
  // the move list of the node at each ply
  Move plyMoves[kPlyRows][kEntryRows] = {};
  // how many entries the ply's list has; a cut-off lowers it to the index
  std::int16_t plyMoveCount[kPlyRows] = {};
  // the entry being searched; 0 until the node's list is built
  std::int16_t plyMoveIndex[kPlyRows] = {};
  // the best score so far of the node whose moves are listed at the ply:
  // the highest at odd plies, the lowest at even ones
  std::int16_t nodeScore[kPlyRows] = {};
  // the entry of that node's list that gave nodeScore
  std::int16_t nodeBestIndex[kPlyRows] = {};
  // the horizon score of every root entry, written at depth 1 only
  std::int16_t rootScores[kEntryRows] = {};
  // row r: the best line of the node at ply r, plies 1 .. searchDepth; row
  // searchDepth is the line being searched
  Move bestLines[kPlyRows][kPlyRows] = {};
  // row 1 of bestLines at the end of the previous iteration
  Move previousLine[kPlyRows] = {};
};

// The horizon search's tables, one row per horizon ply.
struct LiteralHorizonTables {
  Move horizonMoves[kHorizonRows][kEntryRows] = {};
  std::int16_t horizonMoveCount[kHorizonRows] = {};
  std::int16_t horizonMoveIndex[kHorizonRows] = {};  // 0: no list built, or none stored
  std::int16_t horizonScore[kHorizonRows] = {};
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

  const LiteralWalkTables& walk() const { return walk_; }
  const LiteralHorizonTables& horizon() const { return horizon_; }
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
  void bringBestRootEntryToFront();  // and nodeBestIndex(1) = 1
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
  LiteralWalkTables walk_;
  LiteralHorizonTables horizon_;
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
