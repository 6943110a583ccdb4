#include "gfx/render_core.h"

#include <memory>

#include "core/demo_state.h"
#include "gfx/mesh.h"
#include "gfx/plain_path.h"
#include "gfx/shader_program.h"

namespace {
std::unique_ptr<TriangleModel> quad;
std::unique_ptr<ShaderProgram> plot;
// The plot scaled up to the window, made on first use: a run at the window's size never
// builds it.
std::unique_ptr<ShaderProgram> scaledPlot;
Vec2 scaledPlotSize{1, 1};
GLuint smoothSampler = 0;

void drawPlot(ShaderProgram& program) {
  program.bind();
  const GLint location = glGetUniformLocation(program.id, "iChannel0");
  if (location != -1) glUniform1i(location, 0);
  drawFullScreenQuad();
  program.unbind();
  finishOnPlainPath();
}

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
  scaledPlot.reset();
  if (smoothSampler != 0) glDeleteSamplers(1, &smoothSampler);
  smoothSampler = 0;
}

void plotTexture() { drawPlot(*plot); }

void plotTextureScaledUp(int width, int height) {
  if (!scaledPlot) {
    scaledPlot = buildProgram("plottexture.frag", "straight.vert");
    scaledPlot->bind();
    scaledPlot->registerUniform(&scaledPlotSize, "iResolution");
    scaledPlot->unbind();
    // The frame's textures sample their nearest texel and repeat, as copies texel for
    // texel want; scaling up wants their neighbours mixed, and no wrap into the far edge.
    glGenSamplers(1, &smoothSampler);
    glSamplerParameteri(smoothSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(smoothSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(smoothSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(smoothSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  scaledPlotSize = {static_cast<float>(width), static_cast<float>(height)};
  glViewport(0, 0, width, height);
  glBindSampler(0, smoothSampler);
  drawPlot(*scaledPlot);
  glBindSampler(0, 0);
}
