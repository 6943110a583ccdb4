// Where Scenes 2, 4 and 5 get their logo from: the group logo by default, or any
// drawing's bytes, so that a scene can be built around a small drawing of one's own.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "smart/smart_drawing.h"

using LogoLoader = std::function<void(SmartDrawing&)>;

// Loads "Data\vorlund.smart".
void loadGroupLogo(SmartDrawing& logo);

// A loader that loads these bytes (a whole .smart file).
LogoLoader logoFromBytes(std::vector<std::uint8_t> bytes);
