/*
 * Flushes after each line, so none waits in the stream's buffer.
 */
#include "uci/uci_channel.h"

#include <ostream>

namespace qv::uci {

void StreamLineSink::writeLine(const std::string& line) {
  out_ << line << '\n' << std::flush;
}

}  // namespace qv::uci
