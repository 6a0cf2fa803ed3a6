/*
 * Turns mesh nodes into owned world-space triangles and gathers candidate split coordinates for
 * each axis. AddMeshNode transforms a node's parts and passes the triangles through Add, which
 * also grows the scene box. Planes are collected unsorted, so SortPlanes has to run after the last
 * node. The Adder carries the mesh index from node to node, and that index ties triangles to their
 * material entries.
 */
#include "triangle_store.h"

#include "scene_materials.h"

#include <vorta/Mesh.h>
#include <vorta/Scene.h>

#include <algorithm>

TriangleStore::TriangleStore() : sceneBox_(TBBox<float>::Empty()) {}

void TriangleStore::Clear()
{
    triangles_.clear();
    // Add only grows the box, so the old extents would remain without this reset.
    sceneBox_ = TBBox<float>::Empty();
    for (auto& planes : planes_)
        planes.clear();
}

void TriangleStore::Add(std::unique_ptr<SceneTriangle> triangle)
{
    // The box is read before the move, which leaves the pointer null.
    sceneBox_.Grow(triangle->box);
    triangles_.push_back(std::move(triangle));
}

void TriangleStore::AddPlane(int axis, float coordinate)
{
    planes_[axis].push_back(coordinate);
}

void TriangleStore::SortPlanes()
{
    for (auto& planes : planes_) {
        std::sort(planes.begin(), planes.end());
        // std::unique drops only adjacent duplicates, hence the sort first: {3, 1, 3} becomes {1,
        // 3, 3} and then {1, 3}.
        planes.erase(std::unique(planes.begin(), planes.end()), planes.end());
    }
}

void TriangleStore::AddMeshNode(Adder& adder, const IMeshNode* node, const Matrix& M,
                                ISceneMaterialsSetup* materials)
{
    TriangleStore* store = adder.store;
    TBBox<float> box = TBBox<float>::Empty();
    const std::vector<IMesh*> parts = node->GetMeshes();
    std::vector<Vertex> vertices;
    for (size_t i = 0; i < parts.size(); ++i) {
        const IMesh* part = parts[i];
        // The material is entered under the same mesh and part numbers that the triangles below
        // receive.
        if (materials)
            materials->SetMaterial(adder.meshIndex, int64_t(i), part->GetMaterial());
        // The transforms work on this local copy, so the mesh keeps its own coordinates.
        vertices = part->GetVertices();
        for (Vertex& v : vertices) {
            Matrix::TransformPoint(v.pos, M);
            Matrix::RotateVector(v.normal, M);
            Matrix::RotateVector(v.tangent, M);
            Matrix::RotateVector(v.binormal, M);
            box.Grow(v.pos);
        }
        const std::vector<quint32>& indices = part->GetIndices();
        const size_t count = vertices.size();
        // Leftover indices are ignored: with 7 of them the loop runs for k = 0 and 3. Adding to k,
        // rather than subtracting from the size, avoids unsigned wraparound on an empty list.
        for (size_t k = 0; k + 2 < indices.size(); k += 3) {
            const quint32 i0 = indices[k];
            const quint32 i1 = indices[k + 1];
            const quint32 i2 = indices[k + 2];
            // Meshes may come from files: a triple that points outside the part is dropped.
            if (i0 >= count || i1 >= count || i2 >= count)
                continue;
            const Vertex& a = vertices[i0];
            const Vertex& b = vertices[i1];
            const Vertex& c = vertices[i2];
            auto triangle = std::make_unique<SceneTriangle>(adder.meshIndex, int64_t(i), a.pos, b.pos, c.pos);
            triangle->SetUVs({a.u, a.v}, {b.u, b.v}, {c.u, c.v});
            triangle->SetNormals(a.normal, b.normal, c.normal);
            triangle->SetTangents(a.tangent, b.tangent, c.tangent);
            triangle->SetBinormals(a.binormal, b.binormal, c.binormal);
            store->Add(std::move(triangle));
        }
    }
    if (box.IsValid()) {
        store->AddPlane(0, box.max.x);
        store->AddPlane(1, box.max.y);
        store->AddPlane(2, box.max.z);
    }
    // The index advances even for a node that gave no triangles, so it counts nodes.
    ++adder.meshIndex;
}
