// quorvantel in a web page: the game, kept in GAME.SAV and resumed from it
// (with --classic, the page alone, without the marks over the board); with
// the page's "?bench" the engine's benchmark instead, its lines on the page.
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/program_session.h"
#include "board/fen.h"
#include "common/cli_support.h"
#include "game/fen_import.h"
#include "platform/web_platform.h"

namespace {

// Why the text the FEN command would read (its longest line) is not a
// position a game can start from, or "" when it is one.
std::string fenProblem(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  const std::string line = qv::longestLine(lines);
  if (line.find_first_not_of(" \t") == std::string::npos) return "Type or paste a position";
  std::string error;
  if (!qv::positionFromFen(line, &error)) return error;
  std::istringstream fields(line);
  std::string placement, side;
  fields >> placement >> side;
  if (side.empty()) return "the side to move (w or b) is missing";
  return "";
}

}  // namespace

// The page's check of its FEN box (docs/web-page.md). The answer is
// malloc'd; the page frees it.
extern "C" EMSCRIPTEN_KEEPALIVE char* qv_fen_problem(const char* text) {
  const std::string problem = fenProblem(text ? text : "");
  char* answer = static_cast<char*>(std::malloc(problem.size() + 1));
  if (answer) std::memcpy(answer, problem.c_str(), problem.size() + 1);
  return answer;
}

int main(int argc, char** argv) {
  const qv::Args args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "bench") {
    return qv::runBenchCommand(qv::Args(args.begin() + 1, args.end()), std::cout, std::cerr);
  }
  qv::WebPlatform platform;
  // The page's "classic" switch, remembered from the last visit.
  platform.setClassic(std::find(args.begin(), args.end(), "--classic") != args.end());
  const int status = qv::runSession(platform, qv::GameOptions{.keepGame = true}, std::cerr);
  platform.showEnded();
  return status;
}
