/*
 * Runs one engine search from command-line arguments and prints its progress and its result. The
 * arguments and the FEN are read before the engine is made, so bad input ends with status 2 and
 * nothing on the output stream. During the search the observer writes to the same stream as the
 * final bestmove line.
 */
#include <memory>
#include <ostream>

#include "app/commands.h"
#include "app/search_setup.h"
#include "board/fen.h"
#include "board/notation.h"
#include "common/cli_support.h"

namespace qv {

namespace {

constexpr const char* kAnalyseUsage =
    "usage: quorvantel analyse --depth N [--nodes E] [--fen FEN]\n"
    "       quorvantel analyse --nodes E [--fen FEN]\n"
    "Searches the position (the start position when no FEN is given) for the side\n"
    "to move as the engine does in a game, with no book and no time limit, up to\n"
    "depth N (1..20), and with --nodes for E evaluations at most (also inside depth\n"
    "1; the depth is then 20 unless given). After each completed iteration prints\n"
    "  info depth D score cp S nodes N pv M1 M2 ...\n"
    "(S from the side to move's point of view, N the evaluations so far), then\n"
    "'bestmove M', or 'bestmove (none)' without a legal move.\n";

// Prints the line of each completed iteration.
class AnalyseObserver : public SearchObserver {
 public:
  explicit AnalyseObserver(std::ostream& out) : out_(out) {}
  void iterationCompleted(const IterationReport& report) override {
    out_ << "info depth " << report.depth << " score cp " << report.score << " nodes "
         << report.nodeCount << " pv";
    for (const Move& m : report.line) out_ << ' ' << uciMoveText(m);
    // Flushed at once, so that a reader on a pipe sees an iteration when it ends and not when a
    // buffer fills.
    out_ << "\n" << std::flush;
  }

 private:
  // A reference, so the stream has to outlive the observer.
  std::ostream& out_;
};

}  // namespace

int runAnalyseCommand(const Args& args, std::ostream& out, std::ostream& err) {
  if (!args.empty() && isHelpFlag(args[0])) {
    out << kAnalyseUsage;
    return 0;
  }
  const auto parsed = parseSearchToolArgs(args, true, "analyse", err);
  if (!parsed) return 2;
  std::string error;
  auto request = searchRequestFromFen(parsed->fen, parsed->depth, &error);
  if (!request) {
    err << "quorvantel analyse: cannot read the FEN: " << error << "\n";
    return 2;
  }
  // 0 stands for no --nodes; the parser has then insisted on --depth.
  request->limits.nodeLimit = parsed->nodes;
  ToolSearchHost host;
  AnalyseObserver observer(out);
  // Read from the host that the engine is given, so that both measure from one origin.
  request->searchStartTime = host.clock();
  auto engine = std::make_unique<Engine>();
  const SearchResult result = engine->think(*request, host, observer);
  out << "bestmove " << (result.move ? uciMoveText(*result.move) : std::string("(none)")) << "\n";
  return 0;
}

}  // namespace qv
