// quorvantel: the chess game, and its tools as subcommands.
#include <iostream>
#include <string_view>

#include "app/cli_support.h"
#include "app/commands.h"

namespace {

struct Subcommand {
  std::string_view name;
  std::string_view summary;
  int (*run)(const qv::Args&, std::ostream&, std::ostream&);
};

constexpr Subcommand kSubcommands[] = {
    {"perft", "count the leaf positions below a position (move generator check)",
     qv::runPerftCommand},
    {"analyse", "search a position as the engine does, depth by depth", qv::runAnalyseCommand},
    {"eval", "the evaluation of a position, term by term", qv::runEvalCommand},
    {"bench", "search fixed positions; the node total is the engine's signature",
     qv::runBenchCommand},
};

void printUsage(std::ostream& out) {
  out << "usage: quorvantel [COMMAND [ARGS...]]\n"
         "Without a command, starts the game.\n\nCommands:\n";
  for (const Subcommand& c : kSubcommands) {
    out << "  " << c.name << std::string(10 - c.name.size(), ' ') << c.summary << "\n";
  }
  out << "\nEach command takes --help.\n";
}

}  // namespace

int main(int argc, char** argv) {
  qv::Args args(argv + 1, argv + argc);
  if (args.empty()) {
    std::cerr << "quorvantel: the game itself is not built yet; try a command\n";
    printUsage(std::cerr);
    return 2;
  }
  if (qv::isHelpFlag(args[0])) {
    printUsage(std::cout);
    return 0;
  }
  for (const Subcommand& c : kSubcommands) {
    if (args[0] == c.name) {
      const qv::Args rest(args.begin() + 1, args.end());
      return c.run(rest, std::cout, std::cerr);
    }
  }
  std::cerr << "quorvantel: unknown command '" << args[0] << "' (see quorvantel --help)\n";
  return 2;
}
