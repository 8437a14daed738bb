#pragma once
#include <cstdio>

namespace kitrace {

/// Runs the VIP offer's location lookup once, as the game would (with the location settings in
/// force), and prints "city=<city> country=<country> source=gps|ip|default". For support
/// staff and tests; returns the exit code (0).
int RunLocationLookup(std::FILE* out);

}  // namespace kitrace
