// Picking with the scene camera: the ray through a pixel, tested against the triangles of
// every mesh node whose own visibility flag is set (what the views draw).
#include <vorta/Functions.h>
#include <vorta/Mesh.h>
#include <vorta/Scene.h>

#include <cmath>
#include <limits>

namespace {

// A world-space ray; because the direction has unit length, distances found along it are in world
// units.
struct PickRay
{
    TVec3<float> origin;
    TVec3<float> direction; // unit
};

// The nearest hit so far, handed down through the tree walk. Starting at infinity lets the first
// triangle struck win, and node and mesh are set together with t, so they are null until then.
struct Hit
{
    float t = std::numeric_limits<float>::infinity();
    INode* node = nullptr;
    IMesh* mesh = nullptr;
};

// Turns a pixel into a world ray from the camera position. It returns false without a scene, a
// camera or a viewport with area, and the caller must not use the ray then.
bool BuildPickRay(const QPoint& pos, const TVec2<float>& viewport, IScene* scene, PickRay& ray)
{
    // Written as negated comparisons so that a NaN size is refused as well.
    if (!scene || !(viewport.x > 0.0f) || !(viewport.y > 0.0f))
        return false;
    const IFreeCamera* camera = scene->GetCamera();
    if (!camera)
        return false;
    const Matrix& cam = camera->GetMatrix();
    Matrix projection;
    // Of the result only the two scales m[0] and m[5] are used below, so the near and far
    // distances do not limit what can be picked.
    CalculateProjectionMatrix(projection, camera->GetFov(), camera->GetAspect(), viewport.x / viewport.y,
                              0.1f, 1000.0f);
    // Normalised device position, y downwards as the pixel rows run; the direction in the
    // camera's (forward, left, up) frame inverts the projection scales.
    const float nx = 2.0f * float(pos.x()) / viewport.x - 1.0f;
    const float ny = 2.0f * float(pos.y()) / viewport.y - 1.0f;
    // In a viewport 800 wide, pixel 400 gives nx = 0 and no sideways part, while pixel 0 gives nx
    // = -1 and a positive, leftward part of 1 / m[0].
    TVec3<float> d{1.0f, -nx / projection.m[0], -ny / projection.m[5]};
    // The direction is only rotated; the camera's translation goes into the origin instead.
    Matrix::RotateVector(d, cam);
    ray.origin = {cam.m[12], cam.m[13], cam.m[14]};
    ray.direction = Normalized(d);
    return LengthSquared(ray.direction) > 0.0f;
}

// Distance along the ray to the triangle (both faces), or a negative value when missed.
float IntersectTriangle(const PickRay& ray, const TVec3<float>& a, const TVec3<float>& b,
                        const TVec3<float>& c)
{
    const TVec3<float> e1 = b - a;
    const TVec3<float> e2 = c - a;
    const TVec3<float> p = Cross(ray.direction, e2);
    const float det = Dot(e1, p);
    // The ray runs parallel to the triangle's plane, or the triangle has no area. Testing the
    // magnitude alone keeps both facings.
    if (std::fabs(det) < 1e-12f)
        return -1.0f;
    const float inv = 1.0f / det;
    const TVec3<float> s = ray.origin - a;
    // u and v are the hit's weights along e1 and e2; the point is inside when neither is negative
    // and their sum is at most 1.
    const float u = Dot(s, p) * inv;
    if (u < 0.0f || u > 1.0f)
        return -1.0f;
    const TVec3<float> q = Cross(s, e1);
    const float v = Dot(ray.direction, q) * inv;
    if (v < 0.0f || u + v > 1.0f)
        return -1.0f;
    // Negative when the triangle lies behind the origin, so the caller's test for t > 0 covers
    // both that and a miss.
    return Dot(e2, q) * inv;
}

// Cheap rejection before the triangles are tested. The segment ends at the nearest hit so far, so
// boxes wholly behind that hit are skipped too.
bool RayMissesBox(const PickRay& ray, TBBox<float> box, float nearest)
{
    if (!box.IsValid())
        return true;
    // Padded so that rounding cannot drop a triangle lying on the box's faces.
    const TVec3<float> pad = box.Size() * 1e-4f + TVec3<float>{1e-5f, 1e-5f, 1e-5f};
    box.min -= pad;
    box.max += pad;
    // An infinite reach times a zero direction component would be NaN, so a long finite one stands
    // in until something is hit.
    const float reach = std::isfinite(nearest) ? nearest : 1e7f;
    return Ray(ray.origin, ray.origin + ray.direction * reach).Trace(box) >= 1.0f;
}

// Boxes the eight transformed corners, since after a rotation any of them may be an extreme. The
// bits of the corner number pick max for x, y and z: corner 5 is max x, min y, max z.
TBBox<float> WorldBox(const TBBox<float>& local, const Matrix& world)
{
    TBBox<float> box = TBBox<float>::Empty();
    if (!local.IsValid())
        return box;
    for (int corner = 0; corner < 8; ++corner) {
        TVec3<float> p{corner & 1 ? local.max.x : local.min.x, corner & 2 ? local.max.y : local.min.y,
                       corner & 4 ? local.max.z : local.min.z};
        box.Grow(Matrix::TransformPoint(p, world));
    }
    return box;
}

void TestMeshNode(const PickRay& ray, INode* node, Hit& hit)
{
    IMeshNode* meshNode = qobject_cast<IMeshNode*>(node);
    if (!meshNode)
        return;
    Matrix world;
    GetNodeGlobalMatrix(world, node);
    for (IMesh* mesh : meshNode->GetMeshes()) {
        // hit.t shrinks as meshes are tested, so a near hit spares the work on later, farther
        // ones.
        if (!mesh || RayMissesBox(ray, WorldBox(mesh->GetBBox(), world), hit.t))
            continue;
        const std::vector<Vertex>& vertices = mesh->GetVertices();
        const std::vector<quint32>& indices = mesh->GetIndices();
        // Every vertex is transformed once up front, as triangles share them through the indices.
        std::vector<TVec3<float>> points(vertices.size());
        for (size_t i = 0; i < vertices.size(); ++i) {
            points[i] = vertices[i].pos;
            Matrix::TransformPoint(points[i], world);
        }
        // The bound leaves out an incomplete triple at the end of the index list.
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            const quint32 a = indices[i];
            const quint32 b = indices[i + 1];
            const quint32 c = indices[i + 2];
            if (a >= points.size() || b >= points.size() || c >= points.size())
                continue;
            const float t = IntersectTriangle(ray, points[a], points[b], points[c]);
            // The strict comparison keeps the first triangle found when two lie at the same
            // distance.
            if (t > 0.0f && t < hit.t) {
                hit.t = t;
                hit.node = node;
                hit.mesh = mesh;
            }
        }
    }
}

void TestTree(const PickRay& ray, INode* node, Hit& hit)
{
    if (!node)
        return;
    // A node's own flag decides, whatever its ancestors' flags.
    if (node->GetType() == NODE_TYPE_MESH && node->IsVisible())
        TestMeshNode(ray, node, hit);
    for (INode* child : node->GetChildren())
        TestTree(ray, child, hit);
}

// Expects a fresh Hit: a nearer distance left from an earlier pick would hide triangles.
bool Pick(const QPoint& pos, const TVec2<float>& viewport, IScene* scene, Hit& hit, PickRay& ray)
{
    if (!BuildPickRay(pos, viewport, scene, ray))
        return false;
    TestTree(ray, scene->GetRoot(), hit);
    return hit.node != nullptr;
}

} // namespace

// On a miss both outputs are set to null, whatever they held before.
bool FindNodeByScreenPoint(const QPoint& pos, const TVec2<float>& viewport, IScene* scene, INode*& node,
                           IMesh*& mesh)
{
    Hit hit;
    PickRay ray;
    const bool found = Pick(pos, viewport, scene, hit, ray);
    node = found ? hit.node : nullptr;
    mesh = found ? hit.mesh : nullptr;
    return found;
}

// On a miss the point is left as it was, so callers must check the result.
bool FindIntersectionByScreenPoint(const QPoint& pos, const TVec2<float>& viewport, IScene* scene,
                                   TVec3<float>& point)
{
    Hit hit;
    PickRay ray;
    if (!Pick(pos, viewport, scene, hit, ray))
        return false;
    point = ray.origin + ray.direction * hit.t;
    return true;
}
