// The pieces every arc of the rounded box is made of: the one angle table, the buffer of one
// mesh part, and the two grids (torus and blend patches) that round a corner of a side face.
#pragma once

#include <generatorframe/surface_part.h>

#include <vorta/Mesh.h>

#include <vector>

using RoundedVec2 = TVec2<float>;
using RoundedVec3 = TVec3<float>;

// Every arc samples the same seventeen angles, 0 to 90 degrees in steps of 5.625 degrees:
// entries 0...8 cover 0 to 45 degrees, entries 8...16 cover 45 to 90 degrees. No parameter
// changes the tessellation.
struct RoundedBoxAngles
{
    static constexpr int kCount = 17;
    float angle[kCount];
    float cosine[kCount];
    float sine[kCount];

    static const RoundedBoxAngles& Table();
};

// pi / 4 in single precision: the arc length of a 45 degree band is its radius times this.
constexpr float kRoundedQuarterPi = 0.7853982f;

// lerp(a, b, t) = a + (b - a) t, component by component.
inline RoundedVec2 LerpUV(const RoundedVec2& a, const RoundedVec2& b, float t)
{
    return a + (b - a) * t;
}

// The vertices and triangles of one face part while it is being built.
using RoundedBoxPart = SurfacePart;

// Two triangles for each cell of a grid of rows x columns vertices appended row by row from
// first. With a and b = a + 1 the first row's corners of a cell and c = a + columns, d = c + 1
// the next row's: RowThenColumn gives (a, b, c) and (c, b, d), ColumnThenRow (a, c, b) and
// (b, c, d), the opposite turn. Cells row by row, two triangles each, under the triangle rule.
enum class GridTurn
{
    RowThenColumn,
    ColumnThenRow
};
void AddGridTriangles(RoundedBoxPart& part, quint32 first, int rows, int columns, GridTurn turn);

// The grids below keep the triangles' winding of the mesh when (A x B) . X = -1, as in every frame
// the corner pieces hand them: clockwise seen from the side the normals point to.

// A grid of (last - first + 1) x 9 vertices: rows at the angles first...last of the table, turned
// from A towards B around C on a circle of radius R1; columns at 45 to 90 degrees, bending
// along X with radius R2. At column 8 the grid meets the band of radius R1; towards column 0
// it turns along X. Texture: bilinear over the corners t0 (first row, column 0), t1 (first row,
// column 8), t2 (last row, column 0), t3 (last row, column 8).
void AddTorusPatch(RoundedBoxPart& part, const RoundedVec3& C, const RoundedVec3& A, const RoundedVec3& B,
                   const RoundedVec3& X, const RoundedVec2& t0, const RoundedVec2& t1, const RoundedVec2& t2,
                   const RoundedVec2& t3, int first, int last, float R1, float R2);

// A grid of 9 x (last - first + 1) vertices: rows at 45 to 90 degrees around X with radius R2,
// columns at the angles first...last between A and B; row r moves the centre by -(r R1 / 16)
// (A + B) and adds r R1 / 16 to the radius. Appends nothing when R2 is 0.
void AddBlendPatch(RoundedBoxPart& part, const RoundedVec3& C, const RoundedVec3& A, const RoundedVec3& B,
                   const RoundedVec3& X, const RoundedVec2& t0, const RoundedVec2& t1, const RoundedVec2& t2,
                   const RoundedVec2& t3, int first, int last, float R1, float R2);
