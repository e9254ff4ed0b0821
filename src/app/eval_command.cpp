/*
 * Prints the static evaluation of one position without searching it. After the FEN is read, the
 * legal moves decide the path: with none, the score comes from evaluate and a single mate or
 * stalemate line follows; otherwise evaluateTerms supplies the total and its parts. Both paths
 * share the same phase and show scores from the side to move's point of view.
 */
#include <ostream>

#include "app/commands.h"
#include "app/search_setup.h"
#include "board/attacks.h"
#include "board/fen.h"
#include "board/movegen.h"
#include "common/cli_support.h"
#include "eval/evaluation.h"
#include "eval/game_phase.h"
#include "eval/piece_values.h"

namespace qv {

namespace {

constexpr const char* kEvalUsage =
    "usage: quorvantel eval [--fen FEN]\n"
    "The engine's evaluation of the position (the start position when no FEN is\n"
    "given) from the side to move's point of view, with the game phase computed\n"
    "for the side to move and no lazy cut:\n"
    "  score cp S\n"
    "  phase P            (1 opening, 2 middle game, 3 end game)\n"
    "then one line per term, in evaluation order, with what it added: material,\n"
    "kingShelter, minorPiece, pawnStructure, queenTropism, rook,\n"
    "kingCentralisation. Without a legal move the only term line is\n"
    "'checkmate S' or 'stalemate 0'.\n";

}  // namespace

int runEvalCommand(const Args& args, std::ostream& out, std::ostream& err) {
  if (!args.empty() && isHelpFlag(args[0])) {
    out << kEvalUsage;
    return 0;
  }
  const auto parsed = parseSearchToolArgs(args, false, "eval", err);
  if (!parsed) return 2;
  std::string error;
  const auto setup = positionFromFen(parsed->fen, &error);
  if (!setup) {
    err << "quorvantel eval: cannot read the FEN: " << error << "\n";
    return 2;
  }
  Position pos = setup->position;
  findKings(pos);
  const int side = setup->sideToMove;
  // The evaluation takes the user's side and scores for the engine, so naming the opponent as the
  // user puts the side to move in the engine's place.
  const int userSide = otherSide(side);
  const std::int16_t phase = computeGamePhase(pos.board, userSide);

  MoveList moves;
  generateMoves(pos, side, moves);
  if (moves.count == 0) {
    EvalState state;
    state.gamePhase = phase;
    // Without a move, an attacked king means mate and any other king stalemate.
    const bool checkmated = isKingAttacked(pos, side);
    // The finding is set for the side to move alone; the other side's moves were not generated.
    NoMoves noMoves;
    (side == kWhite ? noMoves.whiteNoMoves : noMoves.blackNoMoves) =
        checkmated ? NoMovesFinding::kCheckmated : NoMovesFinding::kStalemated;
    const std::int16_t score = evaluate(pos, userSide, state, LazyBound{1, 0}, noMoves);
    out << "score cp " << score << "\nphase " << phase << "\n"
        << (checkmated ? "checkmate " : "stalemate ") << score << "\n";
    return 0;
  }

  const EvalTerms terms = evaluateTerms(pos, phase);
  // With white to move, a material sum of 100 in black's favour is printed as -100; with black to
  // move it stays 100.
  const int view = side == kBlack ? 1 : -1;  // the terms are summed from black's side
  // The total is turned by engineViewScore and not by view, but to the same side as the terms
  // below.
  out << "score cp " << engineViewScore(terms.blackScore, userSide) << "\n"
      << "phase " << phase << "\n"
      << "material " << view * terms.material << "\n"
      << "kingShelter " << view * terms.kingShelter << "\n"
      << "minorPiece " << view * terms.minorPiece << "\n"
      << "pawnStructure " << view * terms.pawnStructure << "\n"
      << "queenTropism " << view * terms.queenTropism << "\n"
      << "rook " << view * terms.rook << "\n"
      << "kingCentralisation " << view * terms.kingCentralisation << "\n";
  return 0;
}

}  // namespace qv
