/*
 * Builds the PGN text of one game in memory: tag lines first, then the movetext. The moves come
 * from sanLine, are joined with their numbers into units, and the units are then packed into
 * lines, so a break never parts a number from its move. The result goes through isPgnResult once
 * and serves both as a tag and as the last unit, which keeps the two equal.
 */
#include "board/pgn_writer.h"

#include <array>
#include <cctype>
#include <string_view>

#include "board/san.h"

namespace qv {
namespace {

constexpr std::size_t kLongestLine = 79;

// The Seven Tag Roster without Result, with the value of a tag not given.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kRoster = {{
    {"Event", "?"},
    {"Site", "?"},
    {"Date", "????.??.??"},
    {"Round", "?"},
    {"White", "?"},
    {"Black", "?"},
}};

std::string tagLine(std::string_view name, std::string_view value) {
  std::string line = "[";
  line += name;
  line += " \"";
  for (const char c : value) {
    // The reverse of what the reader's readTag undoes: a value a"b is written as a\"b.
    if (c == '\\' || c == '"') line += '\\';
    line += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c;
  }
  return line + "\"]\n";
}

// Tag names are letters, digits and underscores.
bool isTagName(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

// Names that pgnText writes by itself; the pass over the remaining tags leaves them out so that
// none appears twice.
bool writtenByTheWriter(std::string_view name) {
  for (const auto& [rosterName, unknown] : kRoster) {
    if (name == rosterName) return true;
  }
  return name == "Result" || name == "SetUp" || name == "FEN";
}

bool startsFromTheStandardStart(const FenPosition& start) {
  return start.sideToMove == kWhite && start.position.board == standardStart().position.board;
}

}  // namespace

std::string pgnText(const PgnGame& game) {
  const std::string result = isPgnResult(game.result) ? game.result : "*";
  std::string text;
  for (const auto& [name, unknown] : kRoster) {
    text += tagLine(name, tagValue(game, name).value_or(std::string(unknown)));
  }
  text += tagLine("Result", result);
  if (!startsFromTheStandardStart(game.start)) {
    // Taken from game.start and not from a FEN tag among the game's tags, so the position written
    // is the one the moves are played from.
    text += tagLine("SetUp", "1");
    text += tagLine("FEN", positionToFen(game.start.position, game.start.sideToMove));
  }
  for (const PgnTag& tag : game.tags) {
    if (isTagName(tag.name) && !writtenByTheWriter(tag.name)) text += tagLine(tag.name, tag.value);
  }
  text += '\n';

  // Each white move goes with its number, and so does a first move of black.
  std::vector<std::string> units;
  int side = game.start.sideToMove;
  int number = 1;
  for (const std::string& san : sanLine(game.start, game.moves)) {
    std::string unit;
    // A start with black to move gives "1... e5" and then "2. Nf3", because the number rises after
    // each black move.
    if (side == kWhite || units.empty()) {
      unit = std::to_string(number);
      unit += side == kWhite ? ". " : "... ";
    }
    unit += san;
    units.push_back(std::move(unit));
    if (side == kBlack) ++number;
    side = otherSide(side);
  }
  units.push_back(result);
  std::string line;
  for (const std::string& unit : units) {
    // The 1 is the blank between units: a line of 75 characters still takes "Nf3" (79) but not
    // "Nf3+" (80), which opens the next line.
    if (!line.empty() && line.size() + 1 + unit.size() > kLongestLine) {
      text += line + '\n';
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += unit;
  }
  return text + line + "\n\n";
}

}  // namespace qv
