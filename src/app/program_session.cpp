/*
 * Turns the ends of a run into exit statuses. Exceptions other than the two caught here pass on to
 * the caller.
 */
#include "app/program_session.h"

#include <ostream>

#include "app/program.h"
#include "common/service_error.h"

namespace qv {

int runSession(Platform& platform, const GameOptions& options, std::ostream& err) {
  try {
    return runProgram(platform, options);
  } catch (const ProgramExit&) {
    return 0;
  } catch (const ServiceError& error) {
    err << "quorvantel: " << error.what() << "\n";
    platform.showError(error.what());
    return 1;
  }
}

}  // namespace qv
