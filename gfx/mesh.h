// Geometry under every full-screen pass: vertex arrays with up to four separate streams
// at fixed attribute locations (0 position, 1 colour, 2 normal, 3 texture coordinate),
// flat-coloured triangle lists that build such a mesh, and the full-screen quad.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/vector_types.h"
#include "gfx/gl.h"

class Mesh {
 public:
  Mesh();
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  void setVertexCount(std::uint32_t n);
  void setPositions(const Vec3* data);
  void setColours(const Vec4* data);
  void setNormals(const Vec3* data);
  void rebuild();
  void upload();

  std::uint32_t vertexCount = 0;
  bool needsRebuild = true;
  bool needsUpload = true;
  std::vector<Vec3> positions;
  std::vector<Vec4> colours;
  std::vector<Vec3> normals;
  std::vector<Vec2> texcoords;
  GLuint vao = 0;
  std::array<GLuint, 4> buffers{};

 private:
  void specifyStream(int location, GLuint buffer);
};

struct Triangle {
  Vec3 p0, p1, p2;
  Vec4 colour;
};

class TriangleModel {
 public:
  TriangleModel();
  void addTriangle(const Triangle& triangle);
  void build();

  bool dirty = true;
  std::unique_ptr<Mesh> mesh;
  std::vector<Triangle> triangles;
};

std::unique_ptr<TriangleModel> createQuad(float size, Vec3 centre, Vec3 up, Vec3 right);

// Draws the render core's quad with whatever program and targets are bound.
void drawFullScreenQuad();
