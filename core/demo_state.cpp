#include "core/demo_state.h"

#include <algorithm>
#include <iterator>

std::int32_t tickCount = 0;
float demoTime = 0;
float deltaTime = 0;
float timeSpeed = 1.0f;
std::int32_t primaryIndex = 0;
std::int32_t secondaryIndex = 0;
std::int32_t transitionIndex = 0;
std::int32_t overlayIndex = 0;
float transitionMix = 0;

bool active = true;
bool keys[256] = {};
bool keyPressed = false;
bool done = false;

Vec2 resolution{1.0f, 1.0f};

float spectrum[spectrumSize] = {};
float bassLevel = 0;
float bassIntegrated = 0;

void resetDemoState() {
  tickCount = 0;
  demoTime = 0;
  deltaTime = 0;
  timeSpeed = 1.0f;
  primaryIndex = secondaryIndex = transitionIndex = overlayIndex = 0;
  transitionMix = 0;
  active = true;
  std::fill(std::begin(keys), std::end(keys), false);
  keyPressed = false;
  done = false;
  std::fill(std::begin(spectrum), std::end(spectrum), 0.0f);
  bassLevel = 0;
  bassIntegrated = 0;
}
