/*
 * Defines the four shader edits and reads a shader from the source tree's data/ folder, giving
 * either its built-in text or that text with one edit made. A missing file or a missing piece
 * fails the running test through EXPECT, but text is still returned.
 */
#include "support/shader_edits.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

// Each edit names its shader twice: by its resource name and by its place under data/.
const ShaderEdit ringBackgroundEdit{"rotsquares.frag", "shaders/rotsquares.frag",
                                    "fogColor = vec4(0.0, 0.0, 0.0, 1.0)", "fogColor = vec4(0.1, 0.3, 0.2, 1.0)"};
const ShaderEdit translucentRingEdit{"rotsquares.frag", "shaders/rotsquares.frag",
                                     "objectColor = vec4(0.6, 0.1, 1.0, 1.0)",
                                     "objectColor = vec4(0.6, 0.1, 1.0, 0.5)"};
const ShaderEdit tintedPlainTransitionEdit{"dummy_transition.frag", "shaders/dummy_transition.frag",
                                           "fragColor = texture(primScene, uv);",
                                           "fragColor = texture(primScene, uv) * vec4(1.0, 0.7, 0.4, 1.0);"};
const ShaderEdit opaqueFiguresEdit{"smart.frag", "shaders/smart.frag", "fragColor = objectColor;",
                                   "fragColor = vec4(objectColor.rgb, 1.0);"};

std::string builtInShaderText(const ShaderEdit& edit) {
  std::ifstream file(std::string(VORLUND_SOURCE_DIR) + "/data/" + edit.file, std::ios::binary);
  EXPECT_TRUE(file.is_open()) << edit.file;
  // A file that did not open yields an empty string after the failed expectation.
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string editedShaderText(const ShaderEdit& edit) {
  std::string text = builtInShaderText(edit);
  const std::string original = edit.original;
  // Only the first occurrence of the piece is found and replaced.
  const std::size_t at = text.find(original);
  EXPECT_NE(at, std::string::npos) << original << " in " << edit.file;
  // When the piece is absent, the built-in text comes back unchanged, so the test goes on with the
  // plain shader as well as the failure.
  return at == std::string::npos ? text : text.replace(at, original.size(), edit.edited);
}
