/*
 * Adds the curved pieces at corner k of a rounded box face to a part. The dome and the bowl
 * compute their own vertices from a shared sine and cosine table and join them as a grid; the
 * elbows and blends pass a centre, three directions, texture corners and a range of table steps to
 * a patch function. Elbows and blends come in pairs, one for side k and one for the side before
 * it, found with Prev(k).
 */
#include "rounded_box_corner.h"

// Texture change per unit of length along the edge from k to the next corner: 0.5 over a length of
// 10 gives 0.05. The two Q points must differ, as their distance is the divisor.
RoundedVec2 RoundedBoxFace::Gradient(int k) const
{
    return (U[Next(k)] - U[k]) / Length(Q[Next(k)] - Q[k]);
}

void AddDome(RoundedBoxPart& part, const RoundedBoxFace& face, int k)
{
    const RoundedBoxAngles& table = RoundedBoxAngles::Table();
    const int p = RoundedBoxFace::Prev(k);
    const float Ek = face.E[k];
    const float d = face.F[k] - Ek;
    const RoundedVec3 C = face.Q[k] - face.N * Ek + (face.D[k] - face.D[p]) * d;
    // With a sharp side (Ek 0) every row of the dome is one point and no triangle uses it;
    // those vertices keep the corner's texture coordinates instead of infinite ones.
    const float kappa = Ek != 0.0f ? d / (Ek * kRoundedQuarterPi) : 0.0f;
    // kappa is d measured in eighth-turn arcs of radius Ek, so the texture advances over d at the
    // same rate as over the arc. With d equal to Ek it is 4 / pi, about 1.27; with d 0 the base is
    // simply U[k].
    const RoundedVec2 base = face.U[k] - (face.O[p] + face.O[k]) * kappa;

    // Read before the first Add, since the grid's triangles count from this index.
    const quint32 first = part.Next();
    for (int i = 0; i <= 16; ++i) {
        const RoundedVec3 W = face.D[p] * table.sine[i] - face.D[k] * table.cosine[i];
        const RoundedVec2 across = face.O[p] * table.cosine[i] + face.O[k] * table.sine[i];
        for (int n = 0; n <= 8; ++n) {
            // d only widens the ring, so it enters the position but not the normal.
            const float rho = Ek * table.sine[n] + d;
            part.Add(C + face.N * (Ek * table.cosine[n]) + W * rho,
                     face.N * table.cosine[n] + W * table.sine[n], base + across * (float(n) / 8.0f + kappa));
        }
    }
    // Rows and columns must match the loops: 17 * 9 = 153 vertices.
    AddGridTriangles(part, first, 17, 9, GridTurn::RowThenColumn);
}

void AddElbowOfSide(RoundedBoxPart& part, const RoundedBoxFace& face, int k)
{
    const int p = RoundedBoxFace::Prev(k);
    const RoundedVec2 Uk = face.U[k];
    AddTorusPatch(part, face.Q[k] - face.N * face.E[k], face.D[p], face.N, -face.D[k],
                  Uk + face.O[k] + face.O[p], Uk + face.O[k], Uk + face.O[p], Uk, 8, 16, face.E[k],
                  face.F[k]);
}

// Counterpart of AddElbowOfSide: the three directions move round by one place, the table steps are
// 0 to 8 instead of 8 to 16, and E comes from the previous side. The four texture corners are the
// same points in another order.
void AddElbowOfPreviousSide(RoundedBoxPart& part, const RoundedBoxFace& face, int k)
{
    const int p = RoundedBoxFace::Prev(k);
    const RoundedVec2 Uk = face.U[k];
    AddTorusPatch(part, face.Q[k] - face.N * face.E[p], face.N, -face.D[k], face.D[p], Uk + face.O[k], Uk,
                  Uk + face.O[k] + face.O[p], Uk + face.O[p], 0, 8, face.E[p], face.F[k]);
}

void AddBowl(RoundedBoxPart& part, const RoundedBoxFace& face, int k)
{
    const RoundedBoxAngles& table = RoundedBoxAngles::Table();
    const int p = RoundedBoxFace::Prev(k);
    const float Ek = face.E[k];
    const float alpha = face.alpha[k];
    const RoundedVec3 Qa = face.Q[k] - face.N * Ek;
    const RoundedVec2 ta = face.U[k];
    const RoundedVec3 slant = face.D[p] - face.D[k];
    const RoundedVec2 outer = face.O[p] + face.O[k];

    const quint32 first = part.Next();
    for (int i = 0; i <= 8; ++i) {
        const float mu = float(i) * alpha / 16.0f;
        // lambda is -mu in eighth-turn arcs of radius Ek, the unit kappa has in the dome. With Ek
        // 2 and alpha -1, the last row has mu -0.5, lambda about 0.318 and spread 0.682. E[k] must
        // not be 0 here.
        const float lambda = (alpha / (-Ek * 1.5707964f)) * (float(i) / 8.0f);
        const float spread = float(i) / 8.0f - lambda;
        for (int n = 0; n <= 16; ++n) {
            const RoundedVec3 W = face.D[p] * table.sine[n] - face.D[k] * table.cosine[n];
            part.Add(Qa + face.N * (Ek * table.cosine[i]) - slant * mu + W * (Ek * table.sine[i] + mu),
                     face.N * table.cosine[i] + W * table.sine[i],
                     ta + outer * lambda +
                         (face.O[p] * table.cosine[n] + face.O[k] * table.sine[n]) * spread);
        }
    }
    // The loops are swapped against the dome, 9 rows of 17, hence the other turn for the
    // triangles.
    AddGridTriangles(part, first, 9, 17, GridTurn::ColumnThenRow);
}

void AddBlendOfSide(RoundedBoxPart& part, const RoundedBoxFace& face, int k)
{
    const int p = RoundedBoxFace::Prev(k);
    const float Fk = face.F[k];
    const RoundedVec2 ta = face.U[k];
    const RoundedVec2 g = face.Gradient(k);
    // One texture corner is moved along the edge by half of alpha, which the gradient converts
    // from length to texture units: alpha 4 at 0.05 per unit moves it by 0.1.
    AddBlendPatch(part, face.P[k] + (face.D[k] - face.D[p] - face.N) * Fk, face.N, -face.D[k], face.D[p],
                  ta + face.O[k] + g * (face.alpha[k] / 2.0f), ta + face.O[k] + face.O[p], ta, ta + face.O[p],
                  0, 8, -face.alpha[k], Fk);
}

// Mirrors AddBlendOfSide with beta and the gradient of the previous side. That edge ends at this
// corner, so the texture shift is subtracted instead of added.
void AddBlendOfPreviousSide(RoundedBoxPart& part, const RoundedBoxFace& face, int k)
{
    const int p = RoundedBoxFace::Prev(k);
    const float Fk = face.F[k];
    const RoundedVec2 ta = face.U[k];
    const RoundedVec2 g = face.Gradient(p);
    AddBlendPatch(part, face.P[k] + (face.D[k] - face.D[p] - face.N) * Fk, face.D[p], face.N, -face.D[k],
                  ta + face.O[k] + face.O[p], ta + face.O[p] - g * (face.beta[p] / 2.0f), ta + face.O[k], ta,
                  8, 16, -face.beta[p], Fk);
}
