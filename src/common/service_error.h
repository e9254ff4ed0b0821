// How the services end the program.
#pragma once

#include <stdexcept>
#include <string>

namespace qv {

// A service failed; the program ends with the message, which names the file or
// value (for example "PIECES.EGA: File not found"), on stderr and on the page,
// with exit status 1.
class ServiceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The user ended the program from outside the game: the window was closed or
// the scripted input of the headless mode ran out. Ends the program like QUIT.
class ProgramExit {};

}  // namespace qv
