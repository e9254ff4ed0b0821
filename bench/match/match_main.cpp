// qv_match: a match of two engines, each spoken to in the UCI protocol or in
// xboard's, refereed with our board library (see game.h for what ends a
// game). Each opening is played twice, once with each colour; games run
// several at a time; each game is printed as it ends and kept in the results
// file, so that a match cut short goes on where it stopped (--resume).
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "board/pgn_writer.h"
#include "match/game.h"
#include "match/openings.h"
#include "match/players.h"
#include "match/report.h"
#include "match/time_control.h"

namespace {

using namespace qv::bench;

constexpr const char* kUsage =
    "usage: qv_match ENGINE ENGINE [--tc TC] [--games N] [--concurrency N]\n"
    "                [--openings FILE] [--grace S] [--max-plies N]\n"
    "                [--results FILE [--resume]] [--pgn FILE]\n"
    "ENGINE: --uci COMMAND | --xboard COMMAND, then for that engine\n"
    "        [--arg ARG]... [--option NAME=VALUE]... [--name NAME]\n"
    "\n"
    "Plays a match of the first engine (whose score is given) against the\n"
    "second. --uci and --xboard name the engine's program and its protocol;\n"
    "--arg adds a command-line argument, --option sets an engine option\n"
    "(setoption for UCI, option for xboard) and --name the name shown.\n"
    "TC is in seconds: 40/60 (40 moves in 60 s, again for the next 40),\n"
    "60+0.5 (60 s a game and 0.5 s a move), 40/1:30+1 (minutes as M:SS), or\n"
    "st=1 / movetime=1 (1 s a move, no clock); default 10+0.1.\n"
    "--games N (default 10): games 2k-1 and 2k play opening k, the first\n"
    "engine white in the first of them. --concurrency N games at a time\n"
    "(default 1). --openings FILE: one opening a line, a FEN or moves from\n"
    "the start (e2e4 e7e5), '#' a comment; default forty lines of four to\n"
    "six plies. --grace S: a move may run S seconds past its clock without\n"
    "losing (default 0). --max-plies N: a draw at N plies (default 400).\n"
    "--results FILE: each game is added as it ends; --resume plays only the\n"
    "games FILE does not hold yet, and the summary counts them all.\n"
    "--pgn FILE: each game is added to FILE in PGN as it ends.\n";

// The defaults stand for options that are not given. players[0] is the first engine on the command
// line, the one whose score is reported; playerCount is also the index of the next free slot.
struct Settings {
  PlayerSpec players[2];
  int playerCount = 0;
  TimeControl tc;
  int games = 10;
  int concurrency = 1;
  std::string openingsFile;
  double grace = 0;
  int maxPlies = 400;
  std::string resultsFile;
  bool resume = false;
  std::string pgnFile;
};

// Returns the exit status for a wrong command line, so a caller can report and leave in one
// statement.
int refuse(const std::string& message) {
  std::cerr << "qv_match: " << message << " (see --help)\n";
  return 2;
}

// stoi stops at the first character that does not belong to the number, so end has to reach the
// end of the text: 12x is refused. Text without a number, or a number too big for int, throws and
// gives nothing too. Both bounds are allowed values.
std::optional<int> wholeNumber(const std::string& text, int low, int high) {
  try {
    std::size_t end = 0;
    const int value = std::stoi(text, &end);
    if (end == text.size() && value >= low && value <= high) return value;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

// The command line into `settings`; 0, or the exit status of a refusal.
int readArguments(int argc, char** argv, Settings& s) {
  s.tc = *parseTimeControl("10+0.1");
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      // -1 is no exit status: main turns it into 0, while a 0 from here would mean go on with the
      // match.
      return -1;
    }
    // This option takes no value, so it is handled before the next argument is consumed as one.
    if (arg == "--resume") {
      s.resume = true;
      continue;
    }
    if (i + 1 >= argc) return refuse(arg + " needs a value");
    const std::string value = argv[++i];
    // The engine named last, which --arg, --option and --name apply to; null while none has been
    // named.
    PlayerSpec* player = s.playerCount > 0 ? &s.players[s.playerCount - 1] : nullptr;
    if (arg == "--uci" || arg == "--xboard") {
      if (s.playerCount == 2) return refuse("a match has two engines");
      PlayerSpec& spec = s.players[s.playerCount++];
      spec.protocol = arg == "--uci" ? PlayerSpec::Protocol::Uci : PlayerSpec::Protocol::Xboard;
      spec.command = value;
    } else if (arg == "--arg" || arg == "--option" || arg == "--name") {
      if (!player) return refuse(arg + " comes after the --uci or --xboard it is for");
      if (arg == "--arg") {
        player->args.push_back(value);
      } else if (arg == "--name") {
        player->name = value;
      } else {
        // The first = splits, so the value may hold more of them: A=b=c sets A to b=c. An empty
        // value passes, an empty name does not.
        const auto equals = value.find('=');
        if (equals == std::string::npos || equals == 0)
          return refuse("--option takes NAME=VALUE, not '" + value + "'");
        player->options.emplace_back(value.substr(0, equals), value.substr(equals + 1));
      }
    } else if (arg == "--tc") {
      std::string why;
      const auto tc = parseTimeControl(value, &why);
      if (!tc) return refuse("--tc '" + value + "': " + why);
      s.tc = *tc;
    } else if (arg == "--games" || arg == "--concurrency" || arg == "--max-plies") {
      const auto number = wholeNumber(value, 1, 1000000);
      if (!number) return refuse(arg + " takes a whole number above 0, not '" + value + "'");
      (arg == "--games" ? s.games : arg == "--concurrency" ? s.concurrency : s.maxPlies) = *number;
    } else if (arg == "--grace") {
      const auto grace = parseSeconds(value);
      if (!grace) return refuse("--grace takes seconds, not '" + value + "'");
      s.grace = *grace;
    } else if (arg == "--openings") {
      s.openingsFile = value;
    } else if (arg == "--results") {
      s.resultsFile = value;
    } else if (arg == "--pgn") {
      s.pgnFile = value;
    } else {
      return refuse("unknown option '" + arg + "'");
    }
  }
  if (s.playerCount != 2) return refuse("a match needs two engines, each --uci or --xboard");
  // Checked after the loop because the two options may come in either order.
  if (s.resume && s.resultsFile.empty()) return refuse("--resume needs --results FILE");
  return 0;
}

// Nothing means the file could not be opened, an empty list that it holds no lines. main treats
// the first as an error for the openings but as a new file for the results.
std::optional<std::vector<std::string>> readLines(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// What a results file belongs to: the engines, the rules and the openings.
std::string matchKey(const Settings& s, const std::vector<qv::bench::Opening>& openings) {
  // The number of games and the concurrency are not part of the key, so a finished match of 10
  // games can be resumed with --games 20 and plays games 11 to 20.
  std::string key = "tc=" + timeControlText(s.tc) + " grace=" + std::to_string(s.grace) +
                    " max-plies=" + std::to_string(s.maxPlies);
  // The order of the engines counts: swapping them gives another key, as the colours of a numbered
  // game follow from that order.
  for (const PlayerSpec& p : s.players) {
    key += p.protocol == PlayerSpec::Protocol::Uci ? " | uci " : " | xboard ";
    key += p.command;
    for (const std::string& a : p.args) key += " arg=" + a;
    for (const auto& [name, value] : p.options) key += " option=" + name + "=" + value;
    if (!p.name.empty()) key += " name=" + p.name;
  }
  // The openings by a checksum of their text (FNV-1a).
  std::uint64_t sum = 14695981039346656037ULL;
  for (const Opening& o : openings) {
    std::string text = o.fen;
    for (const std::string& m : o.moves) text += " " + m;
    for (const char c : text + "\n") sum = (sum ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
  }
  return key + " | openings " + std::to_string(openings.size()) + " " + std::to_string(sum);
}

}  // namespace

// The arguments, openings and output files are dealt with before an engine starts, so a mistake
// there costs no games. The workers then play what is left, and the summary covers old and new
// results together.
int main(int argc, char** argv) {
  Settings settings;
  if (const int status = readArguments(argc, argv, settings); status != 0)
    return status < 0 ? 0 : status;
  // Writing to an engine that has ended would otherwise raise SIGPIPE and kill the whole match;
  // with the signal ignored the write fails and the next read reports the end.
  signal(SIGPIPE, SIG_IGN);

  std::vector<Opening> openings = defaultOpenings();
  if (!settings.openingsFile.empty()) {
    const auto lines = readLines(settings.openingsFile);
    if (!lines) {
      std::cerr << "qv_match: " << settings.openingsFile << ": cannot be read\n";
      return 1;
    }
    std::string error;
    auto read = readOpenings(*lines, &error);
    if (!read) {
      std::cerr << "qv_match: " << settings.openingsFile << ":" << error << "\n";
      return 1;
    }
    openings = std::move(*read);
  }

  // The games already played, from the results file.
  const std::string header = "# qv_match results: " + matchKey(settings, openings);
  // Keyed by game number, so the summary gets the outcomes in game order even when concurrent
  // games end in another.
  std::map<int, GameOutcome> done;
  std::ofstream results;
  if (!settings.resultsFile.empty()) {
    // A results file that cannot be read counts as empty, which lets --resume begin a new match as
    // well.
    const std::vector<std::string> lines =
        readLines(settings.resultsFile).value_or(std::vector<std::string>{});
    // The search skips the first line, the header; with no lines the offset stays 0, since begin
    // plus 1 would lie past the end.
    const bool holdsGames = std::any_of(lines.begin() + (lines.empty() ? 0 : 1), lines.end(),
                                        [](const std::string& line) { return !line.empty(); });
    // A file with nothing but a header may be overwritten; one with games is kept unless --resume
    // is given.
    if (holdsGames && !settings.resume) {
      std::cerr << "qv_match: " << settings.resultsFile
                << " already holds games: --resume to go on with them, or another file\n";
      return 2;
    }
    if (settings.resume && !lines.empty() && lines.front() != header) {
      std::cerr << "qv_match: " << settings.resultsFile
                << " holds another match (other engines, options, time control or openings):\n"
                << "  " << lines.front() << "\n";
      return 1;
    }
    for (std::size_t n = 1; settings.resume && n < lines.size(); ++n) {
      if (lines[n].empty()) continue;
      const auto outcome = parseOutcomeLine(lines[n]);
      if (!outcome) {
        std::cerr << "qv_match: " << settings.resultsFile << ":" << n + 1
                  << ": not a game's line\n";
        return 1;
      }
      // Games past the number asked for stay in the file but out of the summary: with --games 10,
      // game 12 is not counted. A game listed twice counts once, by its later line.
      if (outcome->game <= settings.games) done[outcome->game] = *outcome;
    }
    const bool fresh = !settings.resume || lines.empty();
    results.open(settings.resultsFile, fresh ? std::ios::trunc : std::ios::app);
    if (!results) {
      std::cerr << "qv_match: " << settings.resultsFile << ": cannot be written\n";
      return 1;
    }
    // The header goes in once, when the file is begun, because a later --resume compares the first
    // line with its own.
    if (fresh) results << header << "\n" << std::flush;
  }
  std::ofstream pgn;
  if (!settings.pgnFile.empty()) {
    pgn.open(settings.pgnFile, std::ios::app);
    if (!pgn) {
      std::cerr << "qv_match: " << settings.pgnFile << ": cannot be written\n";
      return 1;
    }
  }

  // In command-line order, not by colour.
  const std::string names[2] = {shownName(settings.players[0]), shownName(settings.players[1])};
  std::vector<int> toPlay;
  for (int game = 1; game <= settings.games; ++game) {
    if (!done.contains(game)) toPlay.push_back(game);
  }
  std::cout << "match: " << names[0] << " against " << names[1] << ", " << settings.games
            << " games at " << describe(settings.tc) << ", " << settings.concurrency
            << " at a time, " << openings.size() << " openings";
  if (!done.empty()) std::cout << "; " << done.size() << " games already in the results";
  std::cout << "\n" << std::flush;

  GameRules rules;
  rules.tc = settings.tc;
  rules.grace = settings.grace;
  rules.maxPlies = settings.maxPlies;
  const TimeSource now = steadyTime();
  std::mutex report;
  // A worker takes its index with one atomic increment, so two workers cannot get the same game.
  std::atomic<std::size_t> next{0};
  // Set when a game throws; the other workers finish the game in hand and take no new one.
  std::atomic<bool> failed{false};
  const auto worker = [&] {
    for (std::size_t index = next++; index < toPlay.size() && !failed; index = next++) {
      const int game = toPlay[index];
      // Games 1 and 2 form a pair: the first engine has white in game 1 and black in game 2.
      const bool firstIsWhite = game % 2 == 1;
      GameRecord record;
      std::string engineNames[2];  // white's, black's, as the engines give them
      try {
        // Both players live for this one game and are destroyed at the end of the try block, so
        // their names are copied out before that.
        const auto first = startPlayer(settings.players[0]);
        const auto second = startPlayer(settings.players[1]);
        Player& white = firstIsWhite ? *first : *second;
        Player& black = firstIsWhite ? *second : *first;
        record = playGame(white, black, openingOfGame(openings, game), rules, now);
        engineNames[0] = white.name();
        engineNames[1] = black.name();
      } catch (const std::exception& e) {
        // An exception that left the thread function would terminate the program, so it is
        // reported here and ends this worker instead.
        const std::lock_guard lock(report);
        std::cerr << "qv_match: game " << game << ": " << e.what() << "\n";
        failed = true;
        return;
      }
      const GameOutcome outcome = outcomeOf(game, firstIsWhite, record, settings.tc);
      // Held until the end of the pass: it guards done and both files, and keeps the printed lines
      // of one game together.
      const std::lock_guard lock(report);
      done[game] = outcome;
      // The flush passes the line on at once, so a match cut short keeps the games that have
      // ended.
      if (results.is_open()) results << outcomeLine(outcome) << "\n" << std::flush;
      if (pgn.is_open()) {
        pgn << pgnText(
                   pgnGame(record, game, engineNames[0], engineNames[1], settings.tc, pgnDate()))
            << std::flush;
      }
      const std::string& white = names[firstIsWhite ? 0 : 1];
      const std::string& black = names[firstIsWhite ? 1 : 0];
      std::cout << "game " << game << "/" << settings.games << ": " << white << " - " << black
                << " " << record.result << " (" << record.reason << ", " << record.moves.size()
                << " plies):";
      for (const std::string& m : record.moves) std::cout << ' ' << m;
      std::cout << "\n";
      if (!settings.tc.perMove) std::cout << gameTimeText(outcome, names);
      std::cout << std::flush;
    }
  };
  std::vector<std::thread> threads;
  // No more threads than games to play; when a resumed match is already complete this is 0 and
  // main goes straight to the summary.
  const int workers = std::min<int>(settings.concurrency, static_cast<int>(toPlay.size()));
  for (int j = 0; j < workers; ++j) threads.emplace_back(worker);
  for (std::thread& t : threads) t.join();

  // The workers have been joined, so done can be read without the lock.
  std::vector<GameOutcome> outcomes;
  for (const auto& [game, outcome] : done) outcomes.push_back(outcome);
  std::cout << matchSummary(outcomes, names, settings.tc);
  // After a failed game the summary still covers the games that ended, and the status is 1.
  return failed ? 1 : 0;
}
