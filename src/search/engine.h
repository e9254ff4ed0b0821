// The engine: iterative deepening over the main tree walk, with the horizon
// search at its leaves and the evaluation at the horizon's, under the stop
// rules of depth, time, mate and the stop key.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "board/board.h"
#include "board/generated_moves.h"
#include "eval/evaluation.h"
#include "eval/piece_values.h"
#include "search/search_host.h"
#include "search/search_node.h"
#include "search/search_observer.h"
#include "search/search_request.h"
#include "search/search_tables.h"
#include "search/staged_list.h"
#include "search/time_control.h"

namespace qv {

// The search's own values; two engines never share any.
struct SearchState {
  std::int16_t searchDepth = 0;
  std::int16_t maxSearchDepth = 0;
  std::int16_t horizonDepth = 4;  // the last horizon ply from depth 3 on
  int userSide = kWhite;
  double searchStartTime = 0.0;
  double timeBudget = 0.0;
  double hardTimeLimit = 0.0;  // 0 = none
  TimeRuleState timeRule;
  bool stopPending = false;     // a space seen before depth 1 was complete
  std::vector<Move> rootMoves;  // the root moves to search; empty = all
  std::uint64_t nodeLimit = 0;  // 0 = none
  int mateLimit = 0;            // 0 = none
};

// showBestLine's memory, kept over every search of the engine.
struct BestLineMemory {
  std::int16_t lastShownScore = 0;
  std::int16_t lastShownBestIndex = 0;
  std::int16_t lastShownDepth = 0;
};

// A position the search evaluated, with what the evaluation read besides it.
struct EvaluationRecord {
  Position position;
  PieceSets sets;         // the pieces of position.board
  int blackMaterial = 0;  // their material balance, black's point of view
  LazyBound lazy;
  std::int16_t gamePhase = 1;
  int userSide = kWhite;
};

// One engine with all its tables (some 125 KB: make it with std::make_unique).
// Nothing is shared between two engines.
class Engine {
 public:
  // The search of one engine turn: resets the walk, fixes the game phase for
  // the engine's colour, limits the depth (to 1 when the engine's list count
  // is 1), then searches depth 1, 2, ... under the stop rules (the depth
  // limit; the time budget with its extensions; a mate found; the stop key,
  // honoured once depth 1 is complete), reporting to `observer`, and reorders
  // the root list a last time: the best root move of the deepest iteration
  // searched goes to the front, except after an end during depth 2 without a
  // mate found there, where the best depth-1 move leads. Returns root entry
  // 1, or no move when the engine's side has no legal move.
  //
  // Every kAbortPollInterval evaluations, at any depth and inside a capture
  // search too, it reports `searching` and ends the search at once when the
  // host asks for an abort or the hard time limit has passed; during depth 1
  // also when the time budget is spent or the stop key is pressed, so that
  // only a depth 1 long enough to reach a poll is cut short (an ordinary one
  // takes a few hundred evaluations and completes as always). The node and
  // mate limits end it at once as well. A search ended so plays the best
  // root move scored so far, or the first one. In a game the caller asks the book
  // first, takes searchStartTime from the host's clock, sets the budget
  // (computeMoveBudget, then timePerMove), and afterwards makes, records,
  // draws, logs and charges the move (chargeSearchedMove).
  SearchResult think(const SearchRequest& request, SearchHost& host, SearchObserver& observer);

  const WalkTables& walk() const { return walk_; }
  const HorizonTables& horizon() const { return horizon_; }
  const EvalState& evalState() const { return eval_; }
  const SearchState& state() const { return state_; }
  const BestLineMemory& bestLineMemory() const { return shown_; }

  // For benchmarks: while set, every evaluation the search computes is
  // appended (a leaf evaluated a second time with the same result is not).
  void recordEvaluations(std::vector<EvaluationRecord>* records) { records_ = records; }

 private:
  bool stopRuleFires();
  // A root move of this iteration is finished and the root's score is a
  // mate for the engine.
  bool mateFound() const {
    return walk_.plyMoveIndex[1] > 1 && walk_.nodeScore[1] > kMateThreshold;
  }
  void nextIteration();
  // Thrown by the checks that end a search at once; caught by think.
  struct Aborted {};
  // After every evaluation: the node limit and, every kAbortPollInterval
  // evaluations, the polls.
  void evaluationCounted() {
    if (eval_.nodeCount >= nextCheckpoint_) checkpoint();
  }
  void checkpoint();
  bool mustEndNow();

  // Main walk.
  void resetWalk();
  void searchSweep();
  void buildPlyList(int ply);
  // The deep test's k0: the shallowest ply above the deepest with a
  // finished move, 0 for none.
  int firstFinishedPly() const;
  // Both inline in searchSweep, their one caller, once a leaf.
  inline void testCutoffs(int ply, int score, int k0);
  inline void backUpScores(int ply, int score);
  void recordBestLine(int row);
  void keepPreviousLine();
  void reorderRootMoves();
  void moveBestRootMoveFirst();  // and nodeBestIndex(1) = 1
  void sortRootMovesByScore();
  void showBestLine();
  ScoreBound rootScoreBound() const;

  // Horizon search of the position `leaf` reached by the leaf move at `ply`.
  std::int16_t horizonSearch(int ply, SearchNode& leaf);
  // The filtered, ordered captures of the node at `horizonPly`; with
  // `firstOnly`, entry 1 alone is written (the count stays the number kept).
  // Inline in horizonSearch, its one caller (horizon_search.cpp).
  inline void buildHorizonList(int horizonPly, SearchNode& node, bool firstOnly);
  // The kept captures of `Side` at the node, written from entry 1 of `list`
  // with their sort keys; their number. Leaves the side's check and its legal
  // moves up to two in captures_, and its no-moves finding for the next
  // evaluation.
  template <int Side>
  int keptHorizonCaptures(int horizonPly, SearchNode& node, HorizonList& list,
                          std::array<int, kListSlots>& keys);
  // Both inline in horizonSearch, their one caller, once a pass.
  inline void testHorizonCutoffs(int ply, int n, int s);
  inline void backUpHorizonScores(int ply, int n, int s);

  // The evaluation of `node` with the root's lazy bound and the no-moves
  // finding of the last list build, which it takes.
  std::int16_t evaluatePosition(const SearchNode& node) {
    const LazyBound lazy{walk_.plyMoveIndex[1], walk_.nodeScore[1]};
    const NoMoves noMoves = noMoves_;
    noMoves_ = NoMoves{};
    if (records_ != nullptr && !noMoves.any()) recordEvaluation(node, lazy);
    const std::int16_t score =
        evaluate(node.pos, node.sets, node.material, state_.userSide, eval_, lazy, noMoves);
    evaluationCounted();
    return score;
  }
  void recordEvaluation(const SearchNode& node, LazyBound lazy);
  // Black moves at ply p when userSide + p is odd, so ply 1 is the engine's.
  int sideAtPly(int ply) const { return ((state_.userSide + ply) & 1) != 0 ? kBlack : kWhite; }

  SearchState state_;
  std::uint64_t nextCheckpoint_ = kAbortPollInterval;  // the evaluation count of the next check
  WalkTables walk_;
  HorizonTables horizon_;
  EvalState eval_;
  BestLineMemory shown_;
  Board savedBoard_;
  // The node of each ply on the current line: pathPositions_[1] is the root
  // (savedBoard with the root king squares), [p + 1] the position after the
  // move selected at ply p. The first validPlies_ of them are up to date.
  std::array<SearchNode, kPlySlots + 1> pathPositions_{};
  int validPlies_ = 0;
  // The node of the deepest ply with a leaf move made on it, and what that
  // move changed; the same for the move of each horizon ply.
  SearchNode leaf_;
  NodeUndo leafUndo_;
  std::array<NodeUndo, kHorizonPlySlots + 1> horizonUndo_{};
  MoveList generated_;
  // The deepest ply's list, written as the sweep reaches its entries, where
  // stagedDeepest_ says so (from depth 4 on, on a board whose every square
  // holds a piece's code or none).
  StagedList staged_;
  bool stagedDeepest_ = false;
  bool usualBoard_ = false;
  CaptureList captures_;
  // Each side's reach as its last capture list found it.
  std::array<PieceReach, 2> reach_{};
  // A side without legal moves found by the last list build: given to the
  // next evaluation, which is of that same position, and then cleared.
  NoMoves noMoves_;
  SearchHost* host_ = nullptr;
  SearchObserver* observer_ = nullptr;
  std::vector<EvaluationRecord>* records_ = nullptr;
};

}  // namespace qv
