// The embedded tracks as text: one key a line, "name row value type", tracks in name order.
#pragma once

#include <string>

std::string listEmbeddedTracks();
