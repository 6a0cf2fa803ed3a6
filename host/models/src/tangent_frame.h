// Tangents and binormals from texture coordinates, for models that carry none.
#pragma once

#include <assimp/types.h>

#include <QtGlobal>
#include <vector>

// For each vertex: the tangent (direction in which u grows) and the binormal (direction in
// which v grows), both in the plane of its normal and of unit length. Where the texture
// coordinates give no direction (no uv, degenerate triangles), any unit tangent
// perpendicular to the normal and binormal = tangent x normal.
void ComputeTangentFrame(const std::vector<aiVector3D>& positions, const std::vector<aiVector3D>& normals,
                         const std::vector<float>& u, const std::vector<float>& v,
                         const std::vector<quint32>& indices, std::vector<aiVector3D>& tangents,
                         std::vector<aiVector3D>& binormals);
