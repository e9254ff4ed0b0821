// A subcommand run on string streams, for the tests of the command-line tools.
#pragma once

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace qv::test {

struct CommandRun {
  int status = 0;
  std::string out;
  std::string err;
};

using CommandFunction = int (*)(const std::vector<std::string>& args, std::ostream& out,
                                std::ostream& err);

// Runs `command` on `args`: its exit status and what it wrote to each stream.
inline CommandRun runCommand(CommandFunction command, const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = command(args, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace qv::test
