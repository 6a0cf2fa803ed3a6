// The four kinds of piece that close a corner of one face of the rounded box, chosen from the
// three radii that meet at that corner of the box: the radii of the face's two sides there and
// the radius of the third edge. Each piece covers the face's share of the corner, out to the 45
// degree lines where the neighbouring faces' pieces continue.
//
//   dome    third edge strictly the roundest (top and bottom faces, where V > T or V > B)
//   elbow   one side strictly the roundest (side faces)
//   bowl    both sides share the largest radius (top and bottom faces, where V < T or V < B)
//   blend   a side and the third edge share the largest radius (side faces)
#pragma once

#include "rounded_box_corner_patch.h"

// The layout of one face, in face-local numbering: side k runs from corner P[k] to P[k + 1]
// (indices modulo 4).
struct RoundedBoxFace
{
    RoundedVec3 N;    // outward normal
    RoundedVec3 P[4]; // box corners
    RoundedVec3 D[4]; // unit(P[k + 1] - P[k]); D[k - 1] points outward across side k
    float E[4];       // radius of the edge along side k
    float F[4];       // radius of the third edge at corner k
    RoundedVec3 Q[4]; // corners of the flat region: each side moved inward by its own radius
    RoundedVec2 U[4]; // texture coordinates of the flat corners
    RoundedVec2 O[4]; // texture offset from flat side k out to the face's texture border
    float alpha[4];   // shift of the start of band k along the side at its 45 degree line ends
    float beta[4];    // the same at its end

    static int Prev(int k) { return (k + 3) & 3; }
    static int Next(int k) { return (k + 1) & 3; }

    // Texture change per unit length along side k of the flat region.
    RoundedVec2 Gradient(int k) const;
};

// The pieces at corner k, as the mesh builder chooses them; each appends its vertices, then its
// triangles, to the part.
void AddDome(RoundedBoxPart& part, const RoundedBoxFace& face, int k);
void AddElbowOfSide(RoundedBoxPart& part, const RoundedBoxFace& face, int k);
void AddElbowOfPreviousSide(RoundedBoxPart& part, const RoundedBoxFace& face, int k);
void AddBowl(RoundedBoxPart& part, const RoundedBoxFace& face, int k);
void AddBlendOfSide(RoundedBoxPart& part, const RoundedBoxFace& face, int k);
void AddBlendOfPreviousSide(RoundedBoxPart& part, const RoundedBoxFace& face, int k);
