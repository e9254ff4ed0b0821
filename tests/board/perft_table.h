// The reference perft counts of tests/data/perft.txt.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv::test {

struct PerftEntry {
  std::string name;
  std::string fen;
  std::vector<std::uint64_t> counts;  // counts[d - 1] is the count at depth d
};

std::vector<PerftEntry> loadPerftTable();

}  // namespace qv::test
