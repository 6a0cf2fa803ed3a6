// The world-space triangles of one rendering, their scene box and the candidate split planes
// of the kd-tree build.
#pragma once

#include "scene_triangle.h"

#include <foundation/Matrix.h>

#include <memory>
#include <vector>

class IMeshNode;
class IMaterial;
class ISceneMaterialsSetup;

class TriangleStore
{
public:
    TriangleStore();

    // Destroys all triangles, empties the box and the planes; the fast flag stays.
    void Clear();
    // Takes ownership and grows the scene box.
    void Add(std::unique_ptr<SceneTriangle> triangle);
    // Appends without growing the scene box.
    void AddPlaceholder(std::unique_ptr<SceneTriangle> triangle)
    {
        triangles_.push_back(std::move(triangle));
    }
    void AddPlane(int axis, float coordinate);
    // Sorts each axis's planes ascending and drops equal neighbours.
    void SortPlanes();

    size_t Count() const { return triangles_.size(); }
    const SceneTriangle& Triangle(size_t i) const { return *triangles_[i]; }
    const TBBox<float>& SceneBox() const { return sceneBox_; }
    const std::vector<float>& Planes(int axis) const { return planes_[axis]; }

    bool Fast() const { return fast_; }
    void SetFast(bool fast) { fast_ = fast; }

    // The running mesh index of one scene walk.
    struct Adder
    {
        TriangleStore* store;
        int64_t meshIndex;
    };
    // Turns the node's parts into world-space triangles (global matrix M), enters each part's
    // material, and adds the upper faces of the node's box as candidate planes. Triples with
    // an index outside the part's vertices are skipped.
    static void AddMeshNode(Adder& adder, const IMeshNode* node, const Matrix& M,
                            ISceneMaterialsSetup* materials);

private:
    TBBox<float> sceneBox_;
    std::vector<std::unique_ptr<SceneTriangle>> triangles_;
    bool fast_ = false;
    std::vector<float> planes_[3];
};
