/*
 * Writes a game as lines of text and reads them back, refusing text that does not make a
 * consistent game. savedGameLines and parse are the two directions and must agree on the words and
 * on the number and order of their values. On reading, Reader files the lines by first word, small
 * converters check the values, and checkHistory replays the moves last, when both the history and
 * the board are filled in. Faults travel as thrown std::string texts, which readSavedGame turns
 * into an empty result.
 */
#include "game/saved_game.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string_view>

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/position_key.h"

namespace qv {
namespace {

using Words = std::vector<std::string>;

Words splitWords(const std::string& line) {
  Words words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// A fault's text: the parts joined.
std::string fault(std::string_view a, std::string_view b = {}, std::string_view c = {}) {
  std::string text(a);
  text.append(b).append(c);
  return text;
}

std::string sideWord(int side) {
  return side == kBlack ? "black" : "white";
}

// Each cell brings its own leading blank, so the row can be appended straight after the position
// key.
std::string stateRowText(const Board& board) {
  std::string text;
  for (int cell = 1; cell <= 8; ++cell) {
    text += ' ';
    text += std::to_string(board.stateCell(cell));
  }
  return text;
}

// Nine significant digits are enough for a float to come back from strtof with exactly the same
// value.
std::string floatText(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

// Works only while each field is a single digit: from (5, 7) to (5, 5) with special code 0 gives
// "57550". moveOf reads the same five places back.
std::string moveDigits(const Move& move) {
  std::string digits;
  for (const int value : {move.fromX, move.fromY, move.toX, move.toY, move.specialCode}) {
    digits += static_cast<char>('0' + value);
  }
  return digits;
}

// Reads the lines' words by their first word; a fault is thrown as text.
class Reader {
 public:
  // Starts at the second line, since parse has already compared the first with the header. Blank
  // lines are skipped, and a word given twice is a fault even when the reader does not otherwise
  // use it.
  explicit Reader(const std::vector<std::string>& lines) {
    for (std::size_t i = 1; i < lines.size(); ++i) {
      Words words = splitWords(lines[i]);
      if (words.empty()) continue;
      // Copied before the erase, which would otherwise destroy the word needed as the map's key.
      std::string key = words.front();
      words.erase(words.begin());
      if (!values_.emplace(key, std::move(words)).second) throw fault("'", key, "' given twice");
    }
  }

  // The returned reference points into the map, so it is good only as long as the Reader lives.
  // With an exact count checked here, callers may index the words without further tests.
  const Words& values(const std::string& key, std::size_t count) const {
    const auto found = values_.find(key);
    if (found == values_.end()) throw fault("no '", key, "'");
    if (count != kAnyCount && found->second.size() != count)
      throw fault("'", key, "' is not whole");
    return found->second;
  }

  // For "moves", whose length varies: a game without moves has the word alone and gives an empty
  // list, not a fault.
  static constexpr std::size_t kAnyCount = static_cast<std::size_t>(-1);

 private:
  std::map<std::string, Words> values_;
};

// The whole text must be a number: "12x" stops at the x and is refused. A number too large for
// long comes back from strtol as the nearest limit, which the narrower ranges used here then
// refuse.
long number(const std::string& text, long low, long high, const std::string& what) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < low || value > high) throw fault("bad ", what);
  return value;
}

bool flag(const std::string& text, const std::string& what) {
  return number(text, 0, 1, what) == 1;
}

int side(const std::string& text) {
  if (text == "white") return kWhite;
  if (text == "black") return kBlack;
  throw fault("bad colour");
}

// The squares and state row of a "board" or "start" line: the key and the
// eight cells, from words[first].
Board boardOf(const Words& words, std::size_t first) {
  // The caller must have made sure of nine words from `first` on. The key's length and letters are
  // checked before it is used to set the squares.
  const std::string& key = words[first];
  if (key.size() != 64 || key.find_first_not_of("PNBRQKpnbrqk.") != std::string::npos) {
    throw fault("bad squares");
  }
  Board board;
  setSquaresFromKey(key, board);
  for (int cell = 1; cell <= 8; ++cell) {
    // The cells up to blackQueenSideCastle may hold 0 to 2, the later ones 0 to 8.
    const long high = cell <= state::blackQueenSideCastle ? 2 : 8;
    board.stateCell(cell) = static_cast<std::int16_t>(
        number(words[first + static_cast<std::size_t>(cell)], 0, high, "state row"));
  }
  return board;
}

// The digit test allows 0 in all five places because the special code may be 0; onBoard and the
// kEnPassant limit then judge each part by its own range.
Move moveOf(const std::string& digits) {
  if (digits.size() != 5 || digits.find_first_not_of("012345678") != std::string::npos) {
    throw fault("bad move '", digits, "'");
  }
  const auto at = [&digits](std::size_t i) { return static_cast<std::int16_t>(digits[i] - '0'); };
  const Move move{at(0), at(1), at(2), at(3), at(4)};
  if (!onBoard(move.fromX, move.fromY) || !onBoard(move.toX, move.toY) ||
      move.specialCode > kEnPassant) {
    throw fault("bad move '", digits, "'");
  }
  return move;
}

// A 9 in the pattern stands for any digit and other characters for themselves. Only the shape is
// tested, not whether the month or hour exists.
bool isDateOrTime(const std::string& text, const char* pattern) {
  if (text.size() != std::char_traits<char>::length(pattern)) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool digitWanted = pattern[i] == '9';
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (digitWanted ? !digit : text[i] != pattern[i]) return false;
  }
  return true;
}

// Plays the history's moves from its start, each one of the legal moves of
// the side to move, and compares the end with the saved board.
void checkHistory(const SavedGame& game) {
  Position pos;
  pos.board = historyStartBoard(game.history);
  // The board comes from squares alone, so the kings are located before moves are generated from
  // the position.
  findKings(pos);
  int side = game.history.startSide;
  MoveList legal;
  for (const Move& move : game.history.moveHistory) {
    generateMoves(pos, side, legal);
    bool found = false;
    // The list's entries run from 1 to count, not from 0.
    for (int k = 1; k <= legal.count && !found; ++k) found = legal[k].move() == move;
    if (!found) throw fault("move '", moveDigits(move), "' is not legal where it stands");
    makeMove(pos, move);
    side = otherSide(side);
  }
  // Catches a board line that was changed without its moves, or the reverse, though each is valid
  // by itself.
  if (!(pos.board == game.savedBoard)) throw fault("the moves do not lead to the board");
}

SavedGame parse(const std::vector<std::string>& lines) {
  if (lines.empty() || lines.front() != kSavedGameHeader) throw fault("not a saved game");
  // Must stay alive to the end of parse: time, start, turn, outline and began all refer to words
  // it holds.
  const Reader reader(lines);
  SavedGame game;
  game.savedBoard = boardOf(reader.values("board", 9), 0);
  game.userSide = side(reader.values("you", 1)[0]);
  game.autoPlay = flag(reader.values("auto", 1)[0], "auto");
  game.boardFlipped = flag(reader.values("flip", 1)[0], "flip");
  game.moveNumber = static_cast<int>(number(reader.values("number", 1)[0], 0, 32767, "number"));

  const Words& time = reader.values("time", 4);
  game.time.timePerMove = static_cast<std::int16_t>(number(time[0], -32768, 32767, "time"));
  game.time.movesPerHour = static_cast<std::int16_t>(number(time[1], -32768, 32767, "time"));
  char* end = nullptr;
  const float used = std::strtof(time[2].c_str(), &end);
  // strtof also accepts "inf" and "nan", and gives infinity for a number too large; isfinite
  // refuses them all.
  if (time[2].empty() || *end != '\0' || !std::isfinite(used)) throw fault("bad time");
  game.time.engineTimeUsed = used;
  game.time.engineMoveCount = static_cast<std::int16_t>(number(time[3], -32768, 32767, "time"));

  const Words& start = reader.values("start", 10);
  const Board startBoard = boardOf(start, 0);
  // Sets up the history from its start position before the moves are appended. The tenth word is
  // the side that moves first.
  startHistory(game.history, startBoard, side(start[9]));
  for (const std::string& digits : reader.values("moves", Reader::kAnyCount)) {
    appendHistory(game.history, moveOf(digits));
  }

  const std::string& turn = reader.values("turn", 1)[0];
  if (turn != "user" && turn != "engine") throw fault("bad turn");
  game.engineToMove = turn == "engine";

  const std::string& outline = reader.values("outline", 1)[0];
  if (outline != "-") {
    if (outline.size() != 2 || outline[0] < '1' || outline[0] > '8' || outline[1] < '1' ||
        outline[1] > '8') {
      throw fault("bad outline");
    }
    game.outline = BoardSquare{outline[0] - '0', outline[1] - '0'};
  }

  const Words& began = reader.values("began", 2);
  if (!isDateOrTime(began[0], "99-99-9999") || !isDateOrTime(began[1], "99:99:99")) {
    throw fault("bad date");
  }
  game.startDate = began[0];
  game.startTime = began[1];

  // Needs the finished history and savedBoard, so it comes after all the values are read.
  checkHistory(game);
  return game;
}

}  // namespace

std::vector<std::string> savedGameLines(const SavedGame& game) {
  // Each line built by appending: GCC 12 reports a false overlap for the
  // chained form.
  const auto line = [](std::initializer_list<std::string_view> parts) {
    std::string text;
    // The parts may view temporary strings: these last until the call's full expression ends, and
    // the text is copied here before that.
    for (const std::string_view part : parts) text.append(part);
    return text;
  };
  const TimeAccount& time = game.time;
  std::string moves = "moves";
  for (const Move& move : game.history.moveHistory) moves.append(" ").append(moveDigits(move));
  const std::string outline =
      game.outline ? std::to_string(game.outline->x) + std::to_string(game.outline->y) : "-";
  return {
      kSavedGameHeader,
      line({"board ", buildPositionKey(game.savedBoard), stateRowText(game.savedBoard)}),
      line({"you ", sideWord(game.userSide)}),
      line({"auto ", game.autoPlay ? "1" : "0"}),
      line({"flip ", game.boardFlipped ? "1" : "0"}),
      line({"number ", std::to_string(game.moveNumber)}),
      line({"time ", std::to_string(time.timePerMove), " ", std::to_string(time.movesPerHour), " ",
            floatText(time.engineTimeUsed), " ", std::to_string(time.engineMoveCount)}),
      line({"start ", game.history.startPositionKey, stateRowText(historyStartBoard(game.history)),
            " ", sideWord(game.history.startSide)}),
      moves,
      line({"turn ", game.engineToMove ? "engine" : "user"}),
      line({"outline ", outline}),
      line({"began ", game.startDate, " ", game.startTime}),
  };
}

// Catches only the texts thrown by fault; other exceptions, such as running out of memory, pass
// through. `error` may be null and is left untouched on success.
std::optional<SavedGame> readSavedGame(const std::vector<std::string>& lines, std::string* error) {
  try {
    return parse(lines);
  } catch (const std::string& fault) {
    if (error) *error = fault;
    return std::nullopt;
  }
}

}  // namespace qv
