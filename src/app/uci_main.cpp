// quorvantel-uci: the engine for chess GUIs that start it by its path alone.
#include <iostream>

#include "app/commands.h"

int main(int argc, char** argv) {
  return qv::runUciCommand(qv::Args(argv + 1, argv + argc), std::cin, std::cout, std::cerr);
}
