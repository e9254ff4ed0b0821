// The positions of `quorvantel bench`, each with the depth it is searched to.
#pragma once

#include <span>
#include <string_view>

namespace qv {

struct BenchPosition {
  std::string_view name;
  std::string_view fen;
  int depth;
};

std::span<const BenchPosition> benchPositions();

}  // namespace qv
