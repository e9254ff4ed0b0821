// The evaluation driver exactly as its rules are written: the no-moves
// flags, material by a board scan, the lazy cut, then the literal terms of
// src/eval (one board scan each, the terms evaluateTerms reports) in their
// order. The production driver, which sums the terms in one pass over the
// piece sets, is compared with it.
#include "search/reference_eval.h"

#include "eval/king_terms.h"
#include "eval/material.h"
#include "eval/pawn_structure.h"
#include "eval/piece_placement.h"
#include "eval/piece_values.h"

namespace qv::reference {
namespace {

std::int16_t engineViewScore(int blackScore, int userSide) {
  constexpr int kLimit = 32767;
  int s = blackScore > kLimit ? kLimit : (blackScore < -kLimit ? -kLimit : blackScore);
  if (userSide == kBlack) s = -s;
  return static_cast<std::int16_t>(s);
}

}  // namespace

std::int16_t evaluate(const Position& pos, int userSide, EvalState& state, LazyBound lazy,
                      NoMoves noMoves) {
  ++state.nodeCount;
  int score = 0;
  if (noMoves.whiteNoMoves != NoMovesFinding::kNone ||
      noMoves.blackNoMoves != NoMovesFinding::kNone) {
    if (noMoves.whiteNoMoves == NoMovesFinding::kCheckmated) score = kMateScore;
    if (noMoves.blackNoMoves == NoMovesFinding::kCheckmated) score = -kMateScore;
    return engineViewScore(score, userSide);
  }
  countMaterial(pos.board, score);
  const int material = userSide == kBlack ? -score : score;
  if (lazy.rootMoveIndex > 1 && material < lazy.rootBestScore - 100) {
    return engineViewScore(score, userSide);
  }
  const int phase = state.gamePhase;
  kingShelterTerm(pos, phase, score);
  minorPieceTerm(pos, phase, score);
  pawnStructureTerm(pos, phase, score, score);
  rookTerm(pos, phase, score);
  kingCentralisationTerm(pos, phase, score);
  return engineViewScore(score, userSide);
}

}  // namespace qv::reference
