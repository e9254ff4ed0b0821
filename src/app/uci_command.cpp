/*
 * Runs a UCI session on the caller's streams, handing it a clock, a random source and a maker of
 * file services built here.
 */
#include <istream>
#include <ostream>

#include "app/commands.h"
#include "common/cli_support.h"
#include "platform/clock.h"
#include "platform/disk_files.h"
#include "platform/random_source.h"
#include "uci/uci_session.h"

namespace qv {

namespace {

constexpr const char* kUciUsage =
    "usage: quorvantel uci\n"
    "Speaks the UCI protocol on standard input and output, for chess GUIs and\n"
    "tournament managers (quorvantel-uci does the same without the command word).\n"
    "Options: OwnBook (default true), BookPath (the folder of BOOK.*; default: the\n"
    "usual data folders). See README.md for the commands and the time use.\n";

}  // namespace

int runUciCommand(const Args& args, std::istream& in, std::ostream& out, std::ostream& err) {
  // Only the first argument is examined, so a help flag there wins whatever follows it; anything
  // else ends with status 2 before any input is read.
  if (!args.empty() && isHelpFlag(args[0])) {
    out << kUciUsage;
    return 0;
  }
  if (!args.empty()) {
    err << "quorvantel uci: takes no arguments, not '" << shownArgument(args[0]) << "'\n";
    return 2;
  }
  SystemClock clock;
  ClockSeededRandom random(clock);
  uci::UciServices services{clock, random, [](const std::string& folder) {
                              // An empty folder selects the default locations; a named one is
                              // passed alone, with nothing in the second field to fall back on.
                              if (folder.empty())
                                return makeDiskFileService(defaultFileLocations());
                              return makeDiskFileService(FileLocations{folder, {}});
                            }};
  return uci::runUciSession(in, out, std::move(services));
}

}  // namespace qv
