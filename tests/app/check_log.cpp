// Checks a CHESS.LOG left on disk: a header and whole entries only, and
// moves that replay from the start position, each legal in its position
// and logged for the side to move. An empty file passes (the program was
// stopped before its header was written).
//
//   qv_check_log FILE
//
// Prints what the file holds; exit status 1 when it does not hold up.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "board/board.h"
#include "support/log_replay.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CHESS.LOG\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  const qv::test::LogContents log = qv::test::readLog(text);
  if (!log.problem.empty()) {
    std::printf("%s: %s\n", argv[1], log.problem.c_str());
    return 1;
  }
  if (!log.header) {
    std::printf("%s: empty\n", argv[1]);
    return 0;
  }
  const qv::test::LogReplay replay = qv::test::replayLog(log.entries, qv::startBoard(), qv::kWhite);
  if (!replay.problem.empty()) {
    std::printf("%s: %s\n", argv[1], replay.problem.c_str());
    return 1;
  }
  std::printf("%s: a header, %zu move entries (%d moves, all legal), %d progress lines\n", argv[1],
              log.entries.size(), replay.moves, log.progressLines);
  return 0;
}
