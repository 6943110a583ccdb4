// Measurements of an encoded piece: length in rows, levels, the loop seam and the bass level
// the demo's spectrum analysis will see in each section.
#pragma once

#include <string>

namespace music {

// Decodes the file and prints the report; returns 0 when every hard requirement holds
// (length, rate, channels, peak at most -1 dBFS but not silent, a loop seam that jumps no
// further than the music around it), 1 otherwise.
int checkMusic(const std::string& path);

}  // namespace music
