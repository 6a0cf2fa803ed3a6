// A glTF 2.0 scene assembled from kit meshes and written as one self-contained .gltf text:
// every buffer embedded as a base64 data URI, one primitive per mesh, a name on every node,
// mesh and material, linear animation samplers, skins with inverse bind matrices.
#pragma once

#include "mesh_kit.h"

#include <array>
#include <string>
#include <vector>

namespace modelgen {

struct GltfMaterial
{
    std::string name;
    std::array<float, 4> baseColor{1, 1, 1, 1}; // alpha below 1 is written as blended
    float roughness = 0.8f;
};

// One mesh of one primitive.
struct GltfMesh
{
    std::string name;
    Mesh geometry;
    int material = -1;
};

struct GltfNode
{
    std::string name;
    Vec3 translation{};
    std::array<double, 4> rotation{0, 0, 0, 1}; // quaternion x, y, z, w
    Vec3 scale{1, 1, 1};
    int mesh = -1;
    int skin = -1;
    int parent = -1;
    std::vector<int> children;
};

// Joints are nodes; the inverse bind matrices are taken from the joints' rest transforms.
struct GltfSkin
{
    std::string name;
    std::vector<int> joints;
    int skeleton = -1;
};

enum class AnimationPath
{
    Translation,
    Rotation,
    Scale
};

// Keys of one node property; values hold x, y, z (and w for rotations).
struct GltfChannel
{
    int node = -1;
    AnimationPath path = AnimationPath::Translation;
    std::vector<double> times; // seconds, increasing
    std::vector<std::array<double, 4>> values;
};

struct GltfAnimation
{
    std::string name;
    std::vector<GltfChannel> channels;
};

class GltfDocument
{
public:
    explicit GltfDocument(std::string sceneName);

    // The index of the material of that name, added on first use.
    int Material(const std::string& name, std::array<float, 4> baseColor = {1, 1, 1, 1},
                 float roughness = 0.8f);
    // A node under `parent` (-1: a root of the scene).
    int AddNode(const std::string& name, int parent = -1, Vec3 translation = {});
    // A node holding one mesh of one material.
    int AddMeshNode(const std::string& nodeName, int parent, const std::string& meshName, Mesh geometry,
                    int material);
    int AddSkin(const std::string& name, std::vector<int> joints, int skeleton);
    GltfAnimation& AddAnimation(const std::string& name);

    GltfNode& Node(int index) { return nodes.at(static_cast<size_t>(index)); }
    const std::vector<GltfNode>& Nodes() const { return nodes; }
    const std::vector<GltfMesh>& Meshes() const { return meshes; }
    const std::vector<GltfMaterial>& Materials() const { return materials; }
    const std::vector<GltfSkin>& Skins() const { return skins; }
    const std::vector<GltfAnimation>& Animations() const { return animations; }

    // Rest transform of a node in scene space, column-major as glTF stores matrices.
    std::array<double, 16> GlobalMatrix(int node) const;

    // Checks the document (names, indices, weights, key times) and writes it; throws
    // std::invalid_argument on the first problem found.
    std::string Write() const;

private:
    void Validate() const;

    std::string sceneName;
    std::vector<GltfNode> nodes;
    std::vector<int> roots;
    std::vector<GltfMesh> meshes;
    std::vector<GltfMaterial> materials;
    std::vector<GltfSkin> skins;
    std::vector<GltfAnimation> animations;
};

// Column-major 4x4 helpers (glTF's layout).
std::array<double, 16> ComposeTrs(Vec3 t, const std::array<double, 4>& q, Vec3 s);
std::array<double, 16> MultiplyMatrices(const std::array<double, 16>& a, const std::array<double, 16>& b);
std::array<double, 16> InvertMatrix(const std::array<double, 16>& m);

} // namespace modelgen
