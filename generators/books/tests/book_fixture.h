// A windowless host whose model factory makes scripted models for the book templates, a recording
// generator host and a recording builder: the books' builds followed call by call.
#pragma once

#include <generatorframe/plugin_context.h>

#include <vortatest/recording_generator_host.h>
#include <vortatest/recording_mesh_builder.h>
#include <vortatest/scripted_models.h>
#include <vortatest/test_host.h>

#include <vorta/Functions.h>
#include <vorta/Generators.h>

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>

// A part from triangles given as their corner positions; each vertex gets the normal given,
// texture u from the list (or 0).
inline ScriptedPart Triangles(const QString& name, const QString& material,
                              const std::vector<TVec3<float>>& corners,
                              const TVec3<float>& normal = {0, 0, 1}, const std::vector<float>& us = {})
{
    ScriptedPart part;
    part.name = name;
    part.material = material;
    for (size_t i = 0; i < corners.size(); ++i) {
        Vertex v{};
        v.pos = corners[i];
        v.normal = normal;
        v.u = i < us.size() ? us[i] : 0.0f;
        v.mark = -1;
        part.vertices.push_back(v);
        part.indices.push_back(quint32(i));
    }
    return part;
}

inline TBBox<float> Box(float x0, float y0, float z0, float x1, float y1, float z1)
{
    return {{x0, y0, z0}, {x1, y1, z1}};
}

inline TBBox<float> BoundsOf(const RecordingMeshBuilder::Part& part)
{
    TBBox<float> box = TBBox<float>::Empty();
    for (const Vertex& v : part.vertices)
        box.Grow(v.pos);
    return box;
}

inline TBBox<float> BoundsOf(const std::vector<RecordingMeshBuilder::Part>& parts)
{
    TBBox<float> box = TBBox<float>::Empty();
    for (const RecordingMeshBuilder::Part& part : parts)
        box.Grow(BoundsOf(part));
    return box;
}

inline bool AllFinite(const std::vector<RecordingMeshBuilder::Part>& parts)
{
    for (const RecordingMeshBuilder::Part& part : parts)
        for (const Vertex& v : part.vertices)
            for (float f : {v.pos.x, v.pos.y, v.pos.z, v.normal.x, v.normal.y, v.normal.z, v.u, v.v})
                if (!std::isfinite(f))
                    return false;
    return true;
}

class BookTest : public ::testing::Test
{
protected:
    void SetUp() override { SetPluginContext(host.Context()); }
    void TearDown() override { SetPluginContext(nullptr); }

    // The model made for the template resource at path.
    void SetTemplate(const QString& path, const ScriptedModel& model)
    {
        host.Models().SetModel(ReadAllFile(path), model);
        names.insert(ReadAllFile(path), path);
    }

    // The template paths the factory made model nodes for, in order.
    QStringList CreatedTemplates()
    {
        QStringList created;
        for (const auto& record : host.Models().Created())
            created << names.value(record->createdFrom, "?");
        return created;
    }

    // A fresh build into the recording builder.
    void Build(IGenerator& generator)
    {
        builder.Clear();
        generator.BuildMesh(&builder);
    }

    const RecordingMeshBuilder::Part& Part(const QString& name)
    {
        const RecordingMeshBuilder::Part* part = builder.Find(name);
        if (!part) {
            ADD_FAILURE() << "no part " << name.toStdString();
            static RecordingMeshBuilder::Part none;
            return none;
        }
        return *part;
    }

    TestHost host;
    RecordingGeneratorHost generatorHost;
    RecordingMeshBuilder builder;
    QMap<QByteArray, QString> names;
};
