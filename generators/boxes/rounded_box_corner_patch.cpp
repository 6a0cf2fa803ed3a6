/*
 * Samples sine and cosine once and turns them into the vertex grids of rounded corners. Each patch
 * notes the part's next vertex index, appends its vertices row by row, then has the grid joined
 * into triangles counted from that index, so nothing else may be appended to the part in between.
 */
#include "rounded_box_corner_patch.h"

#include <cmath>

const RoundedBoxAngles& RoundedBoxAngles::Table()
{
    // Filled on the first call and shared by later ones. Entry 8 is 8 pi / 32 = pi / 4, so arcs
    // that meet at 45 degrees read identical values there.
    static const RoundedBoxAngles table = [] {
        RoundedBoxAngles t;
        const float pi = 3.14159265358979f;
        for (int i = 0; i < kCount; ++i) {
            t.angle[i] = (float(i) * pi) * 0.03125f;
            t.cosine[i] = std::cos(t.angle[i]);
            t.sine[i] = std::sin(t.angle[i]);
        }
        return t;
    }();
    return table;
}

void AddGridTriangles(RoundedBoxPart& part, quint32 first, int rows, int columns, GridTurn turn)
{
    const quint32 step = quint32(columns);
    // The last row and column only close cells: 9 x 9 vertices give 8 x 8 cells and 128 triangles,
    // a single row none.
    for (int row = 0; row + 1 < rows; ++row) {
        const quint32 start = first + quint32(row) * step;
        for (quint32 n = 0; n + 1 < step; ++n) {
            const quint32 a = start + n, b = a + 1, c = a + step, d = c + 1;
            if (turn == GridTurn::RowThenColumn) {
                part.Triangle(a, b, c);
                part.Triangle(c, b, d);
            } else {
                part.Triangle(a, c, b);
                part.Triangle(b, c, d);
            }
        }
    }
}

void AddTorusPatch(RoundedBoxPart& part, const RoundedVec3& C, const RoundedVec3& A, const RoundedVec3& B,
                   const RoundedVec3& X, const RoundedVec2& t0, const RoundedVec2& t1, const RoundedVec2& t2,
                   const RoundedVec2& t3, int first, int last, float R1, float R2)
{
    const RoundedBoxAngles& table = RoundedBoxAngles::Table();
    const quint32 start = part.Next();
    for (int i = first; i <= last; ++i) {
        // Needs first < last; equal values would make this 0 / 0.
        const float t = float(i - first) / float(last - first);
        const RoundedVec3 W = A * table.cosine[i] + B * table.sine[i];
        const RoundedVec2 left = LerpUV(t0, t2, t);
        const RoundedVec2 right = LerpUV(t1, t3, t);
        for (int n = 0; n <= 8; ++n) {
            const float sinPhi = table.sine[8 + n];
            const float cosPhi = table.cosine[8 + n];
            // The bend is centred R1 - R2 out along W. With R1 = 2 and R2 = 1, rho grows from
            // about 1.71 at column 0 to 2 at column 8.
            const float rho = R2 * sinPhi + (R1 - R2);
            part.Add(C + W * rho + X * (R2 * cosPhi), W * sinPhi + X * cosPhi,
                     LerpUV(left, right, float(n) / 8.0f));
        }
    }
    AddGridTriangles(part, start, last - first + 1, 9, GridTurn::RowThenColumn);
}

void AddBlendPatch(RoundedBoxPart& part, const RoundedVec3& C, const RoundedVec3& A, const RoundedVec3& B,
                   const RoundedVec3& X, const RoundedVec2& t0, const RoundedVec2& t1, const RoundedVec2& t2,
                   const RoundedVec2& t3, int first, int last, float R1, float R2)
{
    // Without R2 every row would lie flat in the plane through C across X, while the normals still
    // tilted.
    if (R2 == 0.0f)
        return;
    const RoundedBoxAngles& table = RoundedBoxAngles::Table();
    const quint32 start = part.Next();
    const quint32 columns = quint32(last - first + 1);
    for (int r = 8; r <= 16; ++r) {
        const float sigma = float(r) * R1 / 16.0f;
        // The shift and the added radius use the same sigma, so the surface moves by sigma (W - A
        // - B): at W = A that is -sigma B.
        const float rho = R2 * table.sine[r] + sigma;
        const RoundedVec3 centre = C + X * (R2 * table.cosine[r]) - (A + B) * sigma;
        const RoundedVec3 normalAlongX = X * table.cosine[r];
        const float t = float(r - 8) / 8.0f;
        const RoundedVec2 left = LerpUV(t0, t2, t);
        const RoundedVec2 right = LerpUV(t1, t3, t);
        for (int n = first; n <= last; ++n) {
            const RoundedVec3 W = A * table.cosine[n] + B * table.sine[n];
            part.Add(centre + W * rho, normalAlongX + W * table.sine[r],
                     LerpUV(left, right, float(n - first) / float(last - first)));
        }
    }
    // Rows here follow the bend around X and columns the turn from A to B, the reverse of the
    // torus grid, so the opposite turn keeps the same winding.
    AddGridTriangles(part, start, 9, int(columns), GridTurn::ColumnThenRow);
}
