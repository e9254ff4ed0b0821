// The aids over the board worked out from game states: the last move, the
// selected square and its targets, the board turned round, the emptied
// field, and a drag.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/movegen.h"
#include "page/ega_palette.h"
#include "platform/disk_files.h"
#include "support/board_fixtures.h"
#include "ui/board_aids.h"
#include "ui/piece_images.h"

namespace qv {
namespace {

// The centre of the square shown at board square ("e2") in an orientation.
PagePoint centreOf(std::string_view square, bool flipped = false) {
  const PageRect area = squareInterior(square[0] - 'a' + 1, 9 - (square[1] - '0'), flipped);
  return {area.x + area.width / 2, area.y + area.height / 2};
}

class BoardAidsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto files = makeDiskFileService({QV_PROGRAM_DIR, {}});
    loadPieceImages(*files, ui_);
  }

  // A position and the user's legal moves in it.
  void setUp(std::string_view placement, int userSide) {
    pos_ = test::positionFromPlacement(placement);
    generateMoves(pos_, userSide, moves_);
    state_ = AidsState{};
    state_.shownBoard = &pos_.board;
    state_.userSide = userSide;
    state_.userMoves = &moves_;
  }

  // The marks as (square, kind) pairs, the squares named as "e2" in the
  // orientation of the state, sorted.
  std::vector<std::pair<std::string, MarkKind>> marks() {
    const BoardMarks marks = boardAids(state_, ui_);
    std::vector<std::pair<std::string, MarkKind>> named;
    for (const SquareMark& mark : marks.squares) {
      named.emplace_back(nameOf(mark.area), mark.kind);
    }
    std::sort(named.begin(), named.end());
    return named;
  }

  std::string nameOf(const PageRect& area) {
    for (int y = 1; y <= 8; ++y) {
      for (int x = 1; x <= 8; ++x) {
        if (squareInterior(x, y, state_.boardFlipped) == area) {
          return std::string{static_cast<char>('a' + x - 1), static_cast<char>('0' + 9 - y)};
        }
      }
    }
    return "?";
  }

  UiState ui_;
  Position pos_;
  MoveList moves_;
  AidsState state_;
};

using Marks = std::vector<std::pair<std::string, MarkKind>>;
constexpr MarkKind kLast = MarkKind::LastMove;
constexpr MarkKind kSelected = MarkKind::Selected;
constexpr MarkKind kTarget = MarkKind::Target;
constexpr MarkKind kCapture = MarkKind::CaptureTarget;

TEST(SelectedSquare, IsTheFirstSquareTheFieldNames) {
  const std::vector<std::pair<std::string, std::optional<BoardSquare>>> cases = {
      {"E2", BoardSquare{5, 7}}, {"E2E", BoardSquare{5, 7}}, {"E2E4", BoardSquare{5, 7}},
      {"A8", BoardSquare{1, 1}}, {"H1", BoardSquare{8, 8}},  {"", std::nullopt},
      {"E", std::nullopt},       {"E9", std::nullopt},       {"I2", std::nullopt},
      {"E2X", std::nullopt},     {"E2E9", std::nullopt},     {"BACK", std::nullopt},
      {"e2", std::nullopt},      {"E2E4Q", std::nullopt},
  };
  for (const auto& [text, square] : cases) {
    EXPECT_EQ(selectedSquare(text), square) << text;
  }
}

TEST_F(BoardAidsTest, TheSelectedPieceShowsWhereItMayGo) {
  // The knight on g1 with a black pawn on h3 to take; the pawn on e2 with
  // its two steps.
  setUp("4k3/8/8/8/8/7p/4P3/4K1N1", kWhite);
  state_.moveField = "G1";
  EXPECT_EQ(marks(), (Marks{{"f3", kTarget}, {"g1", kSelected}, {"h3", kCapture}}));
  state_.moveField = "E2";
  EXPECT_EQ(marks(), (Marks{{"e2", kSelected}, {"e3", kTarget}, {"e4", kTarget}}));
  // Typing the second square keeps them.
  state_.moveField = "E2E4";
  EXPECT_EQ(marks(), (Marks{{"e2", kSelected}, {"e3", kTarget}, {"e4", kTarget}}));
}

TEST_F(BoardAidsTest, APromotionTargetIsMarkedOnceAndEnPassantIsACapture) {
  setUp("4k3/1P6/8/3Pp3/8/8/8/4K3", kWhite);
  state_.moveField = "B7";
  EXPECT_EQ(marks(), (Marks{{"b7", kSelected}, {"b8", kTarget}}));
  // Black's last move e7e5 makes d5xe6 possible.
  pos_.board.stateCell(state::lastFromX) = 5;
  pos_.board.stateCell(state::lastFromY) = 2;
  pos_.board.stateCell(state::lastToX) = 5;
  pos_.board.stateCell(state::lastToY) = 4;
  generateMoves(pos_, kWhite, moves_);
  state_.moveField = "D5";
  EXPECT_EQ(marks(), (Marks{{"d5", kSelected}, {"d6", kTarget}, {"e6", kCapture}}));
}

TEST_F(BoardAidsTest, ASquareWithoutAPieceOfTheUserIsMarkedAlone) {
  setUp("4k3/4p3/8/8/8/8/4P3/4K3", kWhite);
  for (const std::string_view field : {"E4", "E7"}) {
    state_.moveField = field;
    const std::string square{static_cast<char>(field[0] - 'A' + 'a'), field[1]};
    EXPECT_EQ(marks(), (Marks{{square, kSelected}})) << field;
  }
  // Black's pieces are the user's when the user plays black.
  setUp("4k3/4p3/8/8/8/8/4P3/4K3", kBlack);
  state_.moveField = "E7";
  EXPECT_EQ(marks(), (Marks{{"e5", kTarget}, {"e6", kTarget}, {"e7", kSelected}}));
}

TEST_F(BoardAidsTest, TheLastMoveStaysWhenTheFieldEmptiesOrCloses) {
  setUp("4k3/8/8/8/4P3/8/8/4K3", kWhite);
  state_.lastMove = Move{5, 7, 5, 5, 0};
  state_.moveField = "E4";
  EXPECT_EQ(marks(), (Marks{{"e2", kLast}, {"e4", kLast}, {"e4", kSelected}, {"e5", kTarget}}));
  for (const std::string_view field : {"", "E", "TIME"}) {
    state_.moveField = field;
    EXPECT_EQ(marks(), (Marks{{"e2", kLast}, {"e4", kLast}})) << field;
  }
  // Outside the move field (the engine thinks, another field waits) the
  // selection is gone even with a square's name typed.
  state_.moveField.reset();
  state_.hold = PointerHold{centreOf("e4"), centreOf("e6"), true};
  EXPECT_EQ(marks(), (Marks{{"e2", kLast}, {"e4", kLast}}));
}

TEST_F(BoardAidsTest, TheMarksTurnWithTheBoard) {
  setUp("4k3/8/8/8/8/8/4P3/4K3", kWhite);
  state_.lastMove = Move{5, 8, 4, 7, 0};
  state_.moveField = "E2";
  const Marks upright = marks();
  const BoardMarks uprightMarks = boardAids(state_, ui_);
  state_.boardFlipped = true;
  EXPECT_EQ(marks(), upright);
  const BoardMarks flippedMarks = boardAids(state_, ui_);
  ASSERT_EQ(flippedMarks.squares.size(), uprightMarks.squares.size());
  for (std::size_t i = 0; i < flippedMarks.squares.size(); ++i) {
    const PageRect a = uprightMarks.squares[i].area;
    const PageRect b = flippedMarks.squares[i].area;
    // Square (c, r) is shown at (9 - c, 9 - r).
    EXPECT_EQ(a.x + b.x, 2 * 13 + 7 * 45);
    EXPECT_EQ(a.y + b.y, 2 * 31 + 7 * 38);
  }
  // A square keeps its colour when the board turns: e1, e2 and e4 are
  // light, d2 and e3 green.
  for (const BoardMarks* shown : {&uprightMarks, &flippedMarks}) {
    for (const SquareMark& mark : shown->squares) {
      state_.boardFlipped = shown == &flippedMarks;
      const std::string name = nameOf(mark.area);
      const bool light = (name[0] - 'a' + name[1] - '1') % 2 == 1;
      EXPECT_EQ(mark.squareColor, light ? color::kLightGrey : color::kGreen) << name;
    }
  }
}

TEST_F(BoardAidsTest, ADraggedPieceFollowsThePointer) {
  setUp("4k3/8/8/8/8/8/4P3/4K3", kWhite);
  state_.moveField = "";
  for (const bool flipped : {false, true}) {
    SCOPED_TRACE(flipped);
    state_.boardFlipped = flipped;
    const PagePoint over = centreOf("e4", flipped);
    // A press not yet moved is no drag: the field's marks stand.
    state_.hold = PointerHold{centreOf("e2", flipped), centreOf("e2", flipped), false};
    EXPECT_EQ(marks(), Marks{});
    state_.hold = PointerHold{centreOf("e2", flipped), {over.x + 3, over.y - 2}, true};
    EXPECT_EQ(marks(), (Marks{{"e2", MarkKind::DragSource},
                              {"e3", kTarget},
                              {"e4", kTarget},
                              {"e4", MarkKind::DragOver}}));
    const BoardMarks drag = boardAids(state_, ui_);
    ASSERT_TRUE(drag.draggedPiece);
    const MarkSprite& pawn = *drag.draggedPiece;
    EXPECT_EQ(pawn.at.x + pawn.width / 2, over.x + 3);
    EXPECT_EQ(pawn.at.y + pawn.height / 2, over.y - 2);
    // The white pawn's sprite holds white and leaves its corners clear.
    const std::set<int> colours(pawn.pixels.begin(), pawn.pixels.end());
    EXPECT_TRUE(colours.count(color::kWhite));
    EXPECT_EQ(pawn.pixels.front(), MarkSprite::kClear);
  }
  // A drag that began on an empty square or an enemy piece carries nothing;
  // the field's marks stand.
  state_.boardFlipped = false;
  state_.moveField = "E2";
  for (const std::string_view from : {"e5", "e8"}) {
    state_.hold = PointerHold{centreOf(from), centreOf("d4"), true};
    EXPECT_EQ(marks(), (Marks{{"e2", kSelected}, {"e3", kTarget}, {"e4", kTarget}})) << from;
    EXPECT_FALSE(boardAids(state_, ui_).draggedPiece);
  }
}

TEST_F(BoardAidsTest, ABlackPieceIsDrawnInTheComplementOfItsPicture) {
  setUp("4k3/8/8/8/8/8/8/4K3", kBlack);
  state_.moveField = "";
  state_.hold = PointerHold{centreOf("e8"), centreOf("d8"), true};
  const BoardMarks black = boardAids(state_, ui_);
  setUp("4k3/8/8/8/8/8/8/4K3", kWhite);
  state_.moveField = "";
  state_.hold = PointerHold{centreOf("e1"), centreOf("d1"), true};
  const BoardMarks white = boardAids(state_, ui_);
  ASSERT_TRUE(black.draggedPiece && white.draggedPiece);
  const std::vector<std::int8_t>& b = black.draggedPiece->pixels;
  const std::vector<std::int8_t>& w = white.draggedPiece->pixels;
  ASSERT_EQ(b.size(), w.size());
  for (std::size_t i = 0; i < b.size(); ++i) {
    if (w[i] == MarkSprite::kClear) {
      ASSERT_EQ(b[i], MarkSprite::kClear) << i;
    } else {
      ASSERT_EQ(b[i], 15 - w[i]) << i;
    }
  }
}

}  // namespace
}  // namespace qv
