/*
 * Works out where a model's nodes and vertices stand at a given tick. LocalTransforms gives node
 * matrices relative to the parent, GlobalTransforms multiplies them down the tree, and PosePart
 * applies the result to one part, blending bones where it is skinned. They are meant to be called
 * in that order, each feeding the next. No state is kept between calls, and the model is not
 * changed.
 */
#include "model_pose.h"

#include <algorithm>
#include <cmath>

namespace {

// The keys must be sorted by time and not empty; LocalTransforms tests for empty lists first. A
// tick outside the keys is held at the nearest end with f = 0.
template <typename Key> const Key* Bracket(const std::vector<Key>& keys, double tick, float& f)
{
    // Returns the key before `tick` and the share f of the way to the next one.
    f = 0;
    if (tick <= keys.front().mTime)
        return &keys.front();
    if (tick >= keys.back().mTime)
        return &keys.back();
    // For keys at 0, 10 and 20 and a tick of 14, this finds 20, so k0 is 10 and f is 0.4. The end
    // tests above guarantee a key on both sides.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), tick, [](double t, const Key& k) { return t < k.mTime; });
    const Key* k1 = &*next;
    const Key* k0 = k1 - 1;
    const double span = k1->mTime - k0->mTime;
    f = span > 0 ? static_cast<float>((tick - k0->mTime) / span) : 1.0f;
    return k0;
}

aiVector3D Sample(const std::vector<aiVectorKey>& keys, double tick)
{
    float f;
    const aiVectorKey* k0 = Bracket(keys, tick, f);
    // The key after k0 is read below, so the last key must leave here.
    if (f <= 0 || k0 == &keys.back())
        return k0->mValue;
    return k0->mValue + (k0[1].mValue - k0->mValue) * f;
}

aiQuaternion Sample(const std::vector<aiQuatKey>& keys, double tick)
{
    float f;
    const aiQuatKey* k0 = Bracket(keys, tick, f);
    aiQuaternion q = k0->mValue;
    if (f > 0 && k0 != &keys.back())
        aiQuaternion::Interpolate(q, k0->mValue, k0[1].mValue, f);
    // Keys come from the file with no promise of unit length, and a longer quaternion would
    // distort the matrix built from it.
    return q.Normalize();
}

// Needs no division, so it also works for a matrix that flattens a direction and has no inverse.
aiMatrix3x3 Cofactor(const aiMatrix3x3& m)
{
    aiMatrix3x3 c;
    c.a1 = m.b2 * m.c3 - m.b3 * m.c2;
    c.a2 = m.b3 * m.c1 - m.b1 * m.c3;
    c.a3 = m.b1 * m.c2 - m.b2 * m.c1;
    c.b1 = m.a3 * m.c2 - m.a2 * m.c3;
    c.b2 = m.a1 * m.c3 - m.a3 * m.c1;
    c.b3 = m.a2 * m.c1 - m.a1 * m.c2;
    c.c1 = m.a2 * m.b3 - m.a3 * m.b2;
    c.c2 = m.a3 * m.b1 - m.a1 * m.b3;
    c.c3 = m.a1 * m.b2 - m.a2 * m.b1;
    return c;
}

aiVector3D UnitOr(const aiVector3D& v, const aiVector3D& fallback)
{
    const float l = v.Length();
    return l > 1e-30f && std::isfinite(l) ? v / l : fallback;
}

aiMatrix4x4 Weighted(const aiMatrix4x4& m, float w)
{
    aiMatrix4x4 r = m;
    for (unsigned i = 0; i < 4; ++i)
        for (unsigned j = 0; j < 4; ++j)
            r[i][j] *= w;
    return r;
}

} // namespace

// Under a scale of (2, 1, 1) the normal direction (1, 1, 0) becomes (1, 2, 0), still at right
// angles to its surface, where the plain matrix would give (2, 1, 0).
aiVector3D TransformNormal(const aiMatrix3x3& m, const aiVector3D& n, const aiVector3D& fallback)
{
    // cof(M) = det(M) M^-T; the sign of det keeps the normal on its side under mirroring.
    const float det = m.Determinant();
    aiVector3D r = Cofactor(m) * n;
    if (det < 0)
        r = -r;
    return UnitOr(r, fallback);
}

aiVector3D TransformDirection(const aiMatrix3x3& m, const aiVector3D& d, const aiVector3D& fallback)
{
    return UnitOr(m * d, fallback);
}

std::vector<aiMatrix4x4> LocalTransforms(const ModelData& model, double tick, bool rest)
{
    std::vector<aiMatrix4x4> local(model.nodes.size());
    for (size_t i = 0; i < model.nodes.size(); ++i)
        local[i] = model.nodes[i].rest;
    if (rest || !model.animated)
        return local;
    for (const ModelTrack& track : model.animation.tracks) {
        aiVector3D scaling, position;
        aiQuaternion rotation;
        // The rest pose is split up so that a part of it without keys keeps its rest value: a
        // track with rotations alone leaves position and scaling alone.
        model.nodes[static_cast<size_t>(track.node)].rest.Decompose(scaling, rotation, position);
        if (!track.positions.empty())
            position = Sample(track.positions, tick);
        if (!track.rotations.empty())
            rotation = Sample(track.rotations, tick);
        if (!track.scalings.empty())
            scaling = Sample(track.scalings, tick);
        local[static_cast<size_t>(track.node)] = aiMatrix4x4(scaling, rotation, position);
    }
    return local;
}

std::vector<aiMatrix4x4> GlobalTransforms(const ModelData& model, const std::vector<aiMatrix4x4>& local)
{
    std::vector<aiMatrix4x4> global(local.size());
    // One pass is enough because a parent stands before its children in model.nodes, so its global
    // matrix is ready when they need it.
    for (size_t i = 0; i < local.size(); ++i) {
        const int parent = model.nodes[i].parent;
        global[i] = parent < 0 ? local[i] : global[static_cast<size_t>(parent)] * local[i];
    }
    return global;
}

void PosePart(const ModelPart& part, const std::vector<aiMatrix4x4>& global, PosedGeometry& out)
{
    const size_t count = part.positions.size();
    out.positions.resize(count);
    out.normals.resize(count);
    out.tangents.resize(count);
    out.binormals.resize(count);
    const aiMatrix4x4& nodeMatrix = global[static_cast<size_t>(part.node)];
    std::vector<aiMatrix4x4> boneMatrices;
    boneMatrices.reserve(part.bones.size());
    // Built once per part, not per vertex. The offset takes a vertex from the mesh's space into
    // the bone's, and the node's global matrix takes it on from there.
    for (const ModelBone& bone : part.bones)
        boneMatrices.push_back(global[static_cast<size_t>(bone.node)] * bone.offset);

    for (size_t i = 0; i < count; ++i) {
        // Also serves a vertex of a skinned part that has no influences, which would otherwise
        // collapse to the origin.
        aiMatrix4x4 m = nodeMatrix;
        if (part.IsSkinned()) {
            float sum = 0;
            for (quint32 k = part.influenceStart[i]; k < part.influenceStart[i + 1]; ++k)
                sum += part.influences[k].weight;
            if (sum > 0) {
                // A default aiMatrix4x4 is the identity, so weighting it by 0 gives the zero
                // matrix to add to.
                aiMatrix4x4 blend = Weighted(aiMatrix4x4(), 0);
                for (quint32 k = part.influenceStart[i]; k < part.influenceStart[i + 1]; ++k) {
                    const ModelInfluence& inf = part.influences[k];
                    // Dividing by the sum makes the shares add up to 1: weights 0.5 and 0.3 count
                    // as 0.625 and 0.375.
                    blend = blend + Weighted(boneMatrices[inf.bone], inf.weight / sum);
                }
                m = blend;
            }
        }
        const aiMatrix3x3 linear(m);
        out.positions[i] = m * part.positions[i];
        // A vector that the matrix shrinks to nothing keeps its unposed value.
        out.normals[i] = TransformNormal(linear, part.normals[i], part.normals[i]);
        out.tangents[i] = TransformDirection(linear, part.tangents[i], part.tangents[i]);
        out.binormals[i] = TransformDirection(linear, part.binormals[i], part.binormals[i]);
    }
}
