#include "support/log_replay.h"

#include <algorithm>
#include <regex>

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation.h"

namespace qv::test {
namespace {

// A whole number right-aligned in its places, or "%" and the number in full.
const std::string kNumber3 = "(?:  [0-9]| [0-9]{2}|[0-9]{3}|%[0-9]+)";
const std::string kSeconds = "(?:[ 0-9]{5}[0-9]|%[0-9]+)";
const std::string kScore = "(?:[ \\-0-9]{3}[0-9]\\.[0-9]{2}|%-?[0-9]+\\.[0-9]{2})";
const std::string kDepth = "(?: [0-9]|[0-9]{2}|%[0-9]+)";
const std::string kMove = "[A-H][1-8][A-H][1-8]";

const std::regex& headerDate() {
  static const std::regex re("[0-9]{2}-[0-9]{2}-[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}");
  return re;
}
const std::regex& moveLine() {
  static const std::regex re("(" + kNumber3 + ")\\. ( \\.\\.\\. )?(" + kMove + ")?( \\(BOOK\\))?");
  return re;
}
const std::regex& progressLine() {
  static const std::regex re(kNumber3 + "\\.  " + kSeconds + "s  " + kScore + " \\(" + kDepth +
                             "\\) ( \\.\\.\\. )?(?:" + kMove + " | )* ");
  return re;
}

long numberOf(const std::string& field) {
  std::string digits;
  for (const char c : field) {
    if (c >= '0' && c <= '9') digits += c;
  }
  return digits.empty() ? -1 : std::stol(digits);
}

}  // namespace

LogContents readLog(std::string_view text) {
  LogContents log;
  if (text.empty()) return log;
  std::vector<std::string> lines;
  while (!text.empty()) {
    const auto end = text.find("\r\n");
    if (end == std::string_view::npos) {
      log.problem = "line " + std::to_string(lines.size() + 1) + " is not ended by CR LF: '" +
                    std::string(text) + "'";
      return log;
    }
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(end + 2);
  }
  const auto fault = [&](std::size_t index, const std::string& what) {
    log.problem = "line " + std::to_string(index + 1) + ": " + what + ": '" +
                  (index < lines.size() ? lines[index] : std::string()) + "'";
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find_first_of("\r\n") != std::string::npos) {
      fault(i, "a stray line end");
      return log;
    }
  }
  if (lines.size() < 3 || !std::regex_match(lines[0], headerDate()) || lines[1] != " " ||
      lines[2] != "MOVE     TIME    SCORE DEPTH LINE") {
    fault(std::min<std::size_t>(lines.size(), 2), "not the three header lines");
    return log;
  }
  log.header = true;
  long lastNumber = 0;
  std::smatch match;
  for (std::size_t i = 3; i < lines.size();) {
    if (std::regex_match(lines[i], progressLine())) {
      ++log.progressLines;
      ++i;
      continue;
    }
    if (lines[i] != " ") {
      fault(i, "neither a progress line nor the start of a move entry");
      return log;
    }
    if (i + 2 >= lines.size()) {
      fault(i, "a move entry cut short");
      return log;
    }
    if (!std::regex_match(lines[i + 1], match, moveLine())) {
      fault(i + 1, "not a move line");
      return log;
    }
    if (lines[i + 2] != " ") {
      fault(i + 2, "a move entry not closed by a blank line");
      return log;
    }
    LogMoveEntry entry;
    entry.line = static_cast<int>(i + 2);
    entry.moveNumber = numberOf(match[1].str());
    entry.black = match[2].matched;
    entry.move = match[3].str();
    entry.fromBook = match[4].matched;
    if (entry.fromBook && entry.move.empty()) {
      fault(i + 1, "a book entry without a move");
      return log;
    }
    if (entry.moveNumber < lastNumber) {
      fault(i + 1, "the move number goes down");
      return log;
    }
    lastNumber = entry.moveNumber;
    log.entries.push_back(entry);
    i += 3;
  }
  return log;
}

LogReplay replayLog(const std::vector<LogMoveEntry>& entries, const Board& start, int side) {
  LogReplay replay;
  std::vector<Board> positions{start};
  for (const LogMoveEntry& entry : entries) {
    if (entry.move.empty()) continue;
    const std::string at = "line " + std::to_string(entry.line) + " (" + entry.move + ")";
    if (entry.black != (side == kBlack)) {
      replay.problem = at + ": logged as " + (entry.black ? "black's" : "white's") +
                       " move with the other side to move";
      return replay;
    }
    std::vector<Board> next;
    for (const Board& board : positions) {
      Position pos;
      pos.board = board;
      findKings(pos);
      MoveList legal;
      generateMoves(pos, side, legal);
      for (int i = 1; i <= legal.count; ++i) {
        if (moveText(legal[i].move()) != entry.move) continue;
        Position after = pos;
        makeMove(after, legal[i].move());
        if (std::find(next.begin(), next.end(), after.board) == next.end()) {
          next.push_back(after.board);
        }
      }
    }
    if (next.empty()) {
      replay.problem = at + ": not a legal move in its position";
      return replay;
    }
    positions = std::move(next);
    side = otherSide(side);
    ++replay.moves;
  }
  replay.ends = std::move(positions);
  return replay;
}

}  // namespace qv::test
