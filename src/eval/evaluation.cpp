/*
 * Scores a position by summing terms from black's point of view and turning the sum to the
 * engine's side on the way out. The short overload of evaluate builds the piece sets and material,
 * then hands over to the full one, which counts the node. evaluateTerms runs the separate term
 * functions instead and touches no search state.
 */
#include "eval/evaluation.h"

#include "eval/king_terms.h"
#include "eval/material.h"
#include "eval/pawn_structure.h"
#include "eval/piece_placement.h"
#include "eval/piece_values.h"
#include "eval/single_pass_terms.h"

namespace qv {

std::int16_t engineViewScore(int blackScore, int userSide) {
  constexpr int kLimit = 32767;
  // The lower limit is -32767, not -32768, so that the negated value still fits 16 bits.
  int s = blackScore > kLimit ? kLimit : (blackScore < -kLimit ? -kLimit : blackScore);
  if (userSide == kBlack) s = -s;
  return static_cast<std::int16_t>(s);
}

std::int16_t evaluate(const Position& pos, int userSide, EvalState& state, LazyBound lazy,
                      NoMoves noMoves) {
  const PieceSets sets = pieceSetsOf(pos.board);
  return evaluate(pos, sets, materialBalance(sets), userSide, state, lazy, noMoves);
}

std::int16_t evaluate(const Position& pos, const PieceSets& sets, int blackMaterial, int userSide,
                      EvalState& state, LazyBound lazy, NoMoves noMoves) {
  ++state.nodeCount;
  int score = 0;
  if (noMoves.any()) {
    if (noMoves.whiteNoMoves == NoMovesFinding::kCheckmated) score = kMateScore;
    if (noMoves.blackNoMoves == NoMovesFinding::kCheckmated) score = -kMateScore;
    return engineViewScore(score, userSide);
  }
  score = blackMaterial;
  // With rootBestScore 50, a material of -51 is cut here, while -50 goes on to the positional
  // terms.
  const int material = userSide == kBlack ? -score : score;
  // Kept on purpose: the lazy cut makes a score depend on where the search stands.
  if (lazy.rootMoveIndex > 1 && material < lazy.rootBestScore - 100) {
    return engineViewScore(score, userSide);
  }
  addPositionalTerms(pos, state.gamePhase, sets, score);
  return engineViewScore(score, userSide);
}

EvalTerms evaluateTerms(const Position& pos, int gamePhase) {
  EvalTerms t;
  int score = 0;
  // A term is measured as the change of the running sum, because kingCentralisationTerm rounds the
  // total it receives.
  const auto add = [&score](int& term, auto&& addTerm) {
    const int before = score;
    addTerm();
    term = score - before;
  };
  add(t.material, [&] { countMaterial(pos.board, score); });
  add(t.kingShelter, [&] { kingShelterTerm(pos, gamePhase, score); });
  add(t.minorPiece, [&] { minorPieceTerm(pos, gamePhase, score); });
  int tropism = 0;
  add(t.pawnStructure, [&] { pawnStructureTerm(pos, gamePhase, score, tropism); });
  t.queenTropism = tropism;
  score += tropism;
  add(t.rook, [&] { rookTerm(pos, gamePhase, score); });
  add(t.kingCentralisation, [&] { kingCentralisationTerm(pos, gamePhase, score); });
  t.blackScore = score;
  return t;
}

}  // namespace qv
