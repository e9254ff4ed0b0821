// The literal evaluation driver (see reference_eval.cpp).
#pragma once

#include <cstdint>

#include "board/board.h"
#include "eval/evaluation.h"

namespace qv::reference {

std::int16_t evaluate(const Position& pos, int userSide, EvalState& state, LazyBound lazy,
                      NoMoves noMoves = {});

}  // namespace qv::reference
