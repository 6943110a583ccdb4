/*
 * Two ways to fill a SmartDrawing: from a file, or from captured bytes.
 */
#include "scenes/logo_source.h"

#include <utility>

void loadGroupLogo(SmartDrawing& logo) { logo.load("Data\\vorlund.smart"); }

LogoLoader logoFromBytes(std::vector<std::uint8_t> bytes) {
  return [bytes = std::move(bytes)](SmartDrawing& logo) { logo.loadFromBytes(bytes, "logo"); };
}
