// Every sync track the demo reads, by name (case matters: "transtionMix" is spelt so in
// the code, the file and the resource).
#pragma once

#include <array>
#include <string_view>

// The main tracks: the speed of the scenes' clocks, the two scenes on screen, the
// transition between them and how far it has gone.
inline constexpr std::string_view timeSpeedTrack = "TimeSpeed";
inline constexpr std::string_view primarySceneTrack = "primaryScene";
inline constexpr std::string_view secondarySceneTrack = "secondaryScene";
inline constexpr std::string_view currentTransitionTrack = "currentTransition";
inline constexpr std::string_view transitionMixTrack = "transtionMix";

// The main tracks in the order the demo registers them (before any other) and reads them.
inline constexpr std::array<std::string_view, 5> mainTrackNames = {
    timeSpeedTrack, primarySceneTrack, secondarySceneTrack, currentTransitionTrack, transitionMixTrack,
};

inline constexpr std::array<std::string_view, 18> demoTrackNames = {
    timeSpeedTrack,       primarySceneTrack,     secondarySceneTrack, currentTransitionTrack, transitionMixTrack,
    "overlay_RobotAlpha", "overlay_BubbleAlpha", "overlay_TVAlpha",   "overlay_JawHeight",    "overlay_Text",
    "s2_scanlineWidth",   "s2_scanlineHue",      "s3_bend",           "s4_variant",           "s4_constraint",
    "s4_offset",          "s6_animPart",         "s7_currentPoint",
};
