#pragma once
// Cutting meshes: image fills (a horizontal fill keeps the part left of a line, a radial
// fill a pie from 12 o'clock clockwise) and texture tiling (SDL2 has no repeat mode, so a
// textured mesh is cut at every texture period and each piece's coordinates brought back
// into 0..1). Clipped vertices interpolate position, colour and texture coordinates.

#include "platform/software/Mesh.h"

namespace platform::desktop {

/// The part of the mesh with x <= maxX.
Mesh clipRight(const Mesh& mesh, float maxX);

/// The part of the mesh inside the pie that starts straight up (screen y down) from
/// `centre` and turns clockwise on screen over `fraction` of a full turn (0..1).
Mesh clipPie(const Mesh& mesh, Vec2 centre, float fraction);

/// The part of the mesh inside the rectangle [x0, x1] x [y0, y1]. Triangles wholly inside
/// are kept as they are; only those crossing the edges are cut.
Mesh clipToRect(const Mesh& mesh, float x0, float y0, float x1, float y1);

/// Splits every triangle at integer texture coordinates and shifts each piece's
/// coordinates into [0, 1], so a texture drawn with clamped coordinates repeats. A mesh
/// whose triangles would need more than `maxPieces` pieces in all is returned with its
/// coordinates squeezed into 0..1 instead (a very fine tiling over a huge area).
Mesh wrapTextureCoordinates(const Mesh& mesh, int maxPieces = 20000);

}  // namespace platform::desktop
