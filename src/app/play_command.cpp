#include <iostream>

#include "app/commands.h"
#include "app/play_modes.h"

namespace qv {

int runPlayCommand(const Args& args, std::istream& in, std::ostream& err) {
  const std::optional<PlayOptions> options = parsePlayOptions(args, err);
  if (!options) return 2;
  return options->headless ? runHeadless(*options, in, err) : runWindow(*options, err);
}

}  // namespace qv
