// Colour from hue, saturation and value (the hexcone model), for colours that cycle
// through the hues.
#pragma once

#include "core/vector_types.h"

// Hue in degrees (taken modulo 360), saturation and value 0..1; alpha 1. With no
// saturation the result is a grey of alpha 0.
Vec4 hsvToRgb(float h, float s, float v);
