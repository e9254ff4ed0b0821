/*
 * Turns a search root into the request for one engine move, counting the other side's legal moves
 * separately because the root lists only those of the side to move.
 */
#include "search/search_request.h"

#include "board/movegen.h"

namespace qv {

SearchRequest searchRequestFor(const SearchRoot& root, int maxDepth) {
  Position pos = root.position;
  const int userSide = otherSide(root.sideToMove);
  const int userMoveCount = countLegalMoves(pos, userSide);
  SearchRequest request;
  request.savedBoard = root.position.board;
  request.userSide = userSide;
  // With White to move, userSide is black: whiteMoveCount comes from root.legal, blackMoveCount
  // from the fresh count.
  request.whiteMoveCount = userSide == kWhite ? userMoveCount : root.legal.count;
  request.blackMoveCount = userSide == kBlack ? userMoveCount : root.legal.count;
  request.limits.maxDepth = maxDepth;
  request.limits.timeBudget = 0.0;
  return request;
}

SearchRequest searchRequestForSideToMove(const Position& position, int sideToMove, int maxDepth) {
  return searchRequestFor(SearchRoot(position, sideToMove), maxDepth);
}

}  // namespace qv
