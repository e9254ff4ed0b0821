/*
 * Works out a match's figures from its game records. outcomeOf reduces a GameRecord to a
 * GameOutcome, with timeUseOf condensing each side's timed moves; outcomeLine and parseOutcomeLine
 * write that outcome to a line of text and read it back, so the two must agree on the fields and
 * their order. matchSummary adds up the outcomes, whether fresh or read back, and gets the rating
 * difference from eloEstimate. Values of -1 in the time fields mean "not measured" and have to be
 * left out of minima and medians.
 */
#include "match/report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <sstream>

#include "board/board.h"

namespace qv::bench {
namespace {

// gameTimeText spells out this 15 in its own text, so the two change together.
constexpr int kFirstMovesCounted = 15;
constexpr int kLateMove = 60;  // the low clock counts before this move

std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Takes a copy because it sorts. With an even count it averages the middle two: 3, 1, 2, 10 gives
// 2.5.
double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

double eloOf(double fraction) {
  // The ends are handled apart because the formula would take the logarithm of 0 or divide by 0.
  // Fractions outside 0 to 1 also arrive here, from the interval bounds in eloEstimate. In
  // between, 0.75 gives 400·log10(3), about 191.
  if (fraction <= 0) return -std::numeric_limits<double>::infinity();
  if (fraction >= 1) return std::numeric_limits<double>::infinity();
  return 400.0 * std::log10(fraction / (1.0 - fraction));
}

EloEstimate eloEstimate(const std::vector<double>& results) {
  if (results.empty()) return {};
  const double n = static_cast<double>(results.size());
  double sum = 0;
  double squares = 0;
  for (const double x : results) {
    sum += x;
    squares += x * x;
  }
  const double mean = sum / n;
  // The variance is the mean square less the squared mean; rounding can take it just below 0,
  // hence the max. Dividing by n before the root gives the standard error of the mean. For 1, 0.5,
  // 0.5, 0 that is sqrt(0.125 / 4), about 0.177.
  const double error = std::sqrt(std::max(0.0, squares / n - mean * mean) / n);
  // The bounds are set on the score and then converted, so the interval is in general lopsided in
  // Elo. The four results above give 0.5 ± 0.346, which is 0 with bounds of about -297 and +297.
  return {eloOf(mean), eloOf(mean - 1.96 * error), eloOf(mean + 1.96 * error)};
}

std::string eloText(double elo) {
  // Must come first, as lround has no usable result for an infinity.
  if (std::isinf(elo)) return elo > 0 ? "+inf" : "-inf";
  char text[32];
  std::snprintf(text, sizeof text, "%+ld", std::lround(elo));
  return text;
}

GameTimeUse timeUseOf(const std::vector<TimedMove>& moves, const TimeControl& tc, bool lostOnTime) {
  GameTimeUse use;
  use.lostOnTime = lostOnTime;
  use.moves = static_cast<int>(moves.size());
  // With a fixed time per move there is no running clock, so the other fields keep their defaults.
  if (tc.perMove) return use;
  double first = 0;
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const TimedMove& m = moves[i];
    // The test avoids dividing by an empty clock. Using 3 s of 60 s left is a share of 0.05.
    if (m.leftBefore > 0) use.largestShare = std::max(use.largestShare, m.used / m.leftBefore);
    if (i < kFirstMovesCounted) first += m.used;
    // Turns the ply into a full move number: ply 117 gives 59 and still counts, ply 118 gives 60
    // and doesn't.
    if (m.ply / 2 + 1 < kLateMove) {
      if (use.lowest < 0 || m.leftAfter < use.lowest) use.lowest = m.leftAfter;
      if (m.leftAfter < 0.1 * tc.base) use.belowTenth = true;
    }
  }
  // A shorter game keeps -1, so that a sum over fewer moves doesn't pull the median down.
  if (moves.size() >= kFirstMovesCounted) use.firstMoves = first;
  return use;
}

double GameOutcome::firstPoints() const {
  if (result == "1/2-1/2") return 0.5;
  // The first player wins when both tests agree: 1-0 as White, or not 1-0 as Black. Anything that
  // is neither a draw nor 1-0 is scored as a Black win.
  return (result == "1-0") == firstIsWhite ? 1.0 : 0.0;
}

GameOutcome outcomeOf(int game, bool firstIsWhite, const GameRecord& record,
                      const TimeControl& tc) {
  GameOutcome outcome;
  outcome.game = game;
  outcome.firstIsWhite = firstIsWhite;
  outcome.result = record.result;
  outcome.reason = record.reason;
  outcome.plies = static_cast<int>(record.moves.size());
  for (const int player : {0, 1}) {
    // The record keeps times by colour, the outcome by player. If the first player has Black,
    // time[0] comes from times[kBlack].
    const int side = (player == 0) == firstIsWhite ? kWhite : kBlack;
    outcome.time[player] = timeUseOf(record.times[side], tc, record.loserOnTime == side);
  }
  return outcome;
}

// game=12 first=white result=1-0 plies=87 first.time=... second.time=...
// reason=checkmate; each time field is moves,share,lowest,below,first15,flag.
std::string outcomeLine(const GameOutcome& o) {
  std::string line = "game=" + std::to_string(o.game) +
                     " first=" + (o.firstIsWhite ? "white" : "black") + " result=" + o.result +
                     " plies=" + std::to_string(o.plies);
  for (const int player : {0, 1}) {
    const GameTimeUse& t = o.time[player];
    // Six values in the order parseOutcomeLine reads them by index. The decimals are rounded, so
    // an outcome read back can differ slightly from the one written.
    line += std::string(player == 0 ? " first.time=" : " second.time=") + std::to_string(t.moves) +
            "," + fixed(t.largestShare, 6) + "," + fixed(t.lowest, 3) + "," +
            (t.belowTenth ? "1" : "0") + "," + fixed(t.firstMoves, 3) + "," +
            (t.lostOnTime ? "1" : "0");
  }
  // The reason goes last because it may contain spaces.
  return line + " reason=" + o.reason;
}

std::optional<GameOutcome> parseOutcomeLine(const std::string& line) {
  // The fields before it hold no spaces, so the first match is the true start of the reason. A
  // line cut off earlier than this is refused.
  const auto reasonAt = line.find(" reason=");
  if (reasonAt == std::string::npos) return std::nullopt;
  std::map<std::string, std::string> fields;
  std::istringstream words(line.substr(0, reasonAt));
  for (std::string word; words >> word;) {
    const auto equals = word.find('=');
    // One word without "=" refuses the whole line, while a key not asked for below is ignored.
    if (equals == std::string::npos) return std::nullopt;
    fields[word.substr(0, equals)] = word.substr(equals + 1);
  }
  GameOutcome o;
  o.reason = line.substr(reasonAt + 8);
  // A missing field makes at() throw and a bad number makes stoi or stod throw; either way the
  // line counts as unreadable.
  try {
    o.game = std::stoi(fields.at("game"));
    o.firstIsWhite = fields.at("first") == "white";
    o.result = fields.at("result");
    o.plies = std::stoi(fields.at("plies"));
    for (const int player : {0, 1}) {
      std::istringstream parts(fields.at(player == 0 ? "first.time" : "second.time"));
      std::vector<std::string> values;
      for (std::string part; std::getline(parts, part, ',');) values.push_back(part);
      if (values.size() != 6) return std::nullopt;
      GameTimeUse& t = o.time[player];
      t.moves = std::stoi(values[0]);
      t.largestShare = std::stod(values[1]);
      t.lowest = std::stod(values[2]);
      t.belowTenth = values[3] == "1";
      t.firstMoves = std::stod(values[4]);
      t.lostOnTime = values[5] == "1";
    }
  } catch (const std::exception&) {
    return std::nullopt;
  }
  // firstPoints would score an unknown result as a win for Black, so it is stopped here.
  if (o.game < 1 || (o.result != "1-0" && o.result != "0-1" && o.result != "1/2-1/2"))
    return std::nullopt;
  return o;
}

std::string matchSummary(const std::vector<GameOutcome>& outcomes, const std::string names[2],
                         const TimeControl& tc) {
  int wins = 0;
  int losses = 0;
  int draws = 0;
  std::vector<double> results;
  for (const GameOutcome& o : outcomes) {
    // The values are exactly 0, 0.5 or 1, so comparing them with == is sound.
    const double points = o.firstPoints();
    results.push_back(points);
    (points == 1 ? wins : points == 0 ? losses : draws) += 1;
  }
  const double games = static_cast<double>(outcomes.size());
  // Three wins, two draws and a loss make 4 points of 6: 66.7% and, from 400·log10(2), an Elo
  // difference of +120.
  const double points = wins + 0.5 * draws;
  const EloEstimate elo = eloEstimate(results);
  std::ostringstream text;
  text << "Score of " << names[0] << " against " << names[1] << ": +" << wins << " -" << losses
       << " =" << draws << ", " << points << "/" << outcomes.size() << " ("
       << fixed(games > 0 ? 100 * points / games : 0, 1) << "%) at " << describe(tc) << "\n"
       << "Elo difference " << eloText(elo.elo) << ", 95% interval " << eloText(elo.low) << " to "
       << eloText(elo.high) << "\n";
  int timeLosses[2] = {0, 0};
  for (const GameOutcome& o : outcomes) {
    for (const int player : {0, 1}) timeLosses[player] += o.time[player].lostOnTime ? 1 : 0;
  }
  text << "Lost on time: " << names[0] << " " << timeLosses[0] << ", " << names[1] << " "
       << timeLosses[1] << "\n";
  // timeUseOf measured no clock for such games, so the summary ends before the clock figures.
  if (tc.perMove) return text.str();
  for (const int player : {0, 1}) {
    int moves = 0;
    double largest = 0;
    double lowest = -1;
    int below = 0;
    std::vector<double> first;
    for (const GameOutcome& o : outcomes) {
      const GameTimeUse& t = o.time[player];
      moves += t.moves;
      largest = std::max(largest, t.largestShare);
      // Games without a measured clock hold -1 and are passed over, or they would count as the
      // lowest. If no game has one, 0.00 is printed.
      if (t.lowest >= 0 && (lowest < 0 || t.lowest < lowest)) lowest = t.lowest;
      below += t.belowTenth ? 1 : 0;
      // Just games with enough moves enter the median; the text gives their number next to it.
      if (t.firstMoves >= 0) first.push_back(t.firstMoves);
    }
    text << names[player] << "'s clock over " << moves << " moves: largest share of its time left"
         << " used by one move " << fixed(100 * largest, 1) << "%, lowest clock before move "
         << kLateMove << " " << fixed(std::max(lowest, 0.0), 2) << " s, below 10% of the base"
         << " before move " << kLateMove << " in " << below << " of " << outcomes.size()
         << " games, median time of its first " << kFirstMovesCounted << " moves "
         << fixed(median(first), 2) << " s (over " << first.size() << " games)\n";
  }
  return text.str();
}

std::string gameTimeText(const GameOutcome& outcome, const std::string names[2]) {
  std::string text;
  for (const int player : {0, 1}) {
    const GameTimeUse& t = outcome.time[player];
    text += "  " + names[player] + ": " + std::to_string(t.moves) + " moves, largest share " +
            fixed(100 * t.largestShare, 1) + "%, lowest clock before move " +
            std::to_string(kLateMove) + " " + fixed(std::max(t.lowest, 0.0), 2) + " s";
    if (t.firstMoves >= 0) text += ", first 15 moves " + fixed(t.firstMoves, 2) + " s";
    text += "\n";
  }
  return text;
}

}  // namespace qv::bench
