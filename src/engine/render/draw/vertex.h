#pragma once
// The vertex layouts draws hand to the batch, and the primitive kinds: the
// device's own plus the quad list the batch turns into indexed triangles.
#include <cstdint>
#include <vector>

struct sVertexXYZDST1 {
  float x, y, z;
  uint32_t diffuse, specular;  // 0xAARRGGBB
  float u, v;
};
static_assert(sizeof(sVertexXYZDST1) == 28);

struct sVertexXYZDST2 {
  float x, y, z;
  uint32_t diffuse, specular;
  float u0, v0, u1, v1;
};
static_assert(sizeof(sVertexXYZDST2) == 36);

inline constexpr uint32_t kFvfXYZDST1 = 0x1C2;
inline constexpr uint32_t kFvfXYZDST2 = 0x2C2;

// Primitive kinds: the device's numbers, and 7 for quads of four vertices in
// the order top-left, top-right, bottom-left, bottom-right, drawn as the
// triangles (0, 1, 2) and (2, 1, 3).
enum class PrimKind : uint32_t {
  None = 0,
  LineList = 2,
  LineStrip = 3,
  TriangleList = 4,
  TriangleStrip = 5,
  QuadList = 7,
};

// An owned array of vertices of one layout with its count.
template <typename Vertex>
struct sVertexArrayTemplate {
  std::vector<Vertex> vertices;
  int32_t Count() const { return static_cast<int32_t>(vertices.size()); }
  const Vertex* Data() const { return vertices.data(); }
};
