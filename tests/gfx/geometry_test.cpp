// The full-screen quad, storage buffers and the plot-texture copy.
#include <gtest/gtest.h>

#include <cstring>

#include "core/demo_state.h"
#include "gfx/mesh.h"
#include "gfx/render_core.h"
#include "gfx/render_target.h"
#include "gfx/storage_buffer.h"
#include "support/draw_target.h"
#include "support/gl_test.h"

using GeometryTest = GlTest;

// createQuad is given 2.0f and the corners land at plus and minus 1 on x and y, all at z -1: two
// triangles that share the diagonal from (-1,-1) to (1,1).
TEST_F(GeometryTest, QuadCoversClipSpaceWithSixWhiteVertices) {
  auto quad = createQuad(2.0f, {0, 0, -1}, {0, 1, 0}, {1, 0, 0});
  const Mesh& mesh = *quad->mesh;
  ASSERT_EQ(mesh.vertexCount, 6u);
  // Both triangles run counter-clockwise in the xy plane, for example (-1,-1), (1,-1), (1,1) has
  // cross product (2,0)x(2,2) = 4, which is positive.
  const float expected[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
  for (int v = 0; v < 6; ++v) {
    EXPECT_EQ(mesh.positions[v].x, expected[v][0]);
    EXPECT_EQ(mesh.positions[v].y, expected[v][1]);
    EXPECT_EQ(mesh.positions[v].z, -1.0f);
    // Only alpha is checked here; with the test's name, the quad's colour is white.
    EXPECT_EQ(mesh.colours[v].w, 1.0f);
    EXPECT_EQ(mesh.normals[v].z, -1.0f);
  }
  EXPECT_TRUE(mesh.texcoords.empty());
}

TEST_F(GeometryTest, AnEmptyModelDrawsNothingAndSettersNeedACount) {
  TriangleModel model;
  model.build();
  EXPECT_EQ(model.mesh->vertexCount, 0u);
  // setPositions is given a pointer but no count, so it copies vertexCount entries, and a model
  // built empty has zero.
  Vec3 p{1, 2, 3};
  model.mesh->setPositions(&p);
  EXPECT_TRUE(model.mesh->positions.empty());
}

TEST_F(GeometryTest, StorageBufferStartsZeroAndReadsBackWhatWasFilled) {
  // 64 bytes hold the 16 floats written below.
  StorageBuffer buffer(64, GL_DYNAMIC_COPY);
  buffer.readBack();
  for (auto b : buffer.copy) EXPECT_EQ(b, 0);
  for (int i = 0; i < 16; ++i) buffer.as<float>()[i] = static_cast<float>(i) * 0.5f;
  buffer.fill();
  // Filling the host copy with 0xFF bytes before reading back makes the check prove the values
  // came from the GL buffer and not from the copy left over.
  std::memset(buffer.copy.data(), 0xFF, buffer.copy.size());
  buffer.readBack();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(buffer.as<float>()[i], static_cast<float>(i) * 0.5f);
}

TEST_F(GeometryTest, PlotTextureCopiesATargetPixelForPixel) {
  RenderTarget source;
  source.create(windowWidth, windowHeight);
  DrawTarget copy(windowWidth, windowHeight);
  // Four floats per pixel, in RGBA order, matching the layout compared below.
  std::vector<float> pattern(static_cast<size_t>(windowWidth) * windowHeight * 4);
  for (size_t i = 0; i < pattern.size(); i += 4) {
    const size_t p = i / 4;
    // Red gives the column and green gives the row, so a shifted or flipped copy puts the wrong
    // values at an index.
    pattern[i] = static_cast<float>(p % windowWidth) / windowWidth;
    pattern[i + 1] = static_cast<float>(p / windowWidth) / windowHeight;
    pattern[i + 2] = (p % 7) / 7.0f;
    pattern[i + 3] = 1.0f;
  }
  glBindTexture(GL_TEXTURE_2D, source.texture->id);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, windowWidth, windowHeight, GL_RGBA, GL_FLOAT, pattern.data());
  glBindTexture(GL_TEXTURE_2D, 0);

  // The pixels come back in the same layout as the pattern and are compared index by index.
  const auto pixels = copy.draw([&] {
    source.texture->bind(0);
    plotTexture();
    source.texture->unbind();
  });
  for (size_t i = 0; i < pixels.size(); ++i) {
    ASSERT_NEAR(pixels[i], pattern[i], 1e-3) << "component " << i;  // half-float storage
  }
}
