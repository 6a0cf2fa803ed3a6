// Evaluating a model's animation and skin.
#pragma once

#include "model_data.h"

#include <vector>

// Local transforms of every node at `tick` of the model's animation (nodes without a track,
// or every node when `rest`, keep their own transform). Keys are interpolated linearly,
// rotations spherically; times outside the keys take the nearest key.
std::vector<aiMatrix4x4> LocalTransforms(const ModelData& model, double tick, bool rest);

// Model-space transforms from local ones (parents come before their children).
std::vector<aiMatrix4x4> GlobalTransforms(const ModelData& model, const std::vector<aiMatrix4x4>& local);

// A part's geometry in model space under the given node transforms: skinned parts by
// linear-blend skinning (weights normalised; a vertex without weight follows the part's node),
// others by their node's transform. Normals go by the inverse transpose, tangents and binormals
// by the transform itself; all three are renormalised.
struct PosedGeometry
{
    std::vector<aiVector3D> positions, normals, tangents, binormals;
};
void PosePart(const ModelPart& part, const std::vector<aiMatrix4x4>& global, PosedGeometry& out);

// Applies a linear map to a direction as a normal (by the inverse transpose, via the cofactor
// matrix so that singular maps still give a direction), renormalised; `fallback` when the
// result has no length.
aiVector3D TransformNormal(const aiMatrix3x3& m, const aiVector3D& n, const aiVector3D& fallback);
// Applies a linear map to a surface direction, renormalised; `fallback` when it has no length.
aiVector3D TransformDirection(const aiMatrix3x3& m, const aiVector3D& d, const aiVector3D& fallback);
