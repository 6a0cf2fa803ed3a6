// Tangent and binormal of a mesh vertex from one of its triangles.
//
// Works on any vertex record with TVec3<float> members pos, normal, tangent, binormal and float
// members u, v (the host's 60-byte Vertex); a template so that the foundation does not depend
// on the SDK headers.
#pragma once

#include <foundation/Vector.h>

// Rewrites the normal, tangent and binormal of a from the triangle (a, b, c); b and c are not
// changed, nor is any other member of a. The normal is stored normalised; tangent and binormal
// are made orthogonal to the normal (not to each other) and normalised. Degenerate texture
// coordinates give the tangent (1, 0, 0) and the binormal (0, 1, 0) before that.
template <typename V> void ComputeTangentBasis(V& a, const V& b, const V& c)
{
    const TVec3<float> e1 = a.pos - b.pos;
    const TVec3<float> e2 = a.pos - c.pos;
    const float s1 = a.u - b.u;
    const float t1 = a.v - b.v;
    const float s2 = a.u - c.u;
    const float t2 = a.v - c.v;
    const float det = s1 * t2 - t1 * s2;

    TVec3<float> tangent;
    TVec3<float> binormal;
    if (det == 0.0f) {
        tangent = {1.0f, 0.0f, 0.0f};
        binormal = {0.0f, 1.0f, 0.0f};
    } else {
        // Scaling by det rather than dividing keeps the sign; the normalising below undoes it.
        tangent = (e1 * t2 - e2 * t1) * det;
        binormal = (e2 * s1 - e1 * s2) * det;
    }

    TVec3<float> normal = a.normal;
    const float normalLength = Length(normal);
    if (normalLength != 0.0f)
        normal /= normalLength;

    tangent -= normal * Dot(normal, tangent);
    const float tangentLength = Length(tangent);
    if (tangentLength != 0.0f)
        tangent /= tangentLength;

    binormal -= normal * Dot(normal, binormal);
    const float binormalLength = Length(binormal);
    if (binormalLength != 0.0f)
        binormal /= binormalLength;

    a.normal = normal;
    a.tangent = tangent;
    a.binormal = binormal;
}
