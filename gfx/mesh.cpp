/*
 * Mesh keeps up to four CPU-side vertex streams and mirrors them into GL buffers only when needed:
 * setVertexCount marks a rebuild, the setters mark an upload, and the drawer runs whichever is
 * pending before it draws. TriangleModel expands its triangles into per-vertex positions, face
 * normals and colours for its mesh, and createQuad makes the two-triangle square that
 * drawFullScreenQuad draws.
 */
#include "gfx/mesh.h"

#include <cmath>

#include "gfx/render_core.h"

namespace {

struct StreamLayout {
  int components;
  int elementBytes;
};
// Indexed by attribute location: the floats and the bytes per vertex for position, colour, normal
// and texture coordinate.
constexpr StreamLayout layouts[4] = {{3, 12}, {4, 16}, {3, 12}, {2, 8}};

Vec3 sub(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 add(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 scale(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec3 normalize(Vec3 a) { return scale(a, 1.0f / std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z)); }

}  // namespace

Mesh::Mesh() { glGenVertexArrays(1, &vao); }

Mesh::~Mesh() {
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  // GL ignores the name 0, so this works whether or not the streams were ever built.
  glDeleteBuffers(4, buffers.data());
  glBindVertexArray(0);
  glDeleteVertexArrays(1, &vao);
}

void Mesh::setVertexCount(std::uint32_t n) {
  vertexCount = n;
  positions.clear();
  colours.clear();
  normals.clear();
  texcoords.clear();
  positions.reserve(n);
  colours.reserve(n);
  normals.reserve(n);
  texcoords.reserve(n);
  needsRebuild = true;
}

void Mesh::setPositions(const Vec3* data) {
  // With no vertices the stream stays empty; otherwise exactly vertexCount elements are copied, so
  // data must hold that many.
  if (vertexCount == 0) return;
  positions.assign(data, data + vertexCount);
  needsUpload = true;
}

void Mesh::setColours(const Vec4* data) {
  if (vertexCount == 0) return;
  colours.assign(data, data + vertexCount);
  needsUpload = true;
}

void Mesh::setNormals(const Vec3* data) {
  if (vertexCount == 0) return;
  normals.assign(data, data + vertexCount);
  needsUpload = true;
}

void Mesh::specifyStream(int location, GLuint buffer) {
  const void* data = nullptr;
  switch (location) {
    case 0: data = positions.data(); break;
    case 1: data = colours.data(); break;
    case 2: data = normals.data(); break;
    default: data = texcoords.data(); break;
  }
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  // Storage is reallocated on each call; for example, 6 colour vertices take 6*16 = 96 bytes.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount) * layouts[location].elementBytes, data,
               GL_DYNAMIC_DRAW);
  glVertexAttribPointer(location, layouts[location].components, GL_FLOAT, GL_FALSE, 0, nullptr);
}

void Mesh::rebuild() {
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glDeleteBuffers(4, buffers.data());
  // Only the filled streams get a buffer and an enabled attribute, and the rest keep name 0.
  // Positions, normals and colours, for example, need three names.
  const bool present[4] = {!positions.empty(), !colours.empty(), !normals.empty(), !texcoords.empty()};
  GLsizei k = 0;
  for (bool p : present) k += p ? 1 : 0;
  GLuint names[4] = {};
  if (k > 0) glGenBuffers(k, names);
  int next = 0;
  for (int i = 0; i < 4; ++i) {
    if (present[i]) {
      buffers[i] = names[next++];
      specifyStream(i, buffers[i]);
      glEnableVertexAttribArray(i);
    } else {
      buffers[i] = 0;
      glDisableVertexAttribArray(i);
    }
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindVertexArray(0);
  needsRebuild = false;
  needsUpload = false;
}

void Mesh::upload() {
  glBindVertexArray(vao);
  const bool present[4] = {!positions.empty(), !colours.empty(), !normals.empty(), !texcoords.empty()};
  for (int i = 0; i < 4; ++i) {
    if (present[i]) specifyStream(i, buffers[i]);
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindVertexArray(0);
  needsUpload = false;
}

TriangleModel::TriangleModel() : mesh(std::make_unique<Mesh>()) { mesh->setVertexCount(0); }

void TriangleModel::addTriangle(const Triangle& triangle) {
  triangles.push_back(triangle);
  dirty = true;
}

void TriangleModel::build() {
  const size_t n = triangles.size();
  std::vector<Vec3> positions(3 * n);
  std::vector<Vec3> normals(3 * n);
  std::vector<Vec4> colours(3 * n);
  for (size_t v = 0; v < 3 * n; ++v) {
    // v/3 picks the triangle and v%3 its corner, so vertex 4 is corner 1 of triangle 1.
    const Triangle& t = triangles[v / 3];
    const size_t k = v % 3;
    positions[v] = k == 0 ? t.p0 : (k == 1 ? t.p1 : t.p2);
    colours[v] = t.colour;
    if (k == 0) {
      // All three corners share the face normal (p2-p0)×(p1-p0): with p0 at the origin, p1 at
      // (1,0,0) and p2 at (0,1,0), it is (0,0,-1).
      const Vec3 normal = normalize(cross(sub(t.p2, t.p0), sub(t.p1, t.p0)));
      normals[v] = normals[v + 1] = normals[v + 2] = normal;
    }
  }
  // The count goes first because it clears the streams that the setters then fill.
  mesh->setVertexCount(static_cast<std::uint32_t>(3 * n));
  mesh->setPositions(positions.data());
  mesh->setNormals(normals.data());
  mesh->setColours(colours.data());
}

std::unique_ptr<TriangleModel> createQuad(float size, Vec3 centre, Vec3 up, Vec3 right) {
  const float h = 0.5f * size;
  const Vec3 u = scale(up, h);
  const Vec3 r = scale(right, h);
  const Vec3 bl = sub(sub(centre, u), r);
  const Vec3 br = add(sub(centre, u), r);
  const Vec3 tr = add(add(centre, u), r);
  const Vec3 tl = sub(add(centre, u), r);
  auto model = std::make_unique<TriangleModel>();
  const Vec4 white{1, 1, 1, 1};
  // Both triangles wind the same way, so for the core's quad they share the normal (0,0,-1).
  model->addTriangle({bl, br, tr, white});
  model->addTriangle({bl, tr, tl, white});
  model->build();
  return model;
}

void drawFullScreenQuad() {
  TriangleModel* quad = fullScreenQuad();
  if (quad == nullptr) return;
  // Expands the model once; dirty is cleared here because build leaves it set.
  if (quad->dirty) {
    quad->build();
    quad->dirty = false;
  }
  Mesh& mesh = *quad->mesh;
  if (mesh.vertexCount == 0) return;
  // Rebuild comes first, since it also sends the data and clears needsUpload.
  if (mesh.needsRebuild) mesh.rebuild();
  if (mesh.needsUpload) mesh.upload();
  glBindVertexArray(mesh.vao);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(mesh.vertexCount));
  glBindVertexArray(0);
}
