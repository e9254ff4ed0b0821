// Where the protocol's lines go, and what a running search asks of the
// session that started it.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/random_source.h"

namespace qv::uci {

// One line to the GUI at a time; every line is complete and flushed when
// writeLine returns. Callers keep two threads from writing at once.
class LineSink {
 public:
  virtual ~LineSink() = default;
  virtual void writeLine(const std::string& line) = 0;
};

class StreamLineSink : public LineSink {
 public:
  explicit StreamLineSink(std::ostream& out) : out_(out) {}
  void writeLine(const std::string& line) override;

 private:
  std::ostream& out_;
};

// A search's view of its session (called on the search's thread).
class SearchChannel {
 public:
  virtual ~SearchChannel() = default;
  virtual void send(const std::string& line) = 0;
  // True once stop (or quit) has arrived for this search.
  virtual bool stopRequested() = 0;
  // Returns when stop (or quit) has arrived.
  virtual void waitForStop() = 0;
  // For go ponder: the monotonic seconds at which ponderhit arrived, or
  // nothing while the engine still ponders.
  virtual std::optional<double> ponderhitTime() = 0;
  // For go ponder: returns when ponderhit, stop or quit has arrived.
  virtual void waitForPonderEnd() = 0;
};

// What the protocol reaches the machine through.
struct UciServices {
  Clock& clock;          // monotonic seconds for the search and its figures
  RandomSource& random;  // the book's pick
  // The files of the book folder (BookPath); the empty folder means the usual
  // data folders.
  std::function<std::unique_ptr<FileService>(const std::string& bookFolder)> bookFiles;
};

}  // namespace qv::uci
