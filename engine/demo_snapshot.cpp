/*
 * Captures and restores the demo's state at a frame. The shared values go into one byte archive,
 * then each scene, transition and overlay gets one in registry order; optionally the snapshot also
 * keeps the pixels of the carried render targets and of the screen, LZ4-packed. takeSnapshot and
 * restoreSnapshot walk the same lists in the same order, and the restore checks the counts first,
 * so a snapshot only restores into registries of the same shape. Byte buffers equal to those of
 * the previous snapshot reuse its pointer instead of holding a copy.
 */
#include "engine/demo_snapshot.h"

#include <lz4.h>

#include <algorithm>
#include <cstring>

#include "core/crt_random.h"
#include "core/demo_state.h"
#include "engine/frame_composition.h"
#include "gfx/gl.h"
#include "platform/gl_window.h"

namespace {

// Storage bindings that updates make and renders read (Scene7 and Scene8 draw from the
// bindings of their update): a snapshot taken between them keeps them.
constexpr GLuint carriedBindings = 6;

// The values every part shares, the random generator, the loop's clock, and the GL state
// a scene's render leaves changed (Scene7 turns point smoothing off and leaves it off).
void keepSharedState(StateArchive& archive, FrameLoop& loop) {
  // StateArchive serves both ways: value() writes when saving and reads when restoring, so one
  // function both takes and restores this state.
  archive.value(demo.clock);
  archive.value(demo.frame);
  archive.value(demo.audio);
  // The generator's state is copied into a local so the archive can read into it. It is reseeded
  // only after the whole archive has read back intact.
  std::uint32_t random = crtState();
  archive.value(random);
  float previousDemoTime = loop.previousDemoTime();
  archive.value(previousDemoTime);
  GLboolean pointSmooth = glIsEnabled(GL_POINT_SMOOTH);
  archive.value(pointSmooth);
  GLint bindings[carriedBindings] = {};
  // Each binding point's buffer name is recorded; the restore below checks that the name is still
  // a buffer.
  for (GLuint i = 0; i < carriedBindings; ++i) glGetIntegeri_v(GL_SHADER_STORAGE_BUFFER_BINDING, i, &bindings[i]);
  archive.value(bindings);
  // When saving, or after an archive that did not read back intact, the generator, the loop's
  // clock and the GL state are left as they are.
  if (archive.saving() || !archive.intact()) return;
  crtSeed(random);
  loop.restorePreviousDemoTime(previousDemoTime);
  if (pointSmooth) {
    glEnable(GL_POINT_SMOOTH);
  } else {
    glDisable(GL_POINT_SMOOTH);
  }
  for (GLuint i = 0; i < carriedBindings; ++i) {
    const auto id = static_cast<GLuint>(bindings[i]);
    // A binding whose buffer no longer exists is bound to 0 rather than to a dead name.
    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, i, id != 0 && glIsBuffer(id) ? id : 0);
  }
}

std::vector<IStateOwner*> stateOwners(Registries& registries) {
  std::vector<IStateOwner*> owners;
  // This order fixes each owner's index in a snapshot. The shared state takes index 0, so owner i
  // sits at i + 1.
  for (IScene* scene : registries.scenes) owners.push_back(scene);
  for (ITransition* transition : registries.transitions) owners.push_back(transition);
  for (IScene* overlay : registries.overlays) owners.push_back(overlay);
  return owners;
}

SavedBytes sharedWith(std::vector<std::uint8_t> bytes, const SavedBytes& before) {
  // Equal bytes keep the earlier pointer, so consecutive snapshots share whatever did not change.
  if (before && *before == bytes) return before;
  return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

// RGBA16F as half floats, the screen as RGBA bytes.
std::size_t surfaceBytes(int width, int height, bool screen) {
  // For 1920 by 1080 that is 8,294,400 bytes for the screen and 16,588,800 for a half-float
  // target.
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * (screen ? 4 : 8);
}

std::vector<std::uint8_t> readSurface(RenderTarget* target, int width, int height, bool screen) {
  std::vector<std::uint8_t> raw(surfaceBytes(width, height, screen));
  // Alignment 1 packs the rows tightly, so the buffer size above holds for any width.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  if (!screen) {
    glBindTexture(GL_TEXTURE_2D, target->texture->id);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_HALF_FLOAT, raw.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return raw;
  }
  // A screen read with no target reads the window's back buffer.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target != nullptr ? target->fbo : 0);
  glReadBuffer(target != nullptr ? GL_COLOR_ATTACHMENT0 : GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return raw;
}

void writeSurface(RenderTarget* target, int width, int height, bool screen, const std::vector<std::uint8_t>& raw) {
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // A screen with a target is uploaded into that target's texture as bytes, and any other surface
  // as half floats.
  if (!screen || target != nullptr) {
    glBindTexture(GL_TEXTURE_2D, target->texture->id);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, screen ? GL_UNSIGNED_BYTE : GL_HALF_FLOAT,
                    raw.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return;
  }
  // The window's back buffer takes no upload: the bytes go through a target of its format.
  RenderTarget carrier;
  // GL_RGB8 is used for the upload; its alpha is dropped when the picture is blitted.
  carrier.create(width, height, GL_RGB8);
  writeSurface(&carrier, width, height, true, raw);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, carrier.fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDrawBuffer(GL_BACK);
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  carrier.release();
}

SavedBytes pack(const std::vector<std::uint8_t>& raw, const SavedBytes& before) {
  // The layout is the raw size as a native-order uint32 followed by the LZ4 block. The buffer
  // starts at the worst-case bound and is cut to the real size.
  std::vector<std::uint8_t> packed(sizeof(std::uint32_t) + static_cast<std::size_t>(LZ4_compressBound(static_cast<int>(raw.size()))));
  const auto rawSize = static_cast<std::uint32_t>(raw.size());
  std::memcpy(packed.data(), &rawSize, sizeof rawSize);
  const int size = LZ4_compress_default(reinterpret_cast<const char*>(raw.data()),
                                        reinterpret_cast<char*>(packed.data() + sizeof rawSize),
                                        static_cast<int>(raw.size()), static_cast<int>(packed.size() - sizeof rawSize));
  // LZ4 returns 0 on failure, and max keeps the resize from going below the size header.
  packed.resize(sizeof rawSize + static_cast<std::size_t>(std::max(size, 0)));
  packed.shrink_to_fit();
  return sharedWith(std::move(packed), before);
}

bool unpack(const SavedBytes& packed, std::vector<std::uint8_t>& raw) {
  if (!packed || packed->size() < sizeof(std::uint32_t)) return false;
  std::uint32_t rawSize = 0;
  std::memcpy(&rawSize, packed->data(), sizeof rawSize);
  // The stored size must equal what the current sizes need, so pixels taken at another window or
  // render size are refused.
  if (rawSize != raw.size()) return false;
  const int size = LZ4_decompress_safe(reinterpret_cast<const char*>(packed->data() + sizeof rawSize),
                                       reinterpret_cast<char*>(raw.data()),
                                       static_cast<int>(packed->size() - sizeof rawSize), static_cast<int>(rawSize));
  // Only a block that decodes to exactly rawSize bytes counts as restored.
  return size == static_cast<int>(rawSize);
}

}  // namespace

std::vector<RenderTarget*> carriedSurfaces(Registries& registries) {
  // The first scene target is cleared before every use; the second keeps its picture
  // while no secondary scene is drawn.
  std::vector<RenderTarget*> surfaces{&sceneTargets[1]};
  // Transitions may share one output target, which is carried only once.
  for (ITransition* transition : registries.transitions) {
    RenderTarget* target = &transition->outputTarget();
    if (std::find(surfaces.begin(), surfaces.end(), target) == surfaces.end()) surfaces.push_back(target);
  }
  // The frame and output targets come last, after the transition targets.
  surfaces.push_back(&frameTarget);
  surfaces.push_back(&outputTarget);
  return surfaces;
}

DemoSnapshot takeSnapshot(const SnapshotScope& scope, std::int64_t frame, bool withSurfaces,
                          const DemoSnapshot* previous) {
  DemoSnapshot snapshot;
  snapshot.frame = frame;
  // An index past the previous snapshot's list gives nothing to share.
  auto before = [previous](const std::vector<SavedBytes>& list, std::size_t i) {
    return i < list.size() ? list[i] : SavedBytes{};
  };
  {
    StateArchive archive;
    keepSharedState(archive, scope.loop);
    snapshot.owners.push_back(sharedWith(archive.saved(), previous ? before(previous->owners, 0) : SavedBytes{}));
  }
  for (IStateOwner* owner : stateOwners(scope.registries)) {
    StateArchive archive;
    owner->keepState(archive);
    const std::size_t i = snapshot.owners.size();
    snapshot.owners.push_back(sharedWith(archive.saved(), previous ? before(previous->owners, i) : SavedBytes{}));
  }
  // A snapshot without pixels restores its state only; restoreSnapshot stops after the owners when
  // it is not full().
  if (!withSurfaces) return snapshot;
  std::vector<RenderTarget*> surfaces = carriedSurfaces(scope.registries);
  // The loop runs one pass past the targets, and that last pass is the screen. With the scene
  // target, one transition target shared by all transitions, and the frame and output targets, the
  // snapshot holds 5 surfaces.
  for (std::size_t i = 0; i <= surfaces.size(); ++i) {
    const bool screen = i == surfaces.size();
    // The screen has the window's pixels: at a render scale below 1 the targets are smaller.
    const int width = screen ? windowPixelSize().x : frameTarget.width;
    const int height = screen ? windowPixelSize().y : frameTarget.height;
    const std::vector<std::uint8_t> raw = readSurface(screen ? scope.screen : surfaces[i], width, height, screen);
    snapshot.surfaces.push_back(pack(raw, previous ? before(previous->surfaces, i) : SavedBytes{}));
  }
  return snapshot;
}

bool restoreSnapshot(const SnapshotScope& scope, const DemoSnapshot& snapshot) {
  const std::vector<IStateOwner*> owners = stateOwners(scope.registries);
  // The count includes one extra for the shared state. A mismatch means other registries, whose
  // bytes would go to the wrong owners.
  if (snapshot.owners.size() != owners.size() + 1) return false;
  {
    StateArchive archive(*snapshot.owners[0]);
    keepSharedState(archive, scope.loop);
    // The restore stops at the first archive that does not read back intact.
    if (!archive.intact()) return false;
  }
  for (std::size_t i = 0; i < owners.size(); ++i) {
    StateArchive archive(*snapshot.owners[i + 1]);
    owners[i]->keepState(archive);
    if (!archive.intact()) return false;
  }
  if (!snapshot.full()) return true;
  std::vector<RenderTarget*> surfaces = carriedSurfaces(scope.registries);
  // One surface more than the targets, for the screen, as in takeSnapshot.
  if (snapshot.surfaces.size() != surfaces.size() + 1) return false;
  for (std::size_t i = 0; i <= surfaces.size(); ++i) {
    const bool screen = i == surfaces.size();
    const int width = screen ? windowPixelSize().x : frameTarget.width;
    const int height = screen ? windowPixelSize().y : frameTarget.height;
    // The buffer is sized from the current sizes, and unpack refuses stored bytes of any other
    // size.
    std::vector<std::uint8_t> raw(surfaceBytes(width, height, screen));
    if (!unpack(snapshot.surfaces[i], raw)) return false;
    writeSurface(screen ? scope.screen : surfaces[i], width, height, screen, raw);
  }
  return true;
}
