// Edits of the built-in shaders such as a demo maker makes with --data, each of which
// breaks what one speed shortcut assumed: for tests that compare the shortcuts with the
// plain path on edited content.
#pragma once

#include <string>

struct ShaderEdit {
  const char* resource;  // the name the code loads the shader by
  const char* file;      // where it lies in a folder laid out as data/
  const char* original;  // a piece of the built-in text
  const char* edited;    // what the edit makes of it
};

// Scene1's background (the colour of a miss) no longer the clear colour.
extern const ShaderEdit ringBackgroundEdit;
// Scene1's ring translucent, so that it leaves trails.
extern const ShaderEdit translucentRingEdit;
// The plain transition tints the picture instead of copying it.
extern const ShaderEdit tintedPlainTransitionEdit;
// The figures drawn opaque whatever their alpha, so a figure at alpha 0 shows.
extern const ShaderEdit opaqueFiguresEdit;

// The built-in text of a shader (from the source's data/, which the build embeds).
std::string builtInShaderText(const ShaderEdit& edit);
// That text with the edit made; fails the running test when the piece is not found.
std::string editedShaderText(const ShaderEdit& edit);
