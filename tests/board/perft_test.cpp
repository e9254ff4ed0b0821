#include <gtest/gtest.h>

#include <cstdlib>

#include "board/fen.h"
#include "board/perft.h"
#include "perft_table.h"

namespace qv {
namespace {

// The default run checks every position up to the depth whose count fits the
// budget; QV_PERFT_BUDGET raises it (the long check sets it past the table).
std::uint64_t budget() {
  if (const char* env = std::getenv("QV_PERFT_BUDGET")) return std::strtoull(env, nullptr, 10);
  return 5'000'000;
}

TEST(Perft, MatchesTheReferenceCounts) {
  const auto table = test::loadPerftTable();
  ASSERT_EQ(table.size(), 7u);
  for (const auto& entry : table) {
    std::string error;
    const auto setup = positionFromFen(entry.fen, &error);
    ASSERT_TRUE(setup.has_value()) << entry.name << ": " << error;
    for (std::size_t d = 1; d <= entry.counts.size(); ++d) {
      if (entry.counts[d - 1] > budget()) break;
      EXPECT_EQ(perft(setup->position, setup->sideToMove, static_cast<int>(d)), entry.counts[d - 1])
          << entry.name << " depth " << d;
    }
  }
}

TEST(Perft, DivideSumsToTheTotalInGenerationOrder) {
  const auto setup = positionFromFen(kStartFen);
  ASSERT_TRUE(setup.has_value());
  const auto divide = perftDivide(setup->position, setup->sideToMove, 3);
  ASSERT_EQ(divide.size(), 20u);
  std::uint64_t total = 0;
  for (const auto& e : divide) total += e.nodes;
  EXPECT_EQ(total, 8902u);
  EXPECT_EQ(divide.front().move, (Move{1, 7, 1, 5, 0}));  // a2-a4 first
  EXPECT_EQ(perft(setup->position, setup->sideToMove, 0), 1u);
}

}  // namespace
}  // namespace qv
