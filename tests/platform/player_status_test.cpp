// The player's status as the back ends show it: the JSON object of the web
// page, the window's title, and the mailbox that keeps a notice until it is
// shown.
#include <gtest/gtest.h>

#include "platform/player_status.h"

namespace qv {
namespace {

using Colour = PlayerStatus::Colour;
using Phase = PlayerStatus::Phase;

// Builds a status from the fields the tests vary and leaves the others at their defaults. The
// default result "*" is the PGN mark for a game that is not finished.
PlayerStatus statusOf(Colour you, Phase phase, std::string result = "*",
                      std::string resultText = "") {
  PlayerStatus status;
  status.you = you;
  status.phase = phase;
  status.result = std::move(result);
  status.resultText = std::move(resultText);
  return status;
}

// The same status is written twice. The first text has depth and searching but no startFen, which
// is still unset; the second has startFen but neither of the other two.
TEST(StatusJson, HoldsEveryFieldWithDepthOnlyWhileThinking) {
  PlayerStatus status = statusOf(Colour::Black, Phase::Thinking);
  status.toMove = Colour::White;
  status.depth = 3;
  status.searching = "Nf3";
  status.notice = "You now play Black";
  status.lastMove = PlayerStatus::LastMove{"e2", "e4", "e4"};
  status.moves = {"e4", "e5"};
  EXPECT_EQ(statusJson(status),
            R"({"you":"black","toMove":"white","phase":"thinking","depth":3,"searching":"Nf3",)"
            R"("result":"*","resultText":"","notice":"You now play Black",)"
            R"("lastMove":{"from":"e2","to":"e4","san":"e4"},"moves":["e4","e5"]})");
  // Depth 3 and "Nf3" stay set on purpose: their absence from the second text must come from the
  // phase, not from empty fields.
  status.phase = Phase::YourMove;
  // A missing last move is written as null and an empty move list as [], so both keys stay in the
  // object, unlike startFen, which is left out when empty.
  status.lastMove.reset();
  status.moves.clear();
  status.notice.clear();
  // The quotes around the w are there to be escaped; the raw string below holds the backslashes as
  // they must stand in the JSON.
  status.startFen = "4k3/8/8/8/8/8/8/4K2R \"w\" K - 0 1";
  EXPECT_EQ(statusJson(status),
            R"({"you":"black","toMove":"white","phase":"your-move","result":"*",)"
            R"("resultText":"","notice":"","lastMove":null,"moves":[],)"
            R"("startFen":"4k3/8/8/8/8/8/8/4K2R \"w\" K - 0 1"})");
}

TEST(StatusJson, NamesEveryPhaseAndColour) {
  const std::vector<std::pair<Phase, std::string>> phases = {
      {Phase::YourMove, "your-move"}, {Phase::Thinking, "thinking"},
      {Phase::Book, "book"},          {Phase::Over, "over"},
      {Phase::Prompt, "prompt"},      {Phase::Benchmark, "benchmark"},
  };
  for (const auto& [phase, name] : phases) {
    // The search includes the key and both quotes, so a phase name elsewhere in the object, or one
    // that is only part of a longer name, can't satisfy it.
    EXPECT_NE(statusJson(statusOf(Colour::None, phase)).find("\"phase\":\"" + name + "\""),
              std::string::npos)
        << name;
  }
  EXPECT_NE(statusJson(statusOf(Colour::None, Phase::Over)).find(R"("you":"none")"),
            std::string::npos);
  // A control character in a text is escaped.
  PlayerStatus odd;
  // The literal is split because a hex escape takes in every hex digit that follows: "\x01b" would
  // be the single character 0x1B, not 0x01 and a b.
  odd.notice =
      "a\x01"
      "b";
  EXPECT_NE(statusJson(odd).find(R"("notice":"a\u0001b")"), std::string::npos);
}

TEST(WindowTitle, SaysWhoPlaysWhatAndWhatHappens) {
  // Book and Thinking share the word "thinking". A finished game shows its result text, not the
  // score: "Stalemate" loses its capital inside the title, while "Black wins by checkmate" keeps
  // the one of the colour's name.
  const std::vector<std::pair<PlayerStatus, std::string>> cases = {
      {statusOf(Colour::White, Phase::YourMove), "Quorvantel — you play White — your move"},
      {statusOf(Colour::White, Phase::Thinking), "Quorvantel — you play White — thinking"},
      {statusOf(Colour::Black, Phase::Book), "Quorvantel — you play Black — thinking"},
      {statusOf(Colour::White, Phase::Over, "0-1", "Black wins by checkmate"),
       "Quorvantel — you play White — Black wins by checkmate"},
      {statusOf(Colour::Black, Phase::Over, "1/2-1/2", "Stalemate"),
       "Quorvantel — you play Black — stalemate"},
      {statusOf(Colour::None, Phase::Thinking),
       "Quorvantel — the engine plays both sides — thinking"},
      {statusOf(Colour::White, Phase::Prompt),
       "Quorvantel — you play White — waiting for your answer"},
      {statusOf(Colour::White, Phase::Benchmark), "Quorvantel — you play White — benchmark"},
  };
  for (const auto& [status, title] : cases) EXPECT_EQ(windowTitle(status), title);
}

// The mailbox holds one status. A newer post replaces the waiting one, except that a waiting
// notice survives a post that has none, and take empties the mailbox.
TEST(StatusMailbox, KeepsANoticeUntilItIsTaken) {
  StatusMailbox mailbox;
  EXPECT_FALSE(mailbox.take());
  PlayerStatus switched = statusOf(Colour::Black, Phase::Thinking);
  switched.notice = "You now play Black";
  mailbox.post(switched);
  PlayerStatus later = statusOf(Colour::Black, Phase::Thinking);
  later.depth = 2;
  // This status has an empty notice, so the take below must combine its depth of 2 with the notice
  // of the post before it.
  mailbox.post(later);
  const std::optional<PlayerStatus> shown = mailbox.take();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->depth, 2);
  EXPECT_EQ(shown->notice, "You now play Black");
  EXPECT_FALSE(mailbox.take());
  // Once shown, the notice is not said again.
  mailbox.post(later);
  // The take above also ended the carried notice; posting a status without one now gives an empty
  // notice.
  EXPECT_EQ(mailbox.take()->notice, "");
  // A newer notice replaces an older one not yet shown.
  mailbox.post(switched);
  PlayerStatus back = statusOf(Colour::White, Phase::YourMove);
  back.notice = "You now play White";
  mailbox.post(back);
  EXPECT_EQ(mailbox.take()->notice, "You now play White");
}

}  // namespace
}  // namespace qv
