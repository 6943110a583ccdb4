/*
 * Lays particles, falling drops and stars on the logo's points into GPU buffers, steps them each
 * frame with compute passes, and draws the particles as points with the logo over them. update()
 * runs the drop program twice, once over the drops and once over the stars. Then it steps the
 * particles either with the general pass alone or with the near-cell pass, after which the general
 * pass runs again for as many groups as leftParticles' header holds. The star grid and, once the
 * stars are settled, the nearest-star cells are rebuilt from the stars' screen places after every
 * logo reload and every change of window shape.
 */
#include "scenes/scene2.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/crt_random.h"
#include "core/demo_state.h"
#include "engine/track_registry.h"
#include "gfx/plain_path.h"
#include "scenes/hsv_to_rgb.h"

namespace {

// Groups of 64 records each, rounded up: 100 records give 2 groups, 64 give 1, and 0 give 0.
GLuint groupsFor(std::int32_t records) { return static_cast<GLuint>((records + 63) / 64); }

// A buffer holding these records as they are (at least one record: a buffer of no bytes
// cannot be bound).
template <typename Record>
std::unique_ptr<StorageBuffer> bufferOf(const std::vector<Record>& records) {
  auto buffer = std::make_unique<StorageBuffer>(
      static_cast<std::int32_t>(std::max<size_t>(records.size(), 1) * sizeof(Record)), GL_STATIC_DRAW);
  // Only the records' own bytes are copied, so with no records nothing goes into the one-record
  // buffer.
  std::memcpy(buffer->copy.data(), records.data(), records.size() * sizeof(Record));
  buffer->fill();
  return buffer;
}

}  // namespace

// One particle for every 15 square pixels, truncated, with the quotient taken in double: 1920 x
// 1080 gives 2073600 / 15 = 138240.
std::int32_t Scene2::particleCountFor(float width, float height) {
  const float area = width * height;
  return static_cast<std::int32_t>(static_cast<double>(area) / 15.0);
}

// x runs from 0 up to the aspect and wraps, while y falls from 1 toward 0 each second; floor keeps
// both in range for negative time too. At t 2.25 and aspect 16/9, x = 2.25 - 1.7778 = 0.4722 and y
// = 0.75.
Vec2 Scene2::scanlineAt(float sceneTime, float aspect) {
  const double t = sceneTime;
  const double a = aspect;
  return {static_cast<float>(t - std::floor(t / a) * a), static_cast<float>(1.0 - (t - std::floor(t)))};
}

// The order counts: the logo loads before its settings, the buffer textures exist before
// takeStars, and the drops take their crtRand numbers before particleRandomState_ is recorded.
Scene2::Scene2(const LogoLoader& loadLogo) {
  sceneTime = 0;
  scanline = {0, 0};
  scanlineWidthTrack_ = registerTrack("s2_scanlineWidth");
  scanlineHueTrack_ = registerTrack("s2_scanlineHue");
  scanlineColor = {1.0f, 0.5f, 1.0f, 1.0f};
  dropColor = {1.0f, 1.0f, 1.0f, 1.0f};
  scanlineWidth = 0.6f;

  loadLogo(logo);
  logo.size = {2.0f, 2.0f};
  logo.randomSize = 0.002f;
  // logo.color is also registered below as the particles' starColor, so this colour reaches both
  // of those passes as well.
  logo.color = {1.0f, 0.0f, 0.0f, 0.1f};
  logo.lineWidth = 0.1f;
  logo.currentPart = 0;

  // Uniforms are given by address and never registered again while sceneTime, the scanline and the
  // grids change. Each pass therefore reads the fields as they stand, and reassigning starGrid or
  // nearestCells in place keeps those addresses.
  logoProgram = buildProgram("smart.frag", "smart.vert");
  logoProgram->bind();
  logoProgram->registerUniform(&logo.size, "size");
  logoProgram->registerUniform(&logo.color, "objectColor");
  logoProgram->registerUniform(&demo.resolution, "iResolution");
  logoProgram->unbind();

  // Its randomSize keeps the shader's 0: the stars stay exactly on the logo's points.
  dropProgram = buildComputeProgram("punktritastarfield.glsl");
  dropProgram->bind();
  dropProgram->registerUniform(&sceneTime, "iGlobalTime");
  dropProgram->registerUniform(&demo.audio.bassIntegrated, "bassIntegrated");
  dropProgram->registerUniform(&demo.resolution, "iResolution");
  // update() sets both before each dispatch: dropstar01 is 0 for the pass over dropCount drops and
  // 1 for the pass over starCount stars, and randomize is 1 in a frame where the logo updated.
  dropProgram->registerUniform(&dropstar01, "dropstar01");
  dropProgram->registerUniform(&randomize, "randomize");
  dropProgram->registerUniform(&dropCount, "dropCount");
  dropProgram->registerUniform(&starCount, "starCount");
  dropProgram->unbind();

  {
    // The particles' fragment stage is the built-in default source; only the vertex stage comes
    // from a file.
    ShaderStage fragment;
    fragment.setSource(GL_FRAGMENT_SHADER, defaultFragmentSource);
    particleDrawProgram = buildProgram(fragment, ShaderStage(GL_VERTEX_SHADER, "particleSize.vert"));
  }
  particleDrawProgram->bind();
  particleDrawProgram->registerUniform(&demo.resolution, "iResolution");
  particleDrawProgram->unbind();

  particleProgram = buildComputeProgram("particleSize.glsl");
  particleProgram->bind();
  particleProgram->registerUniform(&sceneTime, "iGlobalTime");
  particleProgram->registerUniform(&demo.resolution, "iResolution");
  particleProgram->registerUniform(&dropColor, "dropColor");
  particleProgram->registerUniform(&scanlineColor, "scanlineColor");
  particleProgram->registerUniform(&logo.color, "starColor");
  particleProgram->registerUniform(&scanline, "scanline");
  particleProgram->registerUniform(&scanlineWidth, "scanlineWidth");
  particleProgram->registerUniform(&dropCount, "dropCount");
  particleProgram->registerUniform(&starCount, "starCount");
  particleProgram->registerUniform(&particleCount, "particleCount");
  particleProgram->registerUniform(&starGrid.origin, "gridOrigin");
  particleProgram->registerUniform(&starGrid.cellSize, "cellSize");
  particleProgram->registerUniform(&starGrid.dimensions, "gridCells");
  particleProgram->registerUniform(&fromList, "fromList");
  particleProgram->unbind();

  nearParticleProgram = buildComputeProgram("particleSizeNearCells.glsl");
  nearParticleProgram->bind();
  nearParticleProgram->registerUniform(&sceneTime, "iGlobalTime");
  nearParticleProgram->registerUniform(&demo.resolution, "iResolution");
  nearParticleProgram->registerUniform(&dropColor, "dropColor");
  nearParticleProgram->registerUniform(&scanlineColor, "scanlineColor");
  nearParticleProgram->registerUniform(&logo.color, "starColor");
  nearParticleProgram->registerUniform(&scanline, "scanline");
  nearParticleProgram->registerUniform(&scanlineWidth, "scanlineWidth");
  nearParticleProgram->registerUniform(&particleCount, "particleCount");
  // Only the geometry of the near cells and drop cells goes in as uniforms; their contents are
  // buffer textures bound in stepParticlesOverNearCells.
  nearParticleProgram->registerUniform(&nearestCells.origin, "nearOrigin");
  nearParticleProgram->registerUniform(&nearestCells.cellSize, "nearCellSize");
  nearParticleProgram->registerUniform(&nearestCells.dimensions, "nearDimensions");
  nearParticleProgram->registerUniform(&dropCellsOrigin, "dropCellsOrigin");
  nearParticleProgram->registerUniform(&dropCellSize, "dropCellSize");
  nearParticleProgram->registerUniform(&dropCellsDimensions, "dropCellsDimensions");
  nearParticleProgram->unbind();

  dropCellProgram = buildComputeProgram("nearestDropCells.glsl");
  dropCellProgram->bind();
  dropCellProgram->registerUniform(&dropCellsOrigin, "dropCellsOrigin");
  dropCellProgram->registerUniform(&dropCellSize, "dropCellSize");
  dropCellProgram->registerUniform(&dropCellsDimensions, "dropCellsDimensions");
  dropCellProgram->unbind();

  // The driver's largest buffer texture, which stepsOverNearCells checks every texel count
  // against.
  maxBufferTexels_ = BufferTexture::maxTexels();
  // Each format matches its record: a particle's 32 bytes are two RGBA32F texels, a position one
  // RG32F texel, a cell's first and count one RG32UI texel, and a candidate or a drop one RGBA32F
  // texel.
  particleTexels = std::make_unique<BufferTexture>(GL_RGBA32F);
  positionTexels = std::make_unique<BufferTexture>(GL_RG32F);
  nearCellTexels = std::make_unique<BufferTexture>(GL_RG32UI);
  nearCandidateTexels = std::make_unique<BufferTexture>(GL_RGBA32F);
  dropTexels = std::make_unique<BufferTexture>(GL_RGBA32F);
  dropCellTexels = std::make_unique<BufferTexture>(GL_RG32UI);
  // The stars are placed now and again on every reload of the logo.
  takeStars();
  logo.onReload = [this] { takeStars(); };

  // The near-cell pass is taken only with exactly 50 drops; each Drop takes 16 bytes.
  dropCount = 50;
  drops = std::make_unique<StorageBuffer>(dropCount * 16, GL_DYNAMIC_COPY);
  for (std::int32_t i = 0; i < dropCount; ++i) {
    // dropTime lies between 0 and 2.997 in steps of 0.003: crtRand() % 1000 = 500 gives 1.5.
    const auto dropTime = static_cast<float>((crtRand() % 1000) / 1000.0 * 3.0);
    drops->as<Drop>()[i] = {0.0f, dropTime, {-0.5f, -0.5f}};
  }
  drops->fill();

  // The CRT generator's state after the drops, so fitToWindow can draw the particles from the same
  // numbers again.
  particleRandomState_ = crtState();
  layOutParticles();

  randomize = 0;
}

void Scene2::fitToWindow() {
  // As the scene was built, at the new shape: the particle count and the particles (drawn
  // from the numbers they were drawn from at start-up, so that they lie as they would in a
  // demo started at this size, their motion started afresh), and the stars in screen units.
  // The drops keep falling; each starts again within the new width once it has fallen.
  placeStars();
  // It is named so that it lives through layOutParticles; an unnamed temporary would end before
  // that call.
  const CrtRandomReplay replay(particleRandomState_);
  layOutParticles();
}

void Scene2::layOutParticles() {
  // Reads demo.resolution, which must already hold the new size.
  particleCount = particleCountFor(demo.resolution.x, demo.resolution.y);
  const double width = demo.resolution.x;
  const double height = demo.resolution.y;
  // Every position is drawn before any lifetime, x before y; changing that order moves every
  // particle.
  particlePositions = std::make_unique<StorageBuffer>(particleCount * 8, GL_DYNAMIC_COPY);
  for (std::int32_t i = 0; i < particleCount; ++i) {
    // x spans [-w/h, w/h) and y spans [-1, 1) in 2000 steps: crtRand() % 2000 = 1500 gives y = 0.5
    // and x = 0.5 w/h.
    const auto x = static_cast<float>(((crtRand() % 2000) / 2000.0 - 0.5) * 2.0 * width / height);
    const auto y = static_cast<float>(((crtRand() % 2000) / 2000.0 - 0.5) * 2.0);
    particlePositions->as<Vec2>()[i] = {x, y};
  }
  particlePositions->fill();

  particles = std::make_unique<StorageBuffer>(particleCount * 32, GL_DYNAMIC_COPY);
  for (std::int32_t i = 0; i < particleCount; ++i) {
    // Lifetimes run from 0 to 5.445 in steps of 0.055, and the colour starts as opaque black.
    const auto lifetime = static_cast<float>((crtRand() % 100) * 5.5 / 100.0);
    particles->as<Particle>()[i] = {{0, 0, 0, 1}, {0, 0}, lifetime, 0.0f};
  }
  particles->fill();

  // A 16-byte header (the indirect dispatch's three group counts and one more word) comes first,
  // then 4 bytes per particle, with room for at least one.
  leftParticles = std::make_unique<StorageBuffer>(16 + std::max(particleCount, 1) * 4, GL_DYNAMIC_COPY);
}

void Scene2::takeStars() {
  logoPoints_ = logo.originalsAndOffsets();
  placeStars();
}

void Scene2::placeStars() {
  // The logo's points in screen units, exactly where logoProgram draws them.
  std::vector<Vec2> v = logoPoints_;
  const auto n = static_cast<std::int32_t>(v.size() / 2);
  const float aspect = demo.resolution.x / demo.resolution.y;
  for (std::int32_t i = 0; i < n; ++i) {
    // (0, 0) becomes (aspect / 2, 0.5), the middle of a screen 0..aspect wide by 0..1 high.
    v[i].x += aspect * 0.5f;
    v[i].y += 0.5f;
  }
  starCount = n;
  stars = std::make_unique<StorageBuffer>(n * 16, GL_DYNAMIC_COPY);
  std::vector<Vec2> starPlaces;
  // The stars count as settled only when every offset is exactly zero, which holds too when there
  // are no stars; only then are the near cells built here.
  starsSettled_ = true;
  for (std::int32_t i = 0; i < n; ++i) {
    stars->as<Star>()[i] = {v[i], v[n + i]};
    // A star lies at its point plus its offset, and both grids are built from those places.
    starPlaces.push_back({v[i].x + v[n + i].x, v[i].y + v[n + i].y});
    starsSettled_ = starsSettled_ && v[n + i].x == 0 && v[n + i].y == 0;
  }
  stars->fill();
  gridStars(starPlaces);
  if (starsSettled_) buildNearCells(starPlaces);
}

// The star grid and its two buffers, bound at 4 and 5 for the general particle pass.
void Scene2::gridStars(const std::vector<Vec2>& starPlaces) {
  starGrid = buildStarGrid(starPlaces, starCellSize);
  starCells = bufferOf(starGrid.cells);
  starOrder = bufferOf(starGrid.order);
}

void Scene2::buildNearCells(const std::vector<Vec2>& starPlaces) {
  // Over the screen (0..aspect by 0..1), the stars, and a margin that the particles seldom
  // drift beyond.
  Vec2 low{0, 0};
  // The bounds start as the screen and grow to take in every star before the margin is added.
  Vec2 high{demo.resolution.x / demo.resolution.y, 1};
  for (const Vec2& s : starPlaces) {
    low = {std::min(low.x, s.x), std::min(low.y, s.y)};
    high = {std::max(high.x, s.x), std::max(high.y, s.y)};
  }
  low = {low.x - nearCellsMargin, low.y - nearCellsMargin};
  high = {high.x + nearCellsMargin, high.y + nearCellsMargin};
  nearestCells = buildNearestStarCells(starPlaces, low, high, nearCellSize);
  nearCells = bufferOf(nearestCells.cells);
  nearCandidates = bufferOf(nearestCells.candidates);
  // The drop cells cover the near cells (and a cell more, for rounding).
  dropCellsOrigin = nearestCells.origin;
  const double across = static_cast<double>(nearestCells.dimensions.x) * nearestCells.cellSize;
  const double up = static_cast<double>(nearestCells.dimensions.y) * nearestCells.cellSize;
  // There is one drop cell more each way than the near cells span: near cells 2.0 across with a
  // drop cell of 0.25 give ceil(8) + 1 = 9 columns.
  dropCellsDimensions = {static_cast<int>(std::ceil(across / dropCellSize)) + 1,
                         static_cast<int>(std::ceil(up / dropCellSize)) + 1};
  // Each drop cell takes 8 bytes, fetched as one RG32UI texel.
  dropCells = std::make_unique<StorageBuffer>(dropCellsDimensions.x * dropCellsDimensions.y * 8, GL_DYNAMIC_COPY);
}

// The drops are bound twice, as storage binding 0 and as uniform block 0, for passes that read
// them either way.
void Scene2::bindBuffers() {
  glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 0, drops->id);
  glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 1, stars->id);
  glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 2, particles->id);
  glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 3, particlePositions->id);
  glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 4, starCells->id);
  glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 5, starOrder->id);
  glBindBufferBase(GL_UNIFORM_BUFFER, 0, drops->id);
  glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 8, leftParticles->id);
}

// With no records the dispatch is skipped, but the barrier is still issued after earlier writes.
void Scene2::runPass(ShaderProgram& program, std::int32_t records, GLbitfield barriers) {
  program.bind();
  if (records > 0) glDispatchCompute(groupsFor(records), 1, 1);
  glMemoryBarrier(barriers);
  program.unbind();
}

void Scene2::update() {
  sceneTime += demo.clock.timeSpeed * demo.clock.deltaTime;
  scanlineWidth = trackValueNow(scanlineWidthTrack_);
  // The hue follows the integrated bass at 10 degrees per unit, plus the track's value.
  const float hue = demo.audio.bassIntegrated * 10.0f + trackValueNow(scanlineHueTrack_);
  scanlineColor = hsvToRgb(hue, 1.0f, 1.0f);
  scanline = scanlineAt(sceneTime, demo.resolution.x / demo.resolution.y);

  logo.update();
  dropstar01 = 0;
  randomize = logo.updated ? 1 : 0;

  // After the logo's own pass, which uses bindings 0 and 1 for its points.
  bindBuffers();
  // The drop cells read the drops as uniforms, the faster particle pass as texels.
  runPass(*dropProgram, dropCount, GL_SHADER_STORAGE_BARRIER_BIT | GL_UNIFORM_BARRIER_BIT | GL_TEXTURE_FETCH_BARRIER_BIT);
  dropstar01 = 1;
  runPass(*dropProgram, starCount, GL_SHADER_STORAGE_BARRIER_BIT);
  // starsSettled_ is set below, so this runs once after a reload whose stars had offsets, and
  // again only after placeStars clears the flag.
  if (!starsSettled_ && randomize == 1 && dropProgram->runsBuiltInText()) {
    // The star pass has just cleared every star's offset: the stars lie on the logo's points.
    std::vector<Vec2> starPlaces(logoPoints_.begin(), logoPoints_.begin() + starCount);
    const float aspect = demo.resolution.x / demo.resolution.y;
    // This is placeStars' shift, applied to the points alone since the offsets are now zero.
    for (Vec2& s : starPlaces) s = {s.x + aspect * 0.5f, s.y + 0.5f};
    buildNearCells(starPlaces);
    starsSettled_ = true;
    bindBuffers();
  }
  // The positions are drawn next as vertex data.
  if (stepsOverNearCells()) {
    stepParticlesOverNearCells();
  } else {
    // With fromList 0, the general pass runs over particleCount records.
    fromList = 0;
    runPass(*particleProgram, particleCount,
            GL_SHADER_STORAGE_BARRIER_BIT | GL_VERTEX_ATTRIB_ARRAY_BARRIER_BIT | GL_SHADER_IMAGE_ACCESS_BARRIER_BIT);
  }
}

// Every texel count must fit the limit; a particle takes two RGBA32F texels, so 138240 particles
// need 276480. Every pass must also run its built-in shader.
bool Scene2::stepsOverNearCells() const {
  // The faster pass knows exactly 50 drops, and leaves the scene without stars to the rings.
  return !plainPath() && starsSettled_ && nearCells && starCount > 0 && dropCount == 50 &&
         static_cast<std::int64_t>(particleCount) * 2 <= maxBufferTexels_ &&
         nearestCells.candidates.size() <= static_cast<size_t>(maxBufferTexels_) &&
         nearestCells.cells.size() <= static_cast<size_t>(maxBufferTexels_) &&
         particleProgram->runsBuiltInText() && nearParticleProgram->runsBuiltInText() &&
         dropCellProgram->runsBuiltInText() &&
         dropProgram->runsBuiltInText();
}

void Scene2::stepParticlesOverNearCells() {
  // The drop cells come first, one record per cell, which the near pass then fetches at unit 11
  // behind the texture fetch barrier.
  glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 9, dropCells->id);
  runPass(*dropCellProgram, dropCellsDimensions.x * dropCellsDimensions.y, GL_TEXTURE_FETCH_BARRIER_BIT);
  // No particle left yet, and a dispatch of 0 x 1 x 1 groups for them.
  const GLuint noneLeft[4] = {0, 1, 1, 0};
  glBindBuffer(GL_SHADER_STORAGE_BUFFER, leftParticles->id);
  // The header is reset before every near pass, so the indirect dispatch below starts from zero
  // groups across.
  glBufferSubData(GL_SHADER_STORAGE_BUFFER, 0, sizeof noneLeft, noneLeft);
  glBindBuffer(GL_SHADER_STORAGE_BUFFER, 0);
  // Particles and positions are read and written as images at units 0 and 1, while cells,
  // candidates, drops and drop cells are fetched at units 8 to 11.
  particleTexels->bindAsImage(0, particles->id, GL_READ_WRITE);
  positionTexels->bindAsImage(1, particlePositions->id, GL_READ_WRITE);
  nearCellTexels->bindForFetch(8, nearCells->id);
  nearCandidateTexels->bindForFetch(9, nearCandidates->id);
  dropTexels->bindForFetch(10, drops->id);
  dropCellTexels->bindForFetch(11, dropCells->id);
  // GL_COMMAND_BARRIER_BIT makes this pass's writes to leftParticles visible to the indirect
  // dispatch, which reads its group counts from offset 0.
  runPass(*nearParticleProgram, particleCount,
          GL_SHADER_STORAGE_BARRIER_BIT | GL_COMMAND_BARRIER_BIT | GL_VERTEX_ATTRIB_ARRAY_BARRIER_BIT);
  BufferTexture::unbindImage(0);
  BufferTexture::unbindImage(1);
  BufferTexture::unbindFetch(8);
  BufferTexture::unbindFetch(9);
  BufferTexture::unbindFetch(10);
  BufferTexture::unbindFetch(11);

  // With fromList 1, the general pass runs from the list, for the group counts held in
  // leftParticles' header.
  fromList = 1;
  particleProgram->bind();
  glBindBuffer(GL_DISPATCH_INDIRECT_BUFFER, leftParticles->id);
  glDispatchComputeIndirect(0);
  glBindBuffer(GL_DISPATCH_INDIRECT_BUFFER, 0);
  glMemoryBarrier(GL_SHADER_STORAGE_BARRIER_BIT | GL_VERTEX_ATTRIB_ARRAY_BARRIER_BIT | GL_SHADER_IMAGE_ACCESS_BARRIER_BIT);
  particleProgram->unbind();
}

// Besides the scalar fields, it keeps the whole contents of the four buffers the compute passes
// change: drops, stars, particles and positions.
void Scene2::keepState(StateArchive& archive) {
  archive.value(sceneTime);
  archive.value(scanline);
  archive.value(dropstar01);
  archive.value(randomize);
  archive.value(scanlineWidth);
  archive.value(scanlineColor);
  archive.value(dropColor);
  logo.keepState(archive);
  archive.gpuBuffer(*drops);
  archive.gpuBuffer(*stars);
  archive.gpuBuffer(*particles);
  archive.gpuBuffer(*particlePositions);
}

void Scene2::render() {
  // The draw gets the particles at binding 2 and the positions as attribute 0, two floats every 8
  // bytes.
  glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 2, particles->id);
  glBindBuffer(GL_ARRAY_BUFFER, particlePositions->id);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
  glEnableVertexAttribArray(0);
  particleDrawProgram->bind();
  if (particleCount > 0) glDrawArrays(GL_POINTS, 0, particleCount);
  particleDrawProgram->unbind();
  glDisableVertexAttribArray(0);

  // The logo is drawn after the particles, so it lies over them.
  logoProgram->bind();
  logo.render();
  logoProgram->unbind();
}
