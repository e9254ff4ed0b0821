#include "app/program_session.h"

#include <ostream>

#include "app/program.h"
#include "platform/service_error.h"

namespace qv {

int runSession(Platform& platform, const GameOptions& options, std::ostream& err,
               const std::function<void(const std::string&)>& showError) {
  try {
    return runProgram(platform, options);
  } catch (const ProgramExit&) {
    return 0;
  } catch (const ServiceError& error) {
    err << "quorvantel: " << error.what() << "\n";
    if (showError) showError(error.what());
    return 1;
  }
}

}  // namespace qv
