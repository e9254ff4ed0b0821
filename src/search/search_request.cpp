/*
 * Makes a search request from a bare position. It works on a copy, generating both colours' moves
 * there, and passes on only the two counts and the board, so the caller's position stays
 * unchanged.
 */
#include "search/search_request.h"

#include "board/attacks.h"
#include "board/movegen.h"

namespace qv {

SearchRequest searchRequestForSideToMove(const Position& position, int sideToMove, int maxDepth) {
  Position pos = position;
  MoveList whiteMoves;
  MoveList blackMoves;
  findKings(pos);
  generateBlackMoves(pos, blackMoves);
  generateWhiteMoves(pos, whiteMoves);
  SearchRequest request;
  request.savedBoard = pos.board;
  request.userSide = otherSide(sideToMove);
  request.whiteMoveCount = whiteMoves.count;
  request.blackMoveCount = blackMoves.count;
  request.limits.maxDepth = maxDepth;
  request.limits.timeBudget = 0.0;
  return request;
}

}  // namespace qv
