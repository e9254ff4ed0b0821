#include <gtest/gtest.h>

#include "board/position_key.h"
#include "support/board_fixtures.h"

namespace qv {
namespace {

TEST(PositionKey, StartPositionAndRoundTrip) {
  const Board start = startBoard();
  const std::string key = buildPositionKey(start);
  EXPECT_EQ(key, "rnbqkbnrpppppppp" + std::string(32, '.') + "PPPPPPPPRNBQKBNR");
  Board rebuilt;
  rebuilt.stateCell(1) = 7;
  setSquaresFromKey(key, rebuilt);
  EXPECT_EQ(buildPositionKey(rebuilt), key);
  EXPECT_EQ(rebuilt.stateCell(1), 7);  // the state row is not part of the key
  setSquaresFromKey("x?K", rebuilt);   // unknown characters and a short key: empty squares
  EXPECT_EQ(buildPositionKey(rebuilt), "..K" + std::string(61, '.'));
}

}  // namespace
}  // namespace qv
