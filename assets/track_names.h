// Every sync track the demo reads, by name (case matters: "transtionMix" is spelt so in
// the code, the file and the resource).
#pragma once

#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 18> demoTrackNames = {
    "TimeSpeed",          "primaryScene",        "secondaryScene",  "currentTransition", "transtionMix",
    "overlay_RobotAlpha", "overlay_BubbleAlpha", "overlay_TVAlpha", "overlay_JawHeight", "overlay_Text",
    "s2_scanlineWidth",   "s2_scanlineHue",      "s3_bend",         "s4_variant",        "s4_constraint",
    "s4_offset",          "s6_animPart",         "s7_currentPoint",
};
