/*
 * Prints a message to stderr with a prefix and a newline.
 */
#include "app/Say.h"

#include <cstdio>

namespace tarvokan::app {

void Say(const std::string& line) { std::fprintf(stderr, "tarvokan: %s\n", line.c_str()); }

}  // namespace tarvokan::app
