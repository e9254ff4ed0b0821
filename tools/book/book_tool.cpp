/*
 * Runs the command line of the book tool: runBookTool picks the command and passes on the
 * remaining arguments. Building gathers the distinct moves of all sources in one BookMoves, lays
 * them out with BookLayout and writes three files as a group. Dumping and verifying both start
 * from loadBookFiles, which collects faults as text instead of throwing. The exit code is 0 for
 * success, 1 for faults in the sources or the book and for failed file access, and 2 for a wrong
 * command line.
 */
#include "tools/book/book_tool.h"

#include <optional>
#include <ostream>
#include <tuple>

#include "book/book_database.h"
#include "book/book_layout.h"
#include "common/cli_support.h"
#include "common/service_error.h"
#include "platform/disk_files.h"
#include "tools/book/book_check.h"
#include "tools/book/book_sources.h"

namespace qv {
namespace {

// The default of 16 half-moves is written out in this text, so it has to change together with
// kDefaultPlies.
constexpr const char* kUsage =
    "usage: quorvantel-book build [--plies N] [--description TEXT] OUTDIR SOURCE...\n"
    "       quorvantel-book dump DIR\n"
    "       quorvantel-book verify DIR\n"
    "\n"
    "build   makes BOOK.REC, BOOK.IDX and BOOK.DBA in OUTDIR from lines of play.\n"
    "        A SOURCE ending in .pgn is read as PGN games (standard algebraic\n"
    "        notation; the first N half-moves of each game, default 16); any other\n"
    "        as text, one line of play per line in the form e2e4 e7e5 g1f3, '#'\n"
    "        starting a comment. Every move is checked; a faulty line is reported\n"
    "        and no file is written.\n"
    "dump    lists every position of the book in DIR with its moves.\n"
    "verify  checks every record of the book in DIR and lists what is wrong.\n";

constexpr int kDefaultPlies = 16;

std::string bookSummary(int keys, int moves, int depth, int chain) {
  return std::to_string(keys) + " positions, " + std::to_string(moves) + " moves; tree depth " +
         std::to_string(depth) + ", at most " + std::to_string(chain) + " moves for one position";
}

// Nothing is written until the sources have been read in full without a fault and have given at
// least one move.
int runBuild(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  int plies = kDefaultPlies;
  std::string description;
  std::vector<std::string> names;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--plies" || args[i] == "--description") {
      if (i + 1 == args.size()) {
        err << "quorvantel-book build: " << args[i] << " needs a value\n";
        return 2;
      }
      if (args[i] == "--plies") {
        const auto value = parseInt(args[i + 1], 1, 1000);
        if (!value) {
          err << "quorvantel-book build: --plies must be a whole number from 1 to 1000, not '"
              << shownArgument(args[i + 1]) << "'\n";
          return 2;
        }
        plies = *value;
      } else {
        description = args[i + 1];
      }
      // Steps over the value just used, so it is not taken for a folder or source name.
      ++i;
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      err << "quorvantel-book build: unknown option '" << shownArgument(args[i]) << "'\n";
      return 2;
    } else {
      names.push_back(args[i]);
    }
  }
  if (names.size() < 2) {
    err << "quorvantel-book build: needs OUTDIR and at least one SOURCE (see --help)\n";
    return 2;
  }

  // The sources are read a line at a time and only their distinct moves are
  // kept, so a source of millions of games needs the memory of its book.
  const auto here = makeDiskFileService({".", {}});
  BookMoves moves;
  BookSourceResult result;
  // With this set, keep() merges each line into `moves` and leaves result.entries empty.
  result.moves = &moves;
  for (std::size_t i = 1; i < names.size(); ++i) {
    // Each source gets its own reader, so line numbers restart with the file, while errors and the
    // line count add up in the shared result.
    BookSourceReader reader(names[i], isPgnFileName(names[i]), plies, result);
    try {
      here->forEachTextLine(names[i], FileKind::Working,
                            [&](std::string_view line) { reader.readLine(line); });
    } catch (const ServiceError& e) {
      // A source that cannot be read ends the build at once; faulty lines are gathered over all
      // sources and reported together below.
      err << "quorvantel-book build: " << e.what() << "\n";
      return 1;
    }
    reader.finish();
  }
  for (const std::string& error : result.errors) err << error << "\n";
  if (!result.errors.empty()) {
    err << "quorvantel-book build: " << result.errors.size()
        << (result.errors.size() == 1 ? " faulty line" : " faulty lines") << "; no file written\n";
    return 1;
  }
  if (moves.empty()) {
    err << "quorvantel-book build: the sources hold no moves; no file written\n";
    return 1;
  }

  const BookLayout layout(moves);
  const BookShape& shape = layout.shape();
  // Has to follow the layout, whose shape supplies the counts. An empty --description value gets
  // this text too.
  if (description.empty()) {
    description = "Quorvantel opening book: " + std::to_string(shape.keys) + " positions, " +
                  std::to_string(shape.moves) + " moves";
  }
  // Too many moves for a position is a warning, not a fault: the build goes on and can still
  // return 0. The first character of a key is its side letter, printed before the placement.
  for (const std::string& key : shape.overfullKeys) {
    err << "quorvantel-book build: warning: more than " << kMaxBookMoves << " moves for " << key[0]
        << " " << placementOfKey(key) << "; the first " << kMaxBookMoves << " are kept\n";
  }

  const std::string& outDir = names[0];
  try {
    // All three are written beside the old ones, record by record, and take
    // their places only when all are whole: a full disk leaves the old book
    // as it was.
    const auto target = makeDiskFileService({outDir, {}});
    // The order of these names fixes the numbers used with append: 0 for the description, 1 for
    // the index, 2 for the data.
    const auto group =
        target->writeTogether({std::string(kBookDescriptionFile), std::string(kBookIndexFile),
                               std::string(kBookDataFile)});
    const std::string rec = description + "\r\n";
    group->append(0, reinterpret_cast<const std::uint8_t*>(rec.data()), rec.size());
    layout.writeRecords([&](int file, const std::vector<std::uint8_t>& bytes) {
      // The layout numbers its own files without the description, which takes slot 0 of the group,
      // hence the + 1.
      group->append(static_cast<std::size_t>(file) + 1, bytes);
    });
    // Until this call the old files are still in place; an exception from an append above skips
    // it.
    group->commit();
  } catch (const ServiceError& e) {
    err << "quorvantel-book build: " << outDir << "/" << e.what() << "\n";
    return 1;
  }
  out << "BOOK.REC, BOOK.IDX, BOOK.DBA written to " << outDir << ": " << result.lines
      << " lines of play, "
      << bookSummary(shape.keys, shape.moves, shape.treeDepth, shape.longestChain) << "\n";
  return 0;
}

int runDumpOrVerify(const std::string& command, const std::vector<std::string>& args,
                    std::ostream& out, std::ostream& err) {
  if (args.size() != 1) {
    err << "quorvantel-book " << command << ": needs exactly one DIR (see --help)\n";
    return 2;
  }
  const auto folder = makeDiskFileService({args[0], {}});
  std::vector<std::string> problems;
  OpenBookFiles files = loadBookFiles(*folder, problems);
  // Dump lists nothing if any problem is known and reports to err. Verify carries on with what
  // could be loaded and prints its findings to out, since they are its result.
  if (command == "dump") {
    if (problems.empty()) {
      for (const auto& [file, name, length] :
           {std::tuple{files.index.get(), kBookIndexFile, kIndexRecordLength},
            std::tuple{files.data.get(), kBookDataFile, kDataRecordLength}}) {
        if (std::string reach = bookReachProblem(*file, name, length); !reach.empty())
          problems.push_back(std::move(reach));
      }
    }
    for (const std::string& p : problems)
      err << "quorvantel-book dump: " << args[0] << "/" << p << "\n";
    if (!problems.empty()) return 1;
    dumpBookFiles(files.descriptionLines, *files.index, *files.data, out);
    return 0;
  }
  BookCheck check = verifyBookFiles(files.descriptionLines, *files.index, *files.data);
  // Load problems come first, followed by what the record check found; either kind makes the
  // command return 1.
  problems.insert(problems.end(), check.problems.begin(), check.problems.end());
  // Warnings are printed but do not count as faults, so a book with nothing else to report still
  // returns 0.
  for (const std::string& w : check.warnings) out << "warning: " << w << "\n";
  for (const std::string& p : problems) out << p << "\n";
  const std::string summary =
      bookSummary(check.keys, check.moves, check.treeDepth, check.longestChain);
  if (!problems.empty()) {
    out << args[0] << ": " << problems.size() << (problems.size() == 1 ? " fault" : " faults")
        << " (" << summary << ")\n";
    return 1;
  }
  out << args[0] << ": no faults: " << summary << "\n";
  return 0;
}

}  // namespace

// Reports failures through `problems` and sets index and data in either case, so the callers can
// dereference both without a null check.
OpenBookFiles loadBookFiles(FileService& files, std::vector<std::string>& problems) {
  OpenBookFiles book;
  try {
    book.descriptionLines = files.readTextLines(std::string(kBookDescriptionFile),
                                                FileKind::Working, kBookDescriptionLimit);
  } catch (const ServiceError& e) {
    problems.push_back(e.what());
  }
  // A file that is missing or cannot be read is reported and reads as empty.
  const auto open = [&](std::string_view name, int recordLength) {
    try {
      // The contents are dropped: the call is made for the ServiceError it can throw, which the
      // handler below turns into a problem before any record is asked for.
      files.readBinaryFile(std::string(name), FileKind::Working, 0);
      return files.openRecordFile(std::string(name), recordLength, FileKind::Working);
    } catch (const ServiceError& e) {
      problems.push_back(e.what());
    }
    return memoryRecordFile({}, recordLength);
  };
  book.index = open(kBookIndexFile, kIndexRecordLength);
  book.data = open(kBookDataFile, kDataRecordLength);
  return book;
}

int runBookTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << "quorvantel-book: missing command (see quorvantel-book --help)\n";
    return 2;
  }
  if (isHelpFlag(args[0])) {
    out << kUsage;
    return 0;
  }
  // args is known to hold a command here, so begin() + 1 is valid; with nothing after the command
  // the copy is empty.
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  // Help is recognised right after the command too. Further along, as in "build OUT --help", the
  // flag reaches runBuild and is refused as an unknown option.
  if (!rest.empty() && isHelpFlag(rest[0])) {
    out << kUsage;
    return 0;
  }
  if (args[0] == "build") return runBuild(rest, out, err);
  if (args[0] == "dump" || args[0] == "verify") return runDumpOrVerify(args[0], rest, out, err);
  err << "quorvantel-book: unknown command '" << shownArgument(args[0])
      << "' (see quorvantel-book --help)\n";
  return 2;
}

}  // namespace qv
