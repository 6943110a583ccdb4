// Scene2: the group logo as faint red shimmering lines over a cloud of point particles.
// A particle lights up only where a logo point (a star) lies close to moving light: 50
// falling drops and a scanline cross that sweeps the screen. Two compute programs do all
// particle work on the GPU; the CPU advances the clocks and picks the scanline's colour.
#pragma once

#include <cstdint>
#include <memory>

#include "core/vector_types.h"
#include "engine/scene_interfaces.h"
#include "engine/track_registry.h"
#include "gfx/buffer_texture.h"
#include "gfx/shader_program.h"
#include "gfx/storage_buffer.h"
#include "scenes/logo_source.h"
#include "scenes/nearest_star_cells.h"
#include "scenes/star_grid.h"
#include "smart/smart_drawing.h"

class Scene2 : public IScene {
 public:
  // Draws from the random generator: drops, then particle positions, then lifetimes.
  explicit Scene2(const LogoLoader& loadLogo = loadGroupLogo);
  void update() override;
  void render() override;
  // The particle count, the particles and the stars for the window's new shape.
  void fitToWindow() override;
  void keepState(StateArchive& archive) override;
  bool drawsSamePictureAgain() const override {
    return logoProgram->runsBuiltInText() && particleDrawProgram->runsBuiltInText();
  }

  // One particle per 15 pixels of a width x height window.
  static std::int32_t particleCountFor(float width, float height);
  // The scanline cross at a scene time: x crosses 0..aspect every aspect seconds, y falls
  // from 1 to 0 every second.
  static Vec2 scanlineAt(float sceneTime, float aspect);

  // GPU records (std430).
  struct Drop {
    float startTime;  // scene seconds when it began to fall
    float dropTime;   // seconds to fall the whole height
    Vec2 pos;         // screen units: x 0..aspect, y 0..1
  };
  struct Star {
    Vec2 pos;  // screen units
    Vec2 rnd;  // offset added to pos
  };
  struct Particle {
    Vec4 color;
    Vec2 vel;        // screen units per second
    float lifetime;  // seconds left
    float size;      // point size in pixels
  };

  float sceneTime = 0;
  std::unique_ptr<ShaderProgram> logoProgram;
  std::unique_ptr<ShaderProgram> dropProgram;
  std::unique_ptr<ShaderProgram> particleProgram;
  std::unique_ptr<ShaderProgram> particleDrawProgram;
  Vec2 scanline{0, 0};
  std::int32_t dropstar01 = 0;
  std::int32_t randomize = 0;
  std::int32_t starCount = 0;
  std::int32_t dropCount = 50;
  std::int32_t particleCount = 0;
  std::unique_ptr<StorageBuffer> drops;              // binding 0
  std::unique_ptr<StorageBuffer> stars;              // binding 1
  std::unique_ptr<StorageBuffer> particles;          // binding 2
  std::unique_ptr<StorageBuffer> particlePositions;  // binding 3; the points' vertex array
  SmartDrawing logo;
  float scanlineWidth = 0.6f;
  Vec4 dropColor{1, 1, 1, 1};
  Vec4 scanlineColor{1, 0.5f, 1, 1};

  // The stars by place, so that a particle looks only at the stars near it.
  static constexpr float starCellSize = 0.02f;  // screen units
  StarGrid starGrid;
  std::unique_ptr<StorageBuffer> starCells;  // binding 4
  std::unique_ptr<StorageBuffer> starOrder;  // binding 5

  // The particle pass, faster (particleSizeNearCells.glsl): finer cells over the screen
  // and a margin around it, each with the stars that can be nearest to a point of it, and
  // the drops read as uniforms. The particles it cannot step exactly it leaves to
  // particleProgram, which steps them over the coarse grid's rings, as it steps every
  // particle on the plain path.
  static constexpr float nearCellSize = 0.005f;    // screen units
  static constexpr float nearCellsMargin = 0.1f;  // beyond the screen and the stars
  std::unique_ptr<ShaderProgram> nearParticleProgram;
  NearestStarCells nearestCells;
  std::int32_t fromList = 0;  // 1: particleProgram steps the particles left to it
  std::unique_ptr<StorageBuffer> nearCells;
  std::unique_ptr<StorageBuffer> nearCandidates;
  std::unique_ptr<StorageBuffer> leftParticles;   // binding 8; also the rings' indirect dispatch
  // Buffers as texels, which the faster pass reads and writes (image units 0 and 1, texture
  // units 8 and 9).
  std::unique_ptr<BufferTexture> particleTexels;       // two RGBA32F texels a particle
  std::unique_ptr<BufferTexture> positionTexels;       // RG32F
  std::unique_ptr<BufferTexture> nearCellTexels;       // RG32UI
  std::unique_ptr<BufferTexture> nearCandidateTexels;  // RGBA32F

  // The nearest drop, faster: before the particle pass, dropCellProgram
  // (nearestDropCells.glsl) lists for each cell of a coarse grid over the near cells the
  // few drops that can be nearest in it, as a mask of bits; the particle then measures
  // only those (the drops through texture unit 10, the masks through unit 11).
  static constexpr float dropCellSize = 0.05f;  // screen units
  std::unique_ptr<ShaderProgram> dropCellProgram;
  Vec2 dropCellsOrigin{0, 0};
  IVec2 dropCellsDimensions{0, 0};
  std::unique_ptr<StorageBuffer> dropCells;  // binding 9: two words a cell
  std::unique_ptr<BufferTexture> dropTexels;     // RGBA32F
  std::unique_ptr<BufferTexture> dropCellTexels;  // RG32UI

  // True when the faster pass steps the particles this tick: off the plain path, while
  // every program it relies on runs its built-in text, and while the stars lie where the
  // near cells were built (a resize or a new logo sets them off by the logo's offsets,
  // which the next star pass clears).
  bool stepsOverNearCells() const;

 private:
  // The stars from the logo's points (at set-up, and again when the logo's file changes).
  void takeStars();
  // The stars in screen units of the window's shape.
  void placeStars();
  void gridStars(const std::vector<Vec2>& starPlaces);
  void buildNearCells(const std::vector<Vec2>& starPlaces);
  void stepParticlesOverNearCells();
  // One particle per 15 pixels, placed at random over the window with random lifetimes.
  void layOutParticles();
  void bindBuffers();
  static void runPass(ShaderProgram& program, std::int32_t records, GLbitfield barriers);

  TrackHandle scanlineWidthTrack_;
  TrackHandle scanlineHueTrack_;
  std::vector<Vec2> logoPoints_;          // the logo's points, then their offsets (takeStars)
  GLint maxBufferTexels_ = 0;
  std::uint32_t particleRandomState_ = 0;  // the generator's state when the particles were laid out
  bool starsSettled_ = false;  // the stars' offsets are 0, as the near cells assume
};

static_assert(sizeof(Scene2::Drop) == 16 && sizeof(Scene2::Star) == 16 && sizeof(Scene2::Particle) == 32);
