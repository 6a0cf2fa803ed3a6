// A deliverable as the build put it in its plug-in folder, and a host mesh node's
// parts in the form the checks take.
#pragma once

#include <vortatest/recording_mesh_builder.h>

#include <vorta/IPlugin.h>
#include <vorta/Materials.h>
#include <vorta/Mesh.h>
#include <vorta/Scene.h>

#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <vector>

// The library of a deliverable in the build's plug-in folder ("" when it was not built).
inline QString BuiltPluginPath(const QString& deliverable)
{
    const QString path =
        QDir(qEnvironmentVariable("CARTANA_PLUGIN_DIR")).filePath("lib" + deliverable + ".so");
    return QFileInfo::exists(path) ? path : QString();
}

struct BuiltPlugin
{
    explicit BuiltPlugin(const QString& deliverable) : loader(BuiltPluginPath(deliverable))
    {
        object = loader.instance();
        plugin = qobject_cast<IPlugin*>(object);
    }

    QPluginLoader loader;
    QObject* object = nullptr;
    IPlugin* plugin = nullptr;
};

inline std::vector<RecordingMeshBuilder::Part> PartsOf(IMeshNode* node)
{
    std::vector<RecordingMeshBuilder::Part> parts;
    for (IMesh* mesh : node->GetMeshes()) {
        RecordingMeshBuilder::Part part;
        part.name = mesh->GetName();
        part.vertices = mesh->GetVertices();
        part.indices = mesh->GetIndices();
        part.material = mesh->GetMaterial()->GetName();
        part.parameters = mesh->GetMaterial()->GetParameters();
        parts.push_back(part);
    }
    return parts;
}

inline TBBox<float> BoundsOf(const std::vector<RecordingMeshBuilder::Part>& parts)
{
    TBBox<float> box = TBBox<float>::Empty();
    for (const RecordingMeshBuilder::Part& part : parts)
        for (const Vertex& v : part.vertices)
            box.Grow(v.pos);
    return box;
}
