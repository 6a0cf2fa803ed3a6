// Deliverables as the build put them in its plug-in folder, and checks of meshes that every book
// built from the shipped templates passes.
#pragma once

#include <vortatest/built_plugin.h>
#include <vortatest/mesh_node_parts.h>
#include <vortatest/recording_mesh_builder.h>

#include <vorta/IPlugin.h>
#include <vorta/Materials.h>
#include <vorta/Scene.h>

#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <cmath>
#include <gtest/gtest.h>

// Indices in range and whole triangles, finite unit normals, and every triangle clockwise seen
// from the side its normals point to.
inline void ExpectSoundPart(const RecordingMeshBuilder::Part& part)
{
    SCOPED_TRACE(part.name.toStdString() + " (" + part.material.toStdString() + ")");
    ASSERT_FALSE(part.indices.empty());
    EXPECT_EQ(part.indices.size() % 3, 0u);
    for (quint32 i : part.indices)
        ASSERT_LT(i, part.vertices.size());
    int notUnit = 0, notClockwise = 0, notFinite = 0;
    for (const Vertex& v : part.vertices) {
        for (float f : {v.pos.x, v.pos.y, v.pos.z, v.u, v.v})
            if (!std::isfinite(f))
                ++notFinite;
        if (!(std::fabs(Length(v.normal) - 1.0f) < 1e-3f))
            ++notUnit;
    }
    for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
        const Vertex& a = part.vertices[part.indices[t]];
        const Vertex& b = part.vertices[part.indices[t + 1]];
        const Vertex& c = part.vertices[part.indices[t + 2]];
        const TVec3<float> face = Cross(b.pos - a.pos, c.pos - a.pos);
        // Triangles squeezed to no area by a deformation have no side.
        if (Length(face) < 1e-9f)
            continue;
        if (!(Dot(face, a.normal + b.normal + c.normal) < 0.0f))
            ++notClockwise;
    }
    EXPECT_EQ(notFinite, 0);
    EXPECT_EQ(notUnit, 0) << "normals that are not of unit length";
    EXPECT_EQ(notClockwise, 0) << "triangles not clockwise seen from their normals' side";
}
