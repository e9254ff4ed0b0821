#include <iostream>

#include "app/commands.h"
#include "app/play_modes.h"
#include "platform/exit_signals.h"
#include "platform/interruptible_input.h"

namespace qv {

int runPlayCommand(const Args& args, std::ostream& err) {
  const std::optional<PlayOptions> options = parsePlayOptions(args, err);
  if (!options) return 2;
  // SIGTERM, SIGINT and SIGHUP end the game the way closing the window does,
  // so that the page files are written and the window goes away in any state.
  const ExitSignals signals;
  if (!options->headless) return runWindow(*options, err, &signals);
  InterruptibleInput input(signals);
  std::istream keys(&input);
  return runHeadless(*options, keys, err, nullptr, &signals);
}

}  // namespace qv
