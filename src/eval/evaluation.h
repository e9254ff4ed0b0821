// The evaluation driver: checkmate and stalemate scores, material, the lazy
// cut, the positional terms in their fixed order, and the engine's point of
// view.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "board/piece_sets.h"

namespace qv {

// What the evaluation keeps from one call to the next within a search.
struct EvalState {
  std::int16_t gamePhase = 1;   // computeGamePhase, once per search
  std::uint64_t nodeCount = 0;  // calls of evaluate since the search began
};

// What the search found when it listed the moves of a side that has none.
enum class NoMovesFinding : std::uint8_t { kNone, kCheckmated, kStalemated };

// Whether a side has no legal move in the position evaluated, and why.
struct NoMoves {
  NoMovesFinding whiteNoMoves = NoMovesFinding::kNone;
  NoMovesFinding blackNoMoves = NoMovesFinding::kNone;
  bool any() const {
    return whiteNoMoves != NoMovesFinding::kNone || blackNoMoves != NoMovesFinding::kNone;
  }
};

// The main walk's root values the lazy cut reads: plyMoveIndex(1), the root
// move being searched, and nodeScore(1), the best root score so far.
struct LazyBound {
  std::int16_t rootMoveIndex = 1;
  std::int16_t rootBestScore = 0;
};

// evaluate: the score of pos.board in centipawns from the engine's point of
// view (the engine plays 1 - userSide). A side without moves gives 19000 when
// white is checkmated and -19000 when black is (before the view is turned),
// 0 for a stalemate, whatever stands on the board. The positional terms are skipped
// when the root move is not the first of its iteration and the material,
// from the engine's view, is more than 100 below the best root score. The
// terms are summed in a wide integer; the result is held to +-32767, which
// only an imported position with extra kings or many queens can reach.
// Counts one node per call.
std::int16_t evaluate(const Position& pos, int userSide, EvalState& state, LazyBound lazy,
                      NoMoves noMoves = {});

// The same for a caller that keeps the pieces of pos.board as sets and their
// material balance (black's point of view: black's piece values less white's,
// kings included) up to date beside the board.
std::int16_t evaluate(const Position& pos, const PieceSets& sets, int blackMaterial, int userSide,
                      EvalState& state, LazyBound lazy, NoMoves noMoves = {});

// The same sum term by term, from black's point of view, without the no-moves
// flags and without the lazy cut (for the eval tool and the tests).
struct EvalTerms {
  int material = 0;
  int kingShelter = 0;
  int minorPiece = 0;
  int pawnStructure = 0;  // without the queens' part
  int queenTropism = 0;
  int rook = 0;
  int kingCentralisation = 0;
  int blackScore = 0;  // the sum, black's point of view, before it is held to 16 bits
};
EvalTerms evaluateTerms(const Position& pos, int gamePhase);

// The 16-bit score of a wide black-view sum, from the engine's point of view.
std::int16_t engineViewScore(int blackScore, int userSide);

}  // namespace qv
