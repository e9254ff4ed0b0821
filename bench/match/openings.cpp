/*
 * Turns text lines into openings, each a start FEN and the moves played from it. readOpenings cuts
 * comments, skips blank lines, passes the rest to readLine and gives up at the first faulty line.
 * readLine takes a line for a FEN when its first word holds a slash; otherwise it replays the
 * words as moves on a Referee, so an illegal move is caught here and not in the middle of a match.
 * The built-in lines take the same path, and openingOfGame then picks from the list by game
 * number.
 */
#include "match/openings.h"

#include <cctype>
#include <sstream>

#include "board/fen.h"
#include "board/notation.h"
#include "board/pgn_reader.h"
#include "match/match_rules.h"

namespace qv::bench {
namespace {

// The order decides which game gets which line, since openingOfGame indexes the list. A new line
// must be legal from the start position, as defaultOpenings doesn't check for a failure.
constexpr const char* kDefaultLines[] = {
    "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6",
    "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5",
    "e2e4 e7e5 g1f3 g8f6",
    "e2e4 e7e5 b1c3 g8f6",
    "e2e4 e7e5 f2f4 e5f4",
    "e2e4 c7c5 g1f3 d7d6 d2d4",
    "e2e4 c7c5 g1f3 b8c6 d2d4",
    "e2e4 c7c5 b1c3 b8c6",
    "e2e4 c7c5 c2c3 g8f6",
    "e2e4 e7e6 d2d4 d7d5 b1c3",
    "e2e4 e7e6 d2d4 d7d5 e4e5",
    "e2e4 c7c6 d2d4 d7d5 e4e5",
    "e2e4 c7c6 d2d4 d7d5 b1c3 d5e4",
    "e2e4 d7d6 d2d4 g8f6 b1c3",
    "e2e4 g7g6 d2d4 f8g7",
    "e2e4 d7d5 e4d5 d8d5 b1c3",
    "e2e4 g8f6 e4e5 f6d5",
    "e2e4 b7b6 d2d4 c8b7",
    "d2d4 d7d5 c2c4 e7e6 b1c3",
    "d2d4 d7d5 c2c4 c7c6 g1f3",
    "d2d4 d7d5 c2c4 d5c4",
    "d2d4 g8f6 c2c4 g7g6 b1c3 f8g7",
    "d2d4 g8f6 c2c4 e7e6 b1c3 f8b4",
    "d2d4 g8f6 c2c4 e7e6 g1f3 b7b6",
    "d2d4 g8f6 c2c4 c7c5 d4d5",
    "d2d4 f7f5 g2g3 g8f6",
    "d2d4 d7d5 g1f3 g8f6 c1f4",
    "d2d4 g8f6 c1g5",
    "d2d4 d7d6 e2e4 g8f6",
    "c2c4 e7e5 b1c3 g8f6",
    "c2c4 c7c5 g1f3 g8f6",
    "c2c4 g8f6 b1c3 e7e6",
    "g1f3 d7d5 g2g3 g8f6",
    "g1f3 g8f6 c2c4 g7g6",
    "f2f4 d7d5 g1f3",
    "b2b3 e7e5 c1b2 b8c6",
    "e2e4 e7e5 d2d4 e5d4 d1d4",
    "e2e4 e7e5 g1f3 d7d6 d2d4",
    "e2e4 c7c5 g1f3 e7e6 d2d4",
    "d2d4 e7e6 c2c4 f8b4",
};

// The limit of six digits keeps the later std::stoi within int: 999999 is the largest value let
// through.
bool isCounter(const std::string& token) {
  if (token.empty() || token.size() > 6) return false;
  for (const char c : token) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// One line, or an error text.
std::optional<Opening> readLine(const std::string& text, std::string& error) {
  std::istringstream words(text);
  std::vector<std::string> tokens;
  for (std::string token; words >> token;) tokens.push_back(token);
  Opening opening;
  // Needs at least one word in the text, as front() is read unchecked; readOpenings skips blank
  // lines before calling.
  if (tokens.front().find('/') != std::string::npos) {
    if (tokens.size() < 4) {
      error = "a FEN needs its placement, side, castling and en passant fields";
      return std::nullopt;
    }
    // Both counters or neither: EPD operations such as "bm e4;" fail isCounter, and the position
    // then gets "0 1".
    const bool counters = tokens.size() >= 6 && isCounter(tokens[4]) && isCounter(tokens[5]);
    opening.fen = tokens[0] + " " + tokens[1] + " " + tokens[2] + " " + tokens[3] + " " +
                  (counters ? tokens[4] + " " + tokens[5] : std::string("0 1"));
    opening.quietPlies = counters ? std::stoi(tokens[4]) : 0;
    std::string reason;
    if (!positionFromFen(opening.fen, &reason)) {
      error = "not a position: " + reason;
      return std::nullopt;
    }
    return opening;
  }
  opening.fen = std::string(kStartFen);
  Referee referee;
  for (const std::string& token : tokens) {
    // A move number ("12.", "12...") before a move or standing alone is cut
    // off; a number without dots is no move number here.
    std::string_view move = token;
    // The cut shortens the view itself, so a number without dots has to be put back whole and is
    // then looked up as a move.
    if (const auto number = cutMoveNumber(move); number && number->second == 0) move = token;
    if (move.empty()) continue;
    const auto record = referee.find(move);
    if (!record) {
      error = "illegal move '" + std::string(move) + "'";
      return std::nullopt;
    }
    // Must come before the next word is looked up, because find judges a move in the position
    // reached so far.
    referee.play(*record);
    opening.moves.push_back(uciMoveText(record->move()));
  }
  return opening;
}

}  // namespace

std::optional<std::vector<Opening>> readOpenings(const std::vector<std::string>& lines,
                                                 std::string* error) {
  std::vector<Opening> openings;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    std::string text = lines[n];
    if (const auto hash = text.find('#'); hash != std::string::npos) text.resize(hash);
    // Counting \r as blank lets empty lines of files with CRLF endings be skipped too.
    if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
    std::string reason;
    auto opening = readLine(text, reason);
    if (!opening) {
      // Skipped lines are counted as well, so the number matches the line in the user's file.
      if (error) *error = std::to_string(n + 1) + ": " + reason;
      return std::nullopt;
    }
    openings.push_back(std::move(*opening));
  }
  // A file of nothing but comments is an error, which also keeps openingOfGame from taking a
  // remainder by zero.
  if (openings.empty()) {
    if (error) *error = "no openings";
    return std::nullopt;
  }
  return openings;
}

std::vector<Opening> defaultOpenings() {
  const std::vector<std::string> lines(std::begin(kDefaultLines), std::end(kDefaultLines));
  return *readOpenings(lines, nullptr);
}

const Opening& openingOfGame(const std::vector<Opening>& openings, int game) {
  // Games 1 and 2 give index 0, games 3 and 4 index 1; with forty openings, game 81 gives 40 % 40
  // and starts over at 0. The reference points into the caller's vector, which must outlive it.
  return openings[static_cast<std::size_t>((game - 1) / 2) % openings.size()];
}

}  // namespace qv::bench
