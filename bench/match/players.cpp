/*
 * Drives chess engines as child processes, in UCI or in the xboard protocol, behind one Player
 * interface. The constructor starts the process, goes through the greeting and sets the options;
 * newGame then prepares a game, and move sends the state of play and waits for the reply. The UCI
 * side sends the whole game with each request and so keeps no count, while the xboard side relies
 * on the engine's own board and tracks in told_ how many moves it holds, so newGame has to come
 * before move. Failures at start throw; later ones come back as text.
 */
#include "match/players.h"

#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>

#include "board/fen.h"
#include "match/engine_process.h"

namespace qv::bench {
namespace {

// A negative wait counts as zero, giving a deadline of now.
Clock::time_point after(double seconds) {
  return Clock::now() + std::chrono::milliseconds(std::llround(std::max(0.0, seconds) * 1000));
}

// Never below 1, so a clock that is nearly or fully used up is not sent as zero or a negative
// time.
long long milliseconds(double seconds) {
  return std::max(1LL, std::llround(seconds * 1000));
}

constexpr double kGreeting = 10;  // seconds an engine has to answer its greeting

class UciPlayer : public Player {
 public:
  explicit UciPlayer(const PlayerSpec& spec) : engine_(spec.command, spec.args), name_(spec.name) {
    engine_.send("uci");
    // Taken once, before the loop: the ten seconds cover the whole greeting, and an engine that
    // keeps printing lines cannot extend them.
    const auto deadline = after(kGreeting);
    for (;;) {
      const auto line = engine_.readLine(deadline);
      if (!line) throw std::runtime_error(shownName(spec) + ": no uciok");
      if (*line == "uciok") break;
      // A name from the spec wins, and after that the first "id name" line, since name_ is no
      // longer empty.
      if (name_.empty() && line->starts_with("id name ")) name_ = line->substr(8);
    }
    for (const auto& [option, value] : spec.options)
      engine_.send("setoption name " + option + " value " + value);
    if (name_.empty()) name_ = shownName(spec);
  }

  std::string name() const override { return name_; }

  bool newGame(const std::string&, const TimeControl&, std::string& why) override {
    engine_.send("ucinewgame");
    // The engine answers isready once it has dealt with what came before, so clearing its tables
    // for the new game is not charged to its first move.
    engine_.send("isready");
    if (engine_.waitFor("readyok", after(kGreeting))) return true;
    why = "no readyok";
    return false;
  }

  MoveAnswer move(const MoveRequest& request) override {
    // The full move list goes out each time, which gives the engine the game's history for judging
    // repetitions as well as the position.
    std::string position =
        request.startFen == kStartFen ? "position startpos" : "position fen " + request.startFen;
    if (!request.moves->empty()) position += " moves";
    for (const std::string& m : *request.moves) position += " " + m;
    engine_.send(position);
    if (request.tc.perMove) {
      engine_.send("go movetime " + std::to_string(milliseconds(request.tc.moveTime)));
    } else {
      // Not put through milliseconds(), because an increment of 0 is a real value and must not
      // become 1.
      const std::string increment = std::to_string(std::llround(request.tc.increment * 1000));
      std::string go = "go wtime " + std::to_string(milliseconds(request.whiteLeft)) + " btime " +
                       std::to_string(milliseconds(request.blackLeft)) + " winc " + increment +
                       " binc " + increment;
      // Left out when 0, which stands for a control without periods; the engine then plans for the
      // rest of the game.
      if (request.movesToGo > 0) go += " movestogo " + std::to_string(request.movesToGo);
      engine_.send(go);
    }
    const auto line = engine_.waitFor("bestmove", after(request.wait));
    // A process that has ended is told apart from one still thinking; `late` is set just for the
    // second.
    if (!line)
      return engine_.closed() ? MoveAnswer{{}, "ended"} : MoveAnswer{{}, "no move in time", true};
    // Skips the eight letters of "bestmove" and takes one word, so "bestmove e2e4 ponder e7e5"
    // gives e2e4.
    std::istringstream words(line->substr(8));
    std::string move;
    words >> move;
    if (move.empty() || move == "(none)" || move == "0000") return {{}, "gave no move"};
    return {move, {}};
  }

 private:
  EngineProcess engine_;
  std::string name_;
};

// "feature a=1 b="x y" c=2": the named values of one feature line.
std::map<std::string, std::string> featuresOf(const std::string& line) {
  // Starts at the first space, past the word "feature". A quoted value may hold spaces; without
  // its closing quote it runs to the end of the line. If a key comes twice in the line, the later
  // value stays.
  std::map<std::string, std::string> features;
  std::size_t i = line.find(' ');
  while (i != std::string::npos && i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const auto equals = line.find('=', i);
    if (equals == std::string::npos) break;
    const std::string key = line.substr(i, equals - i);
    std::string value;
    i = equals + 1;
    if (i < line.size() && line[i] == '"') {
      const auto close = line.find('"', i + 1);
      value = line.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
      i = close == std::string::npos ? line.size() : close + 1;
    } else {
      const auto space = line.find(' ', i);
      value = line.substr(i, space == std::string::npos ? std::string::npos : space - i);
      // No further space means npos, which ends the loop.
      i = space;
    }
    features[key] = value;
  }
  return features;
}

// "1:30" for 90 s; minutes alone when whole.
std::string levelBase(double seconds) {
  // Rounds to whole seconds first: 300 gives "5", 65 gives "1:05" and 90.4 gives "1:30".
  const long long whole = std::llround(seconds);
  const long long minutes = whole / 60;
  const long long rest = whole % 60;
  if (rest == 0) return std::to_string(minutes);
  return std::to_string(minutes) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

class XboardPlayer : public Player {
 public:
  explicit XboardPlayer(const PlayerSpec& spec)
      : engine_(spec.command, spec.args), name_(spec.name) {
    engine_.send("xboard");
    engine_.send("protover 2");
    // An engine of the first protocol says no features: two seconds tell.
    auto deadline = after(2);
    // Running out of time is no failure here, unlike in the UCI greeting: an engine that sends no
    // features is simply used without them. The deadline moves inside the loop, to a minute ahead
    // on done=0 and to now on done=1.
    while (const auto line = engine_.readLine(deadline)) {
      if (!line->starts_with("feature ")) continue;
      for (const auto& [key, value] : featuresOf(*line)) {
        if (key == "done") {
          // done=0 asks for time to start up; done=1 ends the list.
          deadline = value == "1" ? Clock::now() : after(kGreeting * 6);
          continue;
        }
        if (key == "option") continue;  // an option it offers, set by name below
        features_[key] = value;
        // san=1 is turned down because moves are exchanged in coordinate form, such as e2e4, and
        // not as Nf3.
        engine_.send((key == "san" && value == "1" ? "rejected " : "accepted ") + key);
      }
      // Tested after the whole line has been gone through, so features that share a line with
      // done=1 still count, in whatever order the map gives them.
      if (deadline <= Clock::now()) break;
    }
    if (engine_.closed()) throw std::runtime_error(shownName(spec) + ": ended at start");
    for (const auto& [option, value] : spec.options) engine_.send("option " + option + "=" + value);
    if (name_.empty()) name_ = feature("myname");
    if (name_.empty()) name_ = shownName(spec);
  }

  std::string name() const override { return name_; }

  bool newGame(const std::string& startFen, const TimeControl& tc, std::string& why) override {
    engine_.send("new");
    // After "new" the engine is set to play Black by itself; "force" stops it from answering moves
    // until move() sends "go".
    engine_.send("force");
    if (startFen != kStartFen) {
      // An engine that never named setboard is refused as well, but just for games that don't
      // begin at the normal start position.
      if (feature("setboard") != "1") {
        why = "cannot be given a start position (no setboard)";
        return false;
      }
      engine_.send("setboard " + startFen);
    }
    if (tc.perMove) {
      engine_.send("st " + secondsText(tc.moveTime));
    } else {
      // Moves per period, base in minutes, increment in seconds: 40 moves in 300 s is "level 40 5
      // 0", and 0 moves means one period for the whole game.
      engine_.send("level " + std::to_string(tc.moves) + " " + levelBase(tc.base) + " " +
                   secondsText(tc.increment));
    }
    // Turns off thinking on the opponent's time, and "nopost" turns off the search output.
    engine_.send("easy");
    engine_.send("nopost");
    told_ = 0;
    // The pong shows that the setup has been worked through before a clock runs. Without the ping
    // feature there is no such check.
    if (feature("ping") == "1") {
      engine_.send("ping 1");
      if (!engine_.waitFor("pong 1", after(kGreeting))) {
        why = "no pong";
        return false;
      }
    }
    return true;
  }

  MoveAnswer move(const MoveRequest& request) override {
    const std::vector<std::string>& moves = *request.moves;
    // In force mode the moves that follow are just made on the board; otherwise the engine could
    // reply to one of them.
    engine_.send("force");
    const std::string prefix = feature("usermove") == "1" ? "usermove " : "";
    // Sends what the engine hasn't seen. As White after a four-ply opening, the first call sends
    // four moves and its own reply makes told_ 5; at the next call there are six moves, so one
    // goes out, the opponent's.
    for (; told_ < moves.size(); ++told_) engine_.send(prefix + moves[told_]);
    // Clocks are sent unless the engine said time=0, so an engine that said nothing gets them. The
    // unit is hundredths of a second: 12.34 s is sent as 1234.
    if (!request.tc.perMove && feature("time") != "0") {
      const double own = request.whiteToMove ? request.whiteLeft : request.blackLeft;
      const double other = request.whiteToMove ? request.blackLeft : request.whiteLeft;
      engine_.send("time " + std::to_string(std::llround(own * 100)));
      engine_.send("otim " + std::to_string(std::llround(other * 100)));
    }
    engine_.send("go");
    std::string claim;
    const auto deadline = after(request.wait);
    while (const auto line = engine_.readLine(deadline)) {
      if (line->starts_with("move ")) {
        // The caller must add this move to the game's list, or told_ and the list no longer agree
        // at the next call.
        ++told_;  // its own move stands on its board
        return {line->substr(5), {}};
      }
      if (line->starts_with("resign") || line->find(" resign") != std::string::npos)
        return {{}, "resigned"};
      if (line->starts_with("Illegal move")) return {{}, "refused a move (" + *line + ")"};
      // A claimed result doesn't end the wait, since the move may still follow. It is mentioned in
      // the failure text if none comes.
      if (line->starts_with("1-0") || line->starts_with("0-1") || line->starts_with("1/2-1/2"))
        claim = *line;
    }
    MoveAnswer answer =
        engine_.closed() ? MoveAnswer{{}, "ended"} : MoveAnswer{{}, "no move in time", true};
    if (!claim.empty()) answer.failure += " (after claiming " + claim + ")";
    return answer;
  }

 private:
  // A feature not announced reads as empty, so a test against "1" fails and the protocol's default
  // applies.
  std::string feature(const std::string& key) const {
    const auto found = features_.find(key);
    return found == features_.end() ? std::string() : found->second;
  }

  EngineProcess engine_;
  std::string name_;
  std::map<std::string, std::string> features_;
  std::size_t told_ = 0;  // moves of the game on the engine's board
};

}  // namespace

std::string shownName(const PlayerSpec& spec) {
  if (!spec.name.empty()) return spec.name;
  // Keeps what follows the last slash: "engines/foo" shows as "foo".
  const auto slash = spec.command.rfind('/');
  return slash == std::string::npos ? spec.command : spec.command.substr(slash + 1);
}

std::unique_ptr<Player> startPlayer(const PlayerSpec& spec) {
  if (spec.protocol == PlayerSpec::Protocol::Xboard) return std::make_unique<XboardPlayer>(spec);
  return std::make_unique<UciPlayer>(spec);
}

}  // namespace qv::bench
