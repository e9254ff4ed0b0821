// The evaluation exactly as its rules are written, term by term in separate
// board scans: the reference the production evaluation is compared with.
#include "search/reference_eval.h"

#include <array>

#include "board/rays.h"
#include "eval/eval_arithmetic.h"
#include "eval/piece_values.h"

namespace qv::reference {

// ---- game_phase

std::int16_t computeGamePhase(const Board& board, int userSide) {
  const bool engineBlack = userSide == kWhite;
  const int sign = engineBlack ? -1 : 1;
  const int backRank = engineBlack ? 1 : 8;
  int pieces = 0;
  int onBackRank = 0;
  for (int y = 1; y <= 8; ++y) {
    for (int x = 1; x <= 8; ++x) {
      const int p = board(x, y) * sign;
      if (p <= 0) continue;
      if (p != kPawn) ++pieces;
      if (y == backRank) ++onBackRank;
    }
  }
  std::int16_t phase = kMiddleGame;
  if (pieces > 4) phase = kMiddleGame;
  const bool mayCastle = engineBlack ? (board.stateCell(state::blackKingSideCastle) == 1 ||
                                        board.stateCell(state::blackQueenSideCastle) == 1)
                                     : (board.stateCell(state::whiteKingSideCastle) == 1 ||
                                        board.stateCell(state::whiteQueenSideCastle) == 1);
  if (onBackRank > 3 && mayCastle) phase = kOpening;
  if (pieces < 5) phase = kEndGame;
  return phase;
}

// ---- material

void countMaterial(const Board& board, int& score) {
  for (int y = 1; y <= 8; ++y) {
    for (int x = 1; x <= 8; ++x) {
      const int p = board(x, y);
      if (p > 0) score -= pieceValue[static_cast<unsigned>(p)];
      if (p < 0) score += pieceValue[static_cast<unsigned>(-p)];
    }
  }
}

// ---- king_safety

void kingShelterTerm(const Position& pos, int gamePhase, int& score) {
  if (gamePhase == kEndGame) return;
  const Board& b = pos.board;
  if (b.stateCell(state::whiteKingSideCastle) == 2 ||
      b.stateCell(state::whiteQueenSideCastle) == 2) {
    score -= 10;
    const int kx = pos.whiteKingX;
    const int ky = pos.whiteKingY;
    if (ky > 2) {
      if (b(kx, ky - 1) == 0) score += 10;
      if (kx > 1 && b(kx - 1, ky - 1) == 0) score += 10;
      if (kx < 8 && b(kx + 1, ky - 1) == 0) score += 10;
    }
  }
  if (b.stateCell(state::blackKingSideCastle) == 2 ||
      b.stateCell(state::blackQueenSideCastle) == 2) {
    score += 10;
    const int kx = pos.blackKingX;
    const int ky = pos.blackKingY;
    if (ky < 7) {
      if (b(kx, ky + 1) == 0) score -= 10;
      if (kx > 1 && b(kx - 1, ky + 1) == 0) score -= 10;
      if (kx < 8 && b(kx + 1, ky + 1) == 0) score -= 10;
    }
  }
  if (b.stateCell(state::whiteKingSideCastle) == 0 &&
      b.stateCell(state::whiteQueenSideCastle) == 0) {
    score += 15;
  }
  if (b.stateCell(state::blackKingSideCastle) == 0 &&
      b.stateCell(state::blackQueenSideCastle) == 0) {
    score -= 15;
  }
}

void kingCentralisationTerm(const Position& pos, int gamePhase, int& score) {
  if (gamePhase != kEndGame) return;
  score = addHalvesRoundedToEven(score, centreValue(pos.blackKingX) + centreValue(pos.blackKingY));
  score =
      addHalvesRoundedToEven(score, -(centreValue(pos.whiteKingX) + centreValue(pos.whiteKingY)));
}

void queenTropismTerm(const Position& pos, int gamePhase, int x, int y, int code, int& score) {
  if (gamePhase == kOpening) return;
  if (code == -kQueen) {
    score += 14 - absolute(pos.whiteKingX - x) - absolute(pos.whiteKingY - y);
  } else if (code == kQueen) {
    score -= 14 - absolute(pos.blackKingX - x) - absolute(pos.blackKingY - y);
  }
}

// ---- piece_placement

namespace {

inline bool onBoard(int x, int y) {
  return x >= 1 && x <= 8 && y >= 1 && y <= 8;
}

}  // namespace

int bishopMobility(const Board& board, int gamePhase, int x, int y, int enemyKingX,
                   int enemyKingY) {
  const RayTables& rays = rayTables();
  int t = 0;
  for (int d = 1; d <= 4; ++d) {
    for (int s = 1; s <= 8; ++s) {
      const int tx = x + rays.dirX[kBishop][d][s];
      const int ty = y + rays.dirY[kBishop][d][s];
      if (!onBoard(tx, ty)) break;
      const int c = board(tx, ty);
      if (c == 0) ++t;
      if (gamePhase > kOpening && inKingZone(tx, ty, enemyKingX, enemyKingY)) t += 2;
      if (c != 0) break;
    }
  }
  return t;
}

int rookMobility(const Board& board, int x, int y, int code, int enemyKingX, int enemyKingY) {
  const RayTables& rays = rayTables();
  int t = 0;
  for (int d = 1; d <= 4; ++d) {
    for (int s = 1; s <= 8; ++s) {
      const int tx = x + rays.dirX[kRook][d][s];
      const int ty = y + rays.dirY[kRook][d][s];
      if (!onBoard(tx, ty)) break;
      const int c = board(tx, ty);
      if (c == 0) ++t;
      if ((code > 0 && c < 0) || (code < 0 && c > 0)) ++t;
      if (inKingZone(tx, ty, enemyKingX, enemyKingY)) t += 2;
      if (c == code) t += 3;
      if (c != 0) break;
    }
  }
  return t;
}

void minorPieceTerm(const Position& pos, int gamePhase, int& score) {
  const Board& b = pos.board;
  for (int y = 1; y <= 8; ++y) {
    for (int x = 1; x <= 8; ++x) {
      const int p = b(x, y);
      if (gamePhase == kOpening) {
        if ((p == -kKnight || p == -kBishop) && y == 1) score -= 4;
        if ((p == kKnight || p == kBishop) && y == 8) score += 4;
      }
      if (p == -kBishop) {
        score += bishopMobility(b, gamePhase, x, y, pos.whiteKingX, pos.whiteKingY);
      } else if (p == kBishop) {
        score -= bishopMobility(b, gamePhase, x, y, pos.blackKingX, pos.blackKingY);
      } else if (p == -kKnight) {
        int t = centreValue(x) + centreValue(y);
        if (gamePhase == kEndGame && absolute(pos.whiteKingX - x) < 3 &&
            absolute(pos.whiteKingY - y) < 3) {
          t += 5;
        }
        if (gamePhase == kMiddleGame && y == 1) t -= 2;
        score += t;
      } else if (p == kKnight) {
        int t = centreValue(x) + centreValue(y);
        if (gamePhase == kEndGame && absolute(pos.blackKingX - x) < 3 &&
            absolute(pos.blackKingY - y) < 3) {
          t += 5;
        }
        if (gamePhase == kMiddleGame && y == 8) t -= 2;
        score -= t;
      }
    }
  }
}

void rookTerm(const Position& pos, int gamePhase, int& score) {
  if (gamePhase == kOpening) return;
  const Board& b = pos.board;
  for (int y = 1; y <= 8; ++y) {
    for (int x = 1; x <= 8; ++x) {
      const int p = b(x, y);
      if (p == -kRook) {
        int t = rookMobility(b, x, y, p, pos.whiteKingX, pos.whiteKingY);
        if (y == 7) t += 6;
        score += t;
      } else if (p == kRook) {
        int t = rookMobility(b, x, y, p, pos.blackKingX, pos.blackKingY);
        if (y == 2) t += 6;
        score -= t;
      }
    }
  }
}

// ---- pawn_structure

namespace {

bool isBlackPassed(const Board& b, int x, int y) {
  for (int d = y; d <= 7; ++d) {
    if (b(x - 1, d + 1) == kPawn || b(x, d) == kPawn || b(x + 1, d + 1) == kPawn) return false;
  }
  return true;
}

bool isWhitePassed(const Board& b, int x, int y) {
  for (int d = y; d >= 2; --d) {
    if (b(x - 1, d - 1) == -kPawn || b(x, d) == -kPawn || b(x + 1, d - 1) == -kPawn) return false;
  }
  return true;
}

}  // namespace

void pawnStructureTerm(const Position& pos, int gamePhase, int& score, int& tropismScore) {
  const Board& b = pos.board;
  if (gamePhase == kEndGame) {
    for (int y = 2; y <= 7; ++y) {
      for (int x = 1; x <= 8; ++x) {
        if (b(x, y) == -kPawn) score += y;
        if (b(x, y) == kPawn) score += y - 9;
      }
    }
  }
  std::array<int, 10> blackPawnsOnFile{};
  std::array<int, 10> whitePawnsOnFile{};
  const bool blackMayCastleShort = b.stateCell(state::blackKingSideCastle) == 1;
  const bool whiteMayCastleShort = b.stateCell(state::whiteKingSideCastle) == 1;
  for (int y = 1; y <= 8; ++y) {
    for (int x = 1; x <= 8; ++x) {
      const int p = b(x, y);
      if (p == -kPawn) ++blackPawnsOnFile[static_cast<unsigned>(x)];
      if (p == kPawn) ++whitePawnsOnFile[static_cast<unsigned>(x)];
      if (p == kQueen || p == -kQueen) queenTropismTerm(pos, gamePhase, x, y, p, tropismScore);
      if (gamePhase > kOpening) {
        if (p == -kPawn && y > 3 && isBlackPassed(b, x, y)) score += 4 * y;
        if (p == kPawn && y < 6 && isWhitePassed(b, x, y)) score -= 4 * (9 - y);
      }
      if (gamePhase != kEndGame && x > 5) {
        if (blackMayCastleShort && p == -kPawn && y > 3) score -= 6;
        if (whiteMayCastleShort && p == kPawn && y < 6) score += 6;
      }
      if (gamePhase == kOpening && x == 4) {
        if (y == 2) {
          if (b(4, 2) == -kPawn) score -= 4;
          if (b(5, 2) == -kPawn) score -= 4;
        }
        if (y == 7) {
          if (b(4, 7) == kPawn) score += 4;
          if (b(5, 7) == kPawn) score += 4;
        }
      }
      if (gamePhase != kEndGame) {
        if (p == -kPawn && y > 5) {
          score -= 4;
          if (x > 1 && x < 8 && (b(x - 1, y - 1) == -kPawn || b(x + 1, y - 1) == -kPawn)) {
            score += 9;
          }
        }
        if (p == kPawn && y < 4) {
          score += 4;
          if (x > 1 && x < 8 && (b(x - 1, y + 1) == kPawn || b(x + 1, y + 1) == kPawn)) {
            score -= 9;
          }
        }
      }
    }
  }
  for (int x = 1; x <= 8; ++x) {
    const int blackCount = blackPawnsOnFile[static_cast<unsigned>(x)];
    const int whiteCount = whitePawnsOnFile[static_cast<unsigned>(x)];
    if (blackCount > 1) score -= blackCount + 15;
    if (whiteCount > 1) score += whiteCount + 15;
    if (gamePhase != kEndGame && x > 5) {
      if (blackCount == 0 && blackMayCastleShort) score -= 6;
      if (whiteCount == 0 && whiteMayCastleShort) score += 6;
    }
  }
  if (gamePhase == kEndGame) return;
  for (int x = 2; x <= 7; ++x) {
    const unsigned f = static_cast<unsigned>(x);
    if (blackPawnsOnFile[f] > 0 && blackPawnsOnFile[f - 1] == 0 && blackPawnsOnFile[f + 1] == 0) {
      score -= 10;
    }
    if (whitePawnsOnFile[f] > 0 && whitePawnsOnFile[f - 1] == 0 && whitePawnsOnFile[f + 1] == 0) {
      score += 10;
    }
  }
  if (blackPawnsOnFile[1] > 0 && blackPawnsOnFile[2] == 0) score -= 10;
  if (blackPawnsOnFile[8] > 0 && blackPawnsOnFile[7] == 0) score -= 10;
  if (whitePawnsOnFile[1] > 0 && whitePawnsOnFile[2] == 0) score += 10;
  if (whitePawnsOnFile[8] > 0 && whitePawnsOnFile[7] == 0) score += 10;
}

// ---- evaluation

std::int16_t engineViewScore(int blackScore, int userSide) {
  constexpr int kLimit = 32767;
  int s = blackScore > kLimit ? kLimit : (blackScore < -kLimit ? -kLimit : blackScore);
  if (userSide == kBlack) s = -s;
  return static_cast<std::int16_t>(s);
}

std::int16_t evaluate(const Position& pos, int userSide, EvalState& state, LazyBound lazy) {
  ++state.nodeCount;
  int score = 0;
  if (state.whiteNoMoves > 0 || state.blackNoMoves > 0) {
    if (state.whiteNoMoves == kCheckmated) score = kMateScore;
    if (state.blackNoMoves == kCheckmated) score = -kMateScore;
    state.whiteNoMoves = 0;
    state.blackNoMoves = 0;
    return engineViewScore(score, userSide);
  }
  countMaterial(pos.board, score);
  const int material = userSide == kBlack ? -score : score;
  if (lazy.rootMoveIndex > 1 && material < lazy.rootBestScore - 100) {
    return engineViewScore(score, userSide);
  }
  const int phase = state.gamePhase;
  kingShelterTerm(pos, phase, score);
  minorPieceTerm(pos, phase, score);
  pawnStructureTerm(pos, phase, score, score);
  rookTerm(pos, phase, score);
  kingCentralisationTerm(pos, phase, score);
  return engineViewScore(score, userSide);
}

EvalTerms evaluateTerms(const Position& pos, int gamePhase) {
  EvalTerms t;
  int score = 0;
  const auto add = [&score](int& term, auto&& addTerm) {
    const int before = score;
    addTerm();
    term = score - before;
  };
  add(t.material, [&] { countMaterial(pos.board, score); });
  add(t.kingShelter, [&] { kingShelterTerm(pos, gamePhase, score); });
  add(t.minorPiece, [&] { minorPieceTerm(pos, gamePhase, score); });
  int tropism = 0;
  add(t.pawnStructure, [&] { pawnStructureTerm(pos, gamePhase, score, tropism); });
  t.queenTropism = tropism;
  score += tropism;
  add(t.rook, [&] { rookTerm(pos, gamePhase, score); });
  add(t.kingCentralisation, [&] { kingCentralisationTerm(pos, gamePhase, score); });
  t.blackScore = score;
  return t;
}

}  // namespace qv::reference
