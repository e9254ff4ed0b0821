// quorvantel in a web page: the game, kept in GAME.SAV and resumed from it
// (with --classic, the page alone, without the marks over the board); with
// the page's "?bench" the engine's benchmark instead, its lines on the page.
#include <algorithm>
#include <iostream>
#include <string>

#include "app/commands.h"
#include "app/program_session.h"
#include "common/cli_support.h"
#include "platform/web_platform.h"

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
