#include "gfx/render_core.h"

#include <memory>

#include "core/demo_state.h"
#include "gfx/mesh.h"
#include "gfx/plain_path.h"
#include "gfx/shader_program.h"

namespace {
std::unique_ptr<TriangleModel> quad;
std::unique_ptr<ShaderProgram> plot;
}  // namespace

TriangleModel* fullScreenQuad() { return quad.get(); }
ShaderProgram* plotProgram() { return plot.get(); }

void initRenderCore() {
  quad = createQuad(2.0f, {0, 0, -1}, {0, 1, 0}, {1, 0, 0});
  plot = buildProgram("plottexture.frag", "straight.vert");
  plot->bind();
  plot->registerUniform(&demo.resolution, "iResolution");
  plot->unbind();
  demo.audio = AudioLevels{};
}

void shutdownRenderCore() {
  quad.reset();
  plot.reset();
}

void plotTexture() {
  plot->bind();
  const GLint location = glGetUniformLocation(plot->id, "iChannel0");
  if (location != -1) glUniform1i(location, 0);
  drawFullScreenQuad();
  plot->unbind();
  finishOnPlainPath();
}
