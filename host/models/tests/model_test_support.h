/*
 * Loads model bytes through the Assimp factory and records the meshes the node emits, so tests can
 * compare positions within a tolerance. Emit can run again after each pose change and returns a
 * fresh recording.
 */
#pragma once

#include "recording_builder.h"

#include <hostmodels/assimp_model_factory.h>
#include <vorta/Mesh.h>
#include <vorta/Models.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

inline std::unique_ptr<ModelNode> LoadModel(const QByteArray& bytes, const QVariantMap& materials = {})
{
    AssimpModelFactory factory;
    std::unique_ptr<ModelNode> node(factory.CreateModelNode(bytes));
    EXPECT_TRUE(node) << "the factory refused the model";
    // EXPECT_TRUE records a failure without returning, so null must be skipped here and still
    // reaches the caller.
    if (node)
        node->Load(bytes, materials, nullptr);
    return node;
}

inline std::vector<RecordedPart> Emit(ModelNode& node)
{
    PartRecorder recorder;
    node.EmitMeshes(&recorder);
    // A node that calls Begin or End itself fails here.
    EXPECT_EQ(recorder.begins, 0);
    EXPECT_EQ(recorder.ends, 0);
    return recorder.parts;
}

struct V3
{
    float x, y, z;
};

inline bool Near(const TVec3<float>& a, V3 b, float eps = 1e-5f)
{
    return std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps && std::fabs(a.z - b.z) < eps;
}

inline std::string Str(const TVec3<float>& a)
{
    return "(" + std::to_string(a.x) + ", " + std::to_string(a.y) + ", " + std::to_string(a.z) + ")";
}

inline float Len(const TVec3<float>& a)
{
    return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}

inline float Dot(const TVec3<float>& a, const TVec3<float>& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The vertex at that position, or null.
inline const Vertex* VertexAt(const RecordedPart& part, V3 p, float eps = 1e-5f)
{
    // The first match wins; the pointer lasts only while the part's vertices do.
    for (const Vertex& v : part.vertices)
        if (Near(v.pos, p, eps))
            return &v;
    return nullptr;
}

// Variadic, since the commas between the coordinates would split one argument.
#define EXPECT_VEC(actual, ...)                                                                              \
    EXPECT_TRUE(Near((actual), V3{__VA_ARGS__})) << Str(actual) << " expected (" #__VA_ARGS__ ")"
