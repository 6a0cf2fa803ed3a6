// A host mesh node's parts in the form the mesh checks take.
#pragma once

#include <vortatest/recording_mesh_builder.h>

#include <foundation/BBox.h>

#include <vorta/Materials.h>
#include <vorta/Mesh.h>
#include <vorta/Scene.h>

#include <QString>
#include <QStringList>
#include <vector>

// Copies the name, geometry and material of each mesh of a node into plain part records, so that
// checks written for a recorded build also work on a finished node. The name list and the bounding
// box are then computed from such records alone, without the node.
inline std::vector<RecordingMeshBuilder::Part> PartsOf(IMeshNode* node)
{
    std::vector<RecordingMeshBuilder::Part> parts;
    for (IMesh* mesh : node->GetMeshes()) {
        RecordingMeshBuilder::Part part;
        part.name = mesh->GetName();
        part.vertices = mesh->GetVertices();
        part.indices = mesh->GetIndices();
        // Read without a null test, so each mesh must have a material.
        part.material = mesh->GetMaterial()->GetName();
        part.parameters = mesh->GetMaterial()->GetParameters();
        parts.push_back(part);
    }
    return parts;
}

// Keeps part order and repeats, so two parts named alike give two entries.
inline QStringList NamesOf(const std::vector<RecordingMeshBuilder::Part>& parts)
{
    QStringList names;
    for (const RecordingMeshBuilder::Part& part : parts)
        names << part.name;
    return names;
}

// The box of every part, or of the parts of one material.
inline TBBox<float> BoundsOf(const std::vector<RecordingMeshBuilder::Part>& parts,
                             const QString& material = QString())
{
    // Stays the result when no part matches the material; vertices count even if no index uses
    // them.
    TBBox<float> box = TBBox<float>::Empty();
    for (const RecordingMeshBuilder::Part& part : parts)
        if (material.isEmpty() || part.material == material)
            for (const Vertex& v : part.vertices)
                box.Grow(v.pos);
    return box;
}
