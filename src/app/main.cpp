// quorvantel: the chess game, and its tools as subcommands.
#include <iostream>
#include <string>
#include <string_view>

#include "app/commands.h"
#include "book/book_layout.h"
#include "common/cli_support.h"
#include "platform/disk_files.h"
#include "ui/piece_images.h"

namespace {

// One row of the command table, which both the usage text and the dispatch in main read.
struct Subcommand {
  std::string_view name;
  std::string_view summary;
  // The signature that all commands share, so that main can call any of them without knowing which
  // it is.
  int (*run)(const qv::Args&, std::ostream&, std::ostream&);
};

// Supplies standard input to runUciCommand, whose extra stream parameter does not fit the table's
// function type.
int runUciOnStandardInput(const qv::Args& args, std::ostream& out, std::ostream& err) {
  return qv::runUciCommand(args, std::cin, out, err);
}

// A new row here is enough to make a command both listed and callable. The usage lists the rows in
// this order.
constexpr Subcommand kSubcommands[] = {
    {"perft", "count the leaf positions below a position (move generator check)",
     qv::runPerftCommand},
    {"analyse", "search a position as the engine does, depth by depth", qv::runAnalyseCommand},
    {"eval", "the evaluation of a position, term by term", qv::runEvalCommand},
    {"bench", "search fixed positions; the node total is the engine's signature",
     qv::runBenchCommand},
    {"uci", "the engine for chess GUIs: the UCI protocol on stdin/stdout", runUciOnStandardInput},
};

// Where the files are read and written, and where the data files come from
// now.
void printFiles(std::ostream& out) {
  const qv::FileLocations locations = qv::defaultFileLocations();
  // Gives the folder that holds the named file, or words that finish the printed sentence: "from
  // the first data path that holds it: none does".
  const auto now = [&](std::string_view name) {
    const auto folder = qv::dataFolderOf(locations, std::string(name));
    return folder ? folder->string() : std::string("none does");
  };
  // The working folder is listed ahead of the data folders.
  out << "\nFiles:\n  data paths         " << locations.workingDir.string();
  for (const auto& dir : locations.dataDirs) out << ", " << dir.string();
  out << "\n  " << qv::kPieceImageFile
      << "         from the first data path that holds it: " << now(qv::kPieceImageFile)
      << "\n  the book           " << qv::kBookDescriptionFile << ", " << qv::kBookIndexFile
      << " and " << qv::kBookDataFile
      << ", all three from the first data path\n"
         "                     that holds them all: "
      << now(qv::kBookDescriptionFile) << "\n  CHESS.LOG, FEN.IN  the current folder\n";
}

void printUsage(std::ostream& out) {
  out << "usage: quorvantel [OPTIONS] | COMMAND [ARGS...]\n"
         "Without a command, starts the game in a window.\n\n"
         "Options:\n"
         "  --square-pixels      show the page with square pixels instead of 4:3\n"
         "  --full-screen        start in full screen (F11 or Alt+Enter switches)\n"
         "  --classic            the page alone, without the marks over the board\n"
         "  --headless           no window: keys from standard input\n"
         "  --pgn FILE           append each game to FILE (PGN) when it ends or is left\n"
         "  --screenshot FILE    write the page as a PNG when the program ends\n"
         "  --screen-text FILE   write the text grid when the program ends\n"
         "\nCommands:\n";
  for (const Subcommand& c : kSubcommands) {
    // Pads the name to ten columns: "analyse" has 7 letters and gets 3 spaces. A name may have at
    // most 10 characters, because the subtraction is unsigned and would wrap to a huge count.
    out << "  " << c.name << std::string(10 - c.name.size(), ' ') << c.summary << "\n";
  }
  out << "\nEach command takes --help.\n";
  printFiles(out);
}

}  // namespace

int main(int argc, char** argv) {
  qv::Args args(argv + 1, argv + argc);
  // Tested before the options, since --help also starts with "--" and would otherwise go to the
  // game.
  if (!args.empty() && qv::isHelpFlag(args[0])) {
    printUsage(std::cout);
    return 0;
  }
  // No arguments, or an option in first place, means the game; a command therefore has to be the
  // first argument.
  if (args.empty() || args[0].starts_with("--")) return qv::runPlayCommand(args, std::cerr);
  for (const Subcommand& c : kSubcommands) {
    if (args[0] == c.name) {
      // The command's own name is dropped, so each command finds its first argument at index 0.
      const qv::Args rest(args.begin() + 1, args.end());
      return c.run(rest, std::cout, std::cerr);
    }
  }
  std::cerr << "quorvantel: unknown command '" << qv::shownArgument(args[0])
            << "' (see quorvantel --help)\n";
  return 2;
}
