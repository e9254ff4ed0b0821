/*
 * Parses the perft data file into one entry per line, skipping empty lines and '#' comments; a
 * file that cannot be opened yields an empty table.
 */
#include "perft_table.h"

#include <fstream>
#include <sstream>

#include "support/board_fixtures.h"

namespace qv::test {

std::vector<PerftEntry> loadPerftTable() {
  std::vector<PerftEntry> table;
  std::ifstream in(dataPath("perft.txt"));
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    PerftEntry entry;
    std::getline(fields, entry.name, '|');
    std::getline(fields, entry.fen, '|');
    for (std::string count; std::getline(fields, count, '|');) {
      // A blank count field makes std::stoull throw.
      entry.counts.push_back(std::stoull(count));
    }
    table.push_back(entry);
  }
  return table;
}

}  // namespace qv::test
