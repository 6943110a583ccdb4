#version 430
// Which drops can be the nearest one to some point of each cell of a coarse grid over the
// particles' near cells: one bit a drop, bit i of (lowBits, highBits) for drop i < 32 and
// bit i - 32 of highBits above; bit 31 of highBits says a drop is not a number. A drop is
// left out of a cell only when another is nearer to every point of it by a margin that
// float rounding cannot close, so the nearest drop that a particle finds among its cell's
// drops is the one a search of all drops finds, to the last bit of its squared distance.
// One invocation a cell; the drops are read as uniforms, as the drop pass left them.
layout(local_size_x = 64, local_size_y = 1, local_size_z = 1) in;

layout(std140, binding = 0) uniform DropBlock { vec4 dropRecords[50]; };  // startTime, dropTime, pos
layout(std430, binding = 9) writeonly buffer DropCellBuffer { uvec2 dropCells[]; };

uniform vec2 dropCellsOrigin;  // lower left corner of cell (0, 0), screen units
uniform float dropCellSize;
uniform ivec2 dropCellsDimensions;

void main() {
  // Straight through, with no early return, which keeps the software renderer loading each
  // uniform once for a vector of invocations.
  int gid = int(gl_GlobalInvocationID.x);
  int columns = max(dropCellsDimensions.x, 1);
  bool real = gid < dropCellsDimensions.x * dropCellsDimensions.y;
  ivec2 c = ivec2(gid % columns, gid / columns);
  // The cell grown by a hundredth on each side: a particle that the float arithmetic puts
  // in the cell lies inside it.
  vec2 low = dropCellsOrigin + (vec2(c) - vec2(0.01)) * dropCellSize;
  vec2 high = dropCellsOrigin + (vec2(c) + vec2(1.01)) * dropCellSize;

  // No point of the cell lies farther from its nearest drop than the drop whose farthest
  // corner is nearest.
  float bound = uintBitsToFloat(0x7f800000u);  // infinity: with all drops that far, all stay
  bool notANumber = false;
#define FARTHEST(i) { vec2 d = dropRecords[i].zw; vec2 f = max(abs(d - low), abs(d - high)); bound = min(bound, dot(f, f)); notANumber = notANumber || any(isnan(d)); }
  FARTHEST(0)
  FARTHEST(1)
  FARTHEST(2)
  FARTHEST(3)
  FARTHEST(4)
  FARTHEST(5)
  FARTHEST(6)
  FARTHEST(7)
  FARTHEST(8)
  FARTHEST(9)
  FARTHEST(10)
  FARTHEST(11)
  FARTHEST(12)
  FARTHEST(13)
  FARTHEST(14)
  FARTHEST(15)
  FARTHEST(16)
  FARTHEST(17)
  FARTHEST(18)
  FARTHEST(19)
  FARTHEST(20)
  FARTHEST(21)
  FARTHEST(22)
  FARTHEST(23)
  FARTHEST(24)
  FARTHEST(25)
  FARTHEST(26)
  FARTHEST(27)
  FARTHEST(28)
  FARTHEST(29)
  FARTHEST(30)
  FARTHEST(31)
  FARTHEST(32)
  FARTHEST(33)
  FARTHEST(34)
  FARTHEST(35)
  FARTHEST(36)
  FARTHEST(37)
  FARTHEST(38)
  FARTHEST(39)
  FARTHEST(40)
  FARTHEST(41)
  FARTHEST(42)
  FARTHEST(43)
  FARTHEST(44)
  FARTHEST(45)
  FARTHEST(46)
  FARTHEST(47)
  FARTHEST(48)
  FARTHEST(49)
#undef FARTHEST
  // Margins far beyond what rounding takes off or adds to these distances and to a
  // particle's: relative for large coordinates, absolute where a difference cancels.
  float reach = sqrt(bound) * 1.00001 + 1e-6;
  float reachSq = reach * reach;

  uint lowBits = 0u;
  uint highBits = 0u;
#define MAYBE_NEAREST(i, word, bit) { vec2 d = dropRecords[i].zw; vec2 n = max(max(low - d, d - high), vec2(0.0)); word |= dot(n, n) <= reachSq ? 1u << bit : 0u; }
  MAYBE_NEAREST(0, lowBits, 0)
  MAYBE_NEAREST(1, lowBits, 1)
  MAYBE_NEAREST(2, lowBits, 2)
  MAYBE_NEAREST(3, lowBits, 3)
  MAYBE_NEAREST(4, lowBits, 4)
  MAYBE_NEAREST(5, lowBits, 5)
  MAYBE_NEAREST(6, lowBits, 6)
  MAYBE_NEAREST(7, lowBits, 7)
  MAYBE_NEAREST(8, lowBits, 8)
  MAYBE_NEAREST(9, lowBits, 9)
  MAYBE_NEAREST(10, lowBits, 10)
  MAYBE_NEAREST(11, lowBits, 11)
  MAYBE_NEAREST(12, lowBits, 12)
  MAYBE_NEAREST(13, lowBits, 13)
  MAYBE_NEAREST(14, lowBits, 14)
  MAYBE_NEAREST(15, lowBits, 15)
  MAYBE_NEAREST(16, lowBits, 16)
  MAYBE_NEAREST(17, lowBits, 17)
  MAYBE_NEAREST(18, lowBits, 18)
  MAYBE_NEAREST(19, lowBits, 19)
  MAYBE_NEAREST(20, lowBits, 20)
  MAYBE_NEAREST(21, lowBits, 21)
  MAYBE_NEAREST(22, lowBits, 22)
  MAYBE_NEAREST(23, lowBits, 23)
  MAYBE_NEAREST(24, lowBits, 24)
  MAYBE_NEAREST(25, lowBits, 25)
  MAYBE_NEAREST(26, lowBits, 26)
  MAYBE_NEAREST(27, lowBits, 27)
  MAYBE_NEAREST(28, lowBits, 28)
  MAYBE_NEAREST(29, lowBits, 29)
  MAYBE_NEAREST(30, lowBits, 30)
  MAYBE_NEAREST(31, lowBits, 31)
  MAYBE_NEAREST(32, highBits, 0)
  MAYBE_NEAREST(33, highBits, 1)
  MAYBE_NEAREST(34, highBits, 2)
  MAYBE_NEAREST(35, highBits, 3)
  MAYBE_NEAREST(36, highBits, 4)
  MAYBE_NEAREST(37, highBits, 5)
  MAYBE_NEAREST(38, highBits, 6)
  MAYBE_NEAREST(39, highBits, 7)
  MAYBE_NEAREST(40, highBits, 8)
  MAYBE_NEAREST(41, highBits, 9)
  MAYBE_NEAREST(42, highBits, 10)
  MAYBE_NEAREST(43, highBits, 11)
  MAYBE_NEAREST(44, highBits, 12)
  MAYBE_NEAREST(45, highBits, 13)
  MAYBE_NEAREST(46, highBits, 14)
  MAYBE_NEAREST(47, highBits, 15)
  MAYBE_NEAREST(48, highBits, 16)
  MAYBE_NEAREST(49, highBits, 17)
#undef MAYBE_NEAREST
  if (notANumber) highBits |= 0x80000000u;
  if (real) dropCells[gid] = uvec2(lowBits, highBits);
}
