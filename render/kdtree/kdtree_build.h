// The surface-area kd-tree build over the triangle store: top-down, depth first, straddling
// triangles clipped against both child boxes, child boxes shrunk to what they hold.
#pragma once

#include <foundation/BBox.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class IKDTreeInternals;
class TriangleStore;

struct KdNode
{
    std::unique_ptr<KdNode> left;
    std::unique_ptr<KdNode> right;
    int axis = 0;
    float position = 0.0f;
    TBBox<float> box = TBBox<float>::Empty();
    bool leaf = true;
    // Indices into the store of the triangles that overlap the node (kept for leaves only).
    std::vector<uint64_t> ids;
};

namespace KdBuild {

constexpr float kMinimumVolume = 0.000008f;
constexpr size_t kMinimumTriangles = 9;
constexpr float kMinimumExtent = 0.02f;
constexpr float kSnapDistance = 0.02f;
constexpr int kFastBins = 4;

// Half the surface of a valid box; 0 for an inverted one.
float Area(const TBBox<float>& box);
float Volume(const TBBox<float>& box);

// floor(ln N + 2) for N > 0, else 0.
int MaxDepth(size_t triangles);

// Split candidates of one axis of a node's box with count triangles.
std::vector<float> Candidates(const TBBox<float>& box, int axis, size_t count, const TriangleStore& store);

struct Classification
{
    std::vector<uint64_t> left;
    std::vector<uint64_t> right;
    size_t leftCount = 0;
    size_t rightCount = 0;
    // The shrunken child boxes (inverted for a side that received nothing).
    TBBox<float> leftBox;
    TBBox<float> rightBox;
    float cost = 0.0f;
};

// Sorts the node's triangles to the two sides of the plane; the id lists are filled only when
// keepIds is set (cost evaluation needs the counts alone).
void Classify(const KdNode& node, int axis, float position, const TriangleStore& store, bool keepIds,
              Classification& out);

// Split costs of many candidates on one axis of a node, each equal to the cost Classify
// gives, without walking the whole triangle list per candidate: triangles wholly on one side
// come from prefix and suffix unions over the boxes sorted by their extent on the axis, and only
// the straddlers of a candidate are clipped.
class AxisSweep
{
public:
    AxisSweep(const KdNode& node, int axis, const TriangleStore& store);
    float Cost(float position);

private:
    const KdNode& node_;
    int axis_;
    const TriangleStore& store_;
    // Node-local triangle order (index into node.ids) sorted by box maximum / minimum.
    std::vector<float> sortedMax_;
    std::vector<TBBox<float>> prefixByMax_; // union of the first k boxes in that order
    std::vector<float> sortedMin_;
    std::vector<uint32_t> orderByMin_;
    std::vector<TBBox<float>> suffixByMin_; // union of the boxes from k on
    std::vector<float> maxima_;             // by node-local index
    float maxExtent_ = 0.0f;
    std::vector<uint32_t> straddlers_;
};

struct SplitChoice
{
    int axis;
    float position;
};
std::optional<SplitChoice> ChooseSplit(const KdNode& node, const TriangleStore& store);

// Clips a triangle's corners against a box (six half-spaces, x >= min.x first); returns the
// number of vertices kept (at most 6), 0 when nothing is left.
int ClipTriangle(const TVec3<float> corners[3], const TBBox<float>& region, TVec3<float> out[6]);

void Split(KdNode& node, int depth, const TriangleStore& store);

} // namespace KdBuild

// Builds the tree over the tree object's store and hands the root to it.
void BuildTree(IKDTreeInternals* tree);
