// quorvantel-book: builds, lists and checks the opening book files.
#include <iostream>

#include "tools/book/book_tool.h"

int main(int argc, char** argv) {
  return qv::runBookTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
