#include "kdtree_trace.h"

RayMailbox::RayMailbox(size_t triangles) : entries_(triangles, Entry{~uint64_t(0), false}) {}

void kdTreeTrace::SetTree(std::unique_ptr<KdNode> root)
{
    nodes_.clear();
    references_.clear();
    if (root) {
        size_t nodeCount = 0;
        size_t referenceCount = 0;
        std::vector<const KdNode*> pending{root.get()};
        while (!pending.empty()) {
            const KdNode* n = pending.back();
            pending.pop_back();
            ++nodeCount;
            if (n->leaf) {
                referenceCount += n->ids.size();
            } else {
                pending.push_back(n->left.get());
                pending.push_back(n->right.get());
            }
        }
        nodes_.reserve(nodeCount);
        references_.reserve(referenceCount);
        Flatten(*root);
    }

    if (store_.Count() == 0) {
        // Keeps the triangle arrays non-empty; no leaf refers to it and the scene box stays.
        auto placeholder = std::make_unique<SceneTriangle>(
            -1, -1, TVec3f{1.0f, 0.0f, 0.0f}, TVec3f{0.0f, 1.0f, 0.0f}, TVec3f{0.0f, 0.0f, 1.0f});
        store_.AddPlaceholder(std::move(placeholder));
    }

    compact_.clear();
    compact_.reserve(store_.Count());
    for (size_t i = 0; i < store_.Count(); ++i)
        compact_.push_back(store_.Triangle(i).compact);
}

void kdTreeTrace::Flatten(const KdNode& node)
{
    const size_t index = nodes_.size();
    nodes_.push_back(KdFlatNode{node.box, 0.0f, 0, 0, 0, node.leaf});
    if (node.leaf) {
        KdFlatNode& flat = nodes_[index];
        flat.first = uint32_t(references_.size());
        for (const uint64_t id : node.ids)
            references_.push_back(uint32_t(id));
        flat.second = uint32_t(references_.size());
        return;
    }
    nodes_[index].axis = uint32_t(node.axis);
    nodes_[index].position = node.position;
    nodes_[index].first = uint32_t(nodes_.size());
    Flatten(*node.left);
    nodes_[index].second = uint32_t(nodes_.size());
    Flatten(*node.right);
}

namespace {

inline bool InsideBox(const TVec3f& p, const TBBox<float>& b)
{
    return p.x >= b.min.x && p.x <= b.max.x && p.y >= b.min.y && p.y <= b.max.y && p.z >= b.min.z &&
           p.z <= b.max.z;
}

} // namespace

bool FindNearestHit(const kdTreeTrace& tree, const RayRecord& ray, HitRecord& hit, RayMailbox& mailbox)
{
    hit.t = 1.0f;
    hit.triangle = nullptr;
    hit.exit = false;
    const std::vector<KdFlatNode>& nodes = tree.Nodes();
    if (nodes.empty())
        return false;
    const uint32_t* references = tree.References().data();
    const CompactTriangle* compact = tree.Compact().data();
    const TVec3f& o = ray.origin;
    const TVec3f& s = ray.segment;
    const float inv[3] = {1.0f / s.x, 1.0f / s.y, 1.0f / s.z};
    const bool neg[3] = {s.x < 0.0f, s.y < 0.0f, s.z < 0.0f};
    const bool sameSidePlain = ray.insideCount == 0;
    const uint64_t id = ray.id;
    RaySlopes slopes = ray.slopes;
    slopes.ray = &ray;

    mailbox.Reset();
    mailbox.Push(0);
    while (!mailbox.IsEmpty()) {
        const KdFlatNode& node = nodes[size_t(mailbox.Pop())];
        if (!BoxTest(slopes, node.box))
            continue;
        if (node.leaf) {
            bool accepted = false;
            for (uint32_t r = node.first; r < node.second; ++r) {
                const uint32_t k = references[r];
                if (mailbox.Query(k, id) != 2)
                    continue;
                const bool result = SceneTriangle::IntersectNearest(compact[k], o, s, sameSidePlain, hit);
                mailbox.Store(k, id, result);
                accepted = accepted || result;
            }
            if (accepted) {
                hit.position = o + s * hit.t;
                if (InsideBox(hit.position, node.box))
                    break;
            }
            continue;
        }
        const uint32_t a = node.axis;
        const uint32_t nearChild = neg[a] ? node.second : node.first;
        const uint32_t farChild = neg[a] ? node.first : node.second;
        // A ray lying in the split plane (0 x infinity) visits both sides.
        if (!((node.position - o[int(a)]) * inv[a] >= 1.0f))
            mailbox.Push(int32_t(farChild));
        mailbox.Push(int32_t(nearChild));
    }
    if (hit.t >= 1.0f || !hit.triangle)
        return false;
    const SceneTriangle* tri = hit.triangle;
    hit.position = o + s * hit.t;
    hit.normal = tri->InterpolateNormal(hit.beta, hit.gamma);
    hit.tangent = tri->InterpolateTangent(hit.beta, hit.gamma);
    hit.binormal = tri->InterpolateBinormal(hit.beta, hit.gamma);
    hit.uv = tri->InterpolateUV(hit.beta, hit.gamma);
    return true;
}

const SceneTriangle* FindAnyHit(const kdTreeTrace& tree, const RayRecord& ray, RayMailbox& mailbox)
{
    const std::vector<KdFlatNode>& nodes = tree.Nodes();
    if (nodes.empty())
        return nullptr;
    const uint32_t* references = tree.References().data();
    const CompactTriangle* compact = tree.Compact().data();
    const TVec3f& o = ray.origin;
    const TVec3f& s = ray.segment;
    const bool neg[3] = {s.x < 0.0f, s.y < 0.0f, s.z < 0.0f};
    const uint64_t id = ray.id;
    RaySlopes slopes = ray.slopes;
    slopes.ray = &ray;

    mailbox.Reset();
    mailbox.Push(0);
    while (!mailbox.IsEmpty()) {
        const KdFlatNode& node = nodes[size_t(mailbox.Pop())];
        if (!BoxTest(slopes, node.box))
            continue;
        if (node.leaf) {
            for (uint32_t r = node.first; r < node.second; ++r) {
                const uint32_t k = references[r];
                if (mailbox.Query(k, id) == 1)
                    continue;
                if (SceneTriangle::IntersectAny(compact[k], o, s))
                    return compact[k].identity;
                mailbox.Store(k, id, false);
            }
            continue;
        }
        const uint32_t a = node.axis;
        mailbox.Push(int32_t(neg[a] ? node.first : node.second));
        mailbox.Push(int32_t(neg[a] ? node.second : node.first));
    }
    return nullptr;
}
