// A host mesh node's parts in the form the mesh checks take.
#pragma once

#include <vortatest/recording_mesh_builder.h>

#include <vorta/Materials.h>
#include <vorta/Mesh.h>
#include <vorta/Scene.h>

#include <vector>

// Copies each mesh of a host node into a recorder part with its material's name, so every mesh
// needs a material; BoundsOf then boxes such parts.
inline std::vector<RecordingMeshBuilder::Part> PartsOf(IMeshNode* node)
{
    std::vector<RecordingMeshBuilder::Part> parts;
    for (IMesh* mesh : node->GetMeshes()) {
        RecordingMeshBuilder::Part part;
        part.name = mesh->GetName();
        part.vertices = mesh->GetVertices();
        part.indices = mesh->GetIndices();
        part.material = mesh->GetMaterial()->GetName();
        parts.push_back(part);
    }
    return parts;
}

inline TBBox<float> BoundsOf(const std::vector<RecordingMeshBuilder::Part>& parts)
{
    // Growing from the empty box lets the first vertex set both corners; without vertices the
    // empty box comes back.
    TBBox<float> box = TBBox<float>::Empty();
    for (const RecordingMeshBuilder::Part& part : parts)
        for (const Vertex& v : part.vertices)
            box.Grow(v.pos);
    return box;
}
