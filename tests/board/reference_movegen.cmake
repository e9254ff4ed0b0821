# The literal move generator, the oracle of the fast one (no GoogleTest):
# the board tests and the generator's benchmark both link it, so it is made
# wherever either of them is built.
include_guard(GLOBAL)
add_library(qv_reference_movegen STATIC ${PROJECT_SOURCE_DIR}/tests/board/reference_movegen.cpp)
target_include_directories(qv_reference_movegen PUBLIC ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(qv_reference_movegen PUBLIC qv_board)
