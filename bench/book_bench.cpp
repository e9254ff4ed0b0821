// One consultation of the built opening book, as the engine's turn makes it.
#include <benchmark/benchmark.h>

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "book/book_layout.h"
#include "book/book_move.h"
#include "platform/disk_files.h"

namespace {

class FixedRandom : public qv::RandomSource {
 public:
  void reseed() override {}
  double next() override { return 0.5; }
};

// The start position after the given white moves (e2e4: the position the
// engine meets as black after 1. e4).
qv::Position positionAfter(std::initializer_list<qv::Move> moves) {
  qv::Position pos;
  pos.board = qv::startBoard();
  qv::findKings(pos);
  for (const qv::Move& m : moves) qv::makeMove(pos, m);
  return pos;
}

const qv::Move kE2E4{5, 7, 5, 5, 0};

// bookFindFirst and bookFindNext until no hit: all ten replies to 1. e4.
void BM_BookFindAllMovesAfterE4(benchmark::State& state) {
  const auto files = qv::makeDiskFileService({QV_BOOK_DIR, {}});
  const qv::Position pos = positionAfter({kE2E4});
  qv::BookState book;
  int hits = 0;
  for (auto _ : state) {
    book.bookKey() = qv::bookKeyOf(pos.board, qv::kBlack);
    hits = 0;
    for (qv::bookFindFirst(book, *files); book.bookRecordNumber != 0;
         qv::bookFindNext(book, *files)) {
      ++hits;
    }
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hits"] = hits;
}
BENCHMARK(BM_BookFindAllMovesAfterE4)->Unit(benchmark::kMicrosecond);

// The whole consultation for black after `moves`.
void chooseBookMoveAfter(benchmark::State& state, std::initializer_list<qv::Move> moves) {
  const auto files = qv::makeDiskFileService({QV_BOOK_DIR, {}});
  qv::Position pos = positionAfter(moves);
  qv::MoveList legal;
  qv::generateBlackMoves(pos, legal);
  qv::BookState book;
  FixedRandom random;
  for (auto _ : state) {
    const qv::BookMoveChoice choice =
        qv::chooseBookMove(book, *files, random, pos.board, qv::kWhite, legal);
    benchmark::DoNotOptimize(choice);
  }
}

// The list pass, the draw and the pick pass.
void BM_ChooseBookMoveAfterE4(benchmark::State& state) {
  chooseBookMoveAfter(state, {kE2E4});
}
BENCHMARK(BM_ChooseBookMoveAfterE4)->Unit(benchmark::kMicrosecond);

// A position the book does not hold: the walk down the tree to a 0 link.
void BM_ChooseBookMoveOutOfBook(benchmark::State& state) {
  chooseBookMoveAfter(state, {kE2E4, qv::Move{1, 2, 1, 4, 0}, qv::Move{1, 7, 1, 5, 0}});
}
BENCHMARK(BM_ChooseBookMoveOutOfBook)->Unit(benchmark::kMicrosecond);

}  // namespace
