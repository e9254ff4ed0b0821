/*
 * Counts the positions a fixed number of half-moves below a root position, split by root move.
 * perftDivide does the counting and calls back with each root move's entry; the callback prints it
 * and adds it to the total shown at the end.
 */
#include <ostream>

#include "app/commands.h"
#include "board/fen.h"
#include "board/notation.h"
#include "board/perft.h"
#include "common/cli_support.h"

namespace qv {

namespace {
constexpr int kMaxPerftDepth = 64;
constexpr const char* kPerftUsage =
    "usage: quorvantel perft DEPTH [FEN]\n"
    "Counts the leaf positions DEPTH half-moves below the position (the start\n"
    "position when no FEN is given): one line 'move: count' for each legal move\n"
    "in generation order, an empty line, then 'Nodes searched: total'.\n";
}  // namespace

int runPerftCommand(const Args& args, std::ostream& out, std::ostream& err) {
  if (!args.empty() && isHelpFlag(args[0])) {
    out << kPerftUsage;
    return 0;
  }
  if (args.empty()) {
    err << "quorvantel perft: missing DEPTH (see quorvantel perft --help)\n";
    return 2;
  }
  // The whole argument has to be a number in range; otherwise the message below quotes it back.
  const auto depth = parseInt(args[0], 1, kMaxPerftDepth);
  if (!depth) {
    err << "quorvantel perft: DEPTH must be a whole number from 1 to " << kMaxPerftDepth
        << ", not '" << shownArgument(args[0]) << "'\n";
    return 2;
  }
  // All arguments after the depth are joined into one FEN, so its fields may be given unquoted: "3
  // FEN-board w - - 0 1" works like a quoted FEN.
  const std::string fen = args.size() > 1 ? joinArgs(args, 1) : std::string(kStartFen);
  std::string error;
  const auto setup = positionFromFen(fen, &error);
  if (!setup) {
    err << "quorvantel perft: cannot read the FEN: " << error << "\n";
    return 2;
  }
  // Stays 0 if there is no root move to report.
  std::uint64_t total = 0;
  // Each root move's count is shown as soon as it is known: a deep perft
  // shows its progress.
  perftDivide(setup->position, setup->sideToMove, *depth, [&](const PerftDivideEntry& entry) {
    out << uciMoveText(entry.move) << ": " << entry.nodes << "\n" << std::flush;
    total += entry.nodes;
  });
  out << "\nNodes searched: " << total << "\n";
  return 0;
}

}  // namespace qv
