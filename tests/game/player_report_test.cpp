// The player's status as the game reports it: the colours, the phase, the
// engine's depth and root move, the moves in SAN, the result in words, and
// a colour switch said once.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/service_error.h"
#include "game_fixture.h"

namespace qv::test {
namespace {

using Colour = PlayerStatus::Colour;
using Phase = PlayerStatus::Phase;

class StatusTest : public GameTest {
 protected:
  const PlayerStatus& last() const { return platform_.statuses().back(); }
  // The notices said, in order.
  std::vector<std::string> notices() const {
    std::vector<std::string> said;
    for (const PlayerStatus& status : platform_.statuses()) {
      if (!status.notice.empty()) said.push_back(status.notice);
    }
    return said;
  }
  bool anyPhase(Phase phase) const {
    const std::vector<PlayerStatus>& all = platform_.statuses();
    return std::any_of(all.begin(), all.end(),
                       [phase](const PlayerStatus& s) { return s.phase == phase; });
  }
};

TEST_F(StatusTest, TheFirstPromptAndAMoveWithItsAnswer) {
  files_->setBook({bookEntry({"e2e4"}, "e7e5")});
  play("");
  EXPECT_EQ(last(), PlayerStatus{});  // white, white to move, your move, no moves
  play("E2E4\r");
  EXPECT_TRUE(anyPhase(Phase::Book));
  EXPECT_EQ(last().phase, Phase::YourMove);
  EXPECT_EQ(last().you, Colour::White);
  EXPECT_EQ(last().toMove, Colour::White);
  EXPECT_EQ(last().moves, (std::vector<std::string>{"e4", "e5"}));
  EXPECT_EQ(last().lastMove, (PlayerStatus::LastMove{"e7", "e5", "e5"}));
  EXPECT_EQ(last().result, "*");
  EXPECT_TRUE(notices().empty());
}

TEST_F(StatusTest, TheEngineSaysItsDepthAndTheMoveItIsOn) {
  play("E2E4\r");
  const std::vector<PlayerStatus>& all = platform_.statuses();
  const auto thinking = std::find_if(all.begin(), all.end(), [](const PlayerStatus& s) {
    return s.phase == Phase::Thinking && s.depth == 1;
  });
  ASSERT_NE(thinking, all.end());
  EXPECT_EQ(thinking->toMove, Colour::Black);
  EXPECT_EQ(thinking->you, Colour::White);
  // A black move in SAN: a pawn's square or a knight's move.
  EXPECT_TRUE(thinking->searching.size() == 2 || thinking->searching[0] == 'N')
      << thinking->searching;
  EXPECT_EQ(last().phase, Phase::YourMove);
  EXPECT_EQ(last().depth, 0);
  EXPECT_EQ(last().searching, "");
}

TEST_F(StatusTest, AColourSwitchIsSaidOnce) {
  files_->put("FEN.IN", "4k3/8/8/8/8/8/4P3/4K3 b - - 0 1\n");
  struct Case {
    std::string keys;
    std::vector<std::string> notices;
  };
  for (const Case& c : {
           Case{"SWAP\r", {"You now play Black"}},
           Case{"GO\r", {"You now play Black"}},
           Case{"E2E4\rBACK\r", {"You now play Black"}},
           Case{"E2E4\rBACK\rBACK\r", {"You now play Black", "You now play White"}},
           Case{"SWAP\rNEW\r", {"You now play Black", "You now play White"}},
           Case{"FEN\r", {"You now play Black"}},
           Case{"AUTO\r", {"The engine now plays both sides"}},
           Case{"FLIP\rNEW\r", {}},
       }) {
    SCOPED_TRACE(c.keys);
    platform_.clearStatuses();
    // AUTO plays on without the keys: a few engine moves are enough.
    int stopTests = 0;
    platform_.whileSearching = [&stopTests] {
      if (++stopTests > 20) throw ProgramExit{};
    };
    play(c.keys);
    EXPECT_EQ(notices(), c.notices);
  }
}

TEST_F(StatusTest, TheEndInWords) {
  files_->setBook({bookEntry({"f2f3"}, "e7e5"), bookEntry({"f2f3", "e7e5", "g2g4"}, "d8h4")});
  play("F2F3\rG2G4\r");
  EXPECT_EQ(last().phase, Phase::Over);
  EXPECT_EQ(last().result, "0-1");
  EXPECT_EQ(last().resultText, "Black wins by checkmate");
  EXPECT_EQ(last().moves, (std::vector<std::string>{"f3", "e5", "g4", "Qh4#"}));
  EXPECT_EQ(windowTitle(last()), "Quorvantel — you play White — Black wins by checkmate");

  // Black to move and stalemated: the prompt waits, but the game is over.
  files_->put("FEN.IN", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1\n");
  play("FEN\r");
  EXPECT_EQ(last().phase, Phase::Over);
  EXPECT_EQ(last().you, Colour::Black);
  EXPECT_EQ(last().toMove, Colour::Black);
  EXPECT_EQ(last().result, "1/2-1/2");
  EXPECT_EQ(last().resultText, "Stalemate");
  EXPECT_EQ(last().startFen, "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");
  EXPECT_EQ(windowTitle(last()), "Quorvantel — you play Black — stalemate");
}

TEST_F(StatusTest, OtherFieldsArePrompts) {
  play("TIME\r");
  EXPECT_EQ(last().phase, Phase::Prompt);
  play("TIME\r5\r");
  EXPECT_EQ(last().phase, Phase::YourMove);
}

}  // namespace
}  // namespace qv::test
