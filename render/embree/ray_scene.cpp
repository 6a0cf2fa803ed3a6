/*
 * Mirrors the host's node tree as an Embree scene. Build empties the old state, walks the tree,
 * turning visible meshes into triangle geometries and visible lights into records, and commits;
 * the Update methods then refresh camera, selection marks or materials without touching the mesh
 * geometry. Geometry ids tie this together: a mesh part's id is its index in parts_, and overlays
 * get ids after those. Build also drops the selection marks, so UpdateSelection has to follow it
 * to bring them back.
 */
#include "ray_scene.h"

#include "embree_device.h"
#include "overlay_geometry.h"

#include <foundation/Matrix.h>
#include <vorta/Functions.h>
#include <vorta/Materials.h>
#include <vorta/Mesh.h>
#include <vorta/Scene.h>

#include <algorithm>
#include <cstring>

namespace rayfleet {

// environment_ is given the address of a sibling member, so the object must not be copied.
// Retaining the device keeps it alive until the destructor even if the shared reference is
// released earlier; with a null device Build leaves the scene empty.
RayScene::RayScene(bool preview) : preview_(preview), device_(SharedDevice()), environment_(&camera_)
{
    if (device_)
        rtcRetainDevice(device_);
}

RayScene::~RayScene()
{
    Clear();
    if (device_)
        rtcReleaseDevice(device_);
}

void RayScene::Clear()
{
    // Released before the parts are deleted, since its geometries hold raw pointers to them as
    // user data.
    if (embreeScene_)
        rtcReleaseScene(embreeScene_);
    embreeScene_ = nullptr;
    for (RayMeshPart* part : parts_)
        delete part;
    parts_.clear();
    lights_.clear();
    selectionGeometries_.clear();
    gridGeometry_ = RTC_INVALID_GEOMETRY_ID;
}

void RayScene::Build(IScene* scene, bool showFloorGrid)
{
    Clear();
    if (!device_)
        return;
    embreeScene_ = rtcNewScene(device_);
    rtcSetSceneFlags(embreeScene_, preview_ ? RTC_SCENE_FLAG_DYNAMIC : RTC_SCENE_FLAG_NONE);
    rtcSetSceneBuildQuality(embreeScene_, preview_ ? RTC_BUILD_QUALITY_LOW : RTC_BUILD_QUALITY_MEDIUM);
    AddNode(scene->GetRoot());
    if (preview_ && showFloorGrid) {
        const OverlayGeometry grid = FloorGridGeometry();
        gridGeometry_ = AddOverlay(grid.vertices, grid.indices, RTC_BUILD_QUALITY_MEDIUM);
    }
    // Attached geometries take part in ray queries only from this commit on.
    rtcCommitScene(embreeScene_);
}

// Works depth first. A hidden node adds nothing of its own, but its children are still visited and
// judged by their own visibility.
void RayScene::AddNode(INode* node)
{
    if (!node)
        return;
    if (node->IsVisible()) {
        if (node->GetType() == NODE_TYPE_LIGHT) {
            const ILightNode* light = qobject_cast<ILightNode*>(node);
            if (light) {
                Matrix m;
                GetNodeGlobalMatrix(m, node);
                TVec3<float> position{0.0f, 0.0f, 0.0f};
                Matrix::TransformPoint(position, m);
                LightRecord r;
                r.position = position;
                r.attenuationEnabled = light->GetAttenuationEnabled();
                r.attenuationStart = light->GetAttenuationStart();
                r.attenuationEnd = light->GetAttenuationEnd();
                r.attenuationPower = light->GetAttenuationPower();
                r.intensity = light->GetIntensity();
                r.radius = light->GetRadius();
                r.castShadows = light->GetCastShadows();
                lights_.push_back(r);
            }
        } else if (node->GetType() == NODE_TYPE_MESH) {
            const IMeshNode* meshNode = qobject_cast<IMeshNode*>(node);
            if (meshNode) {
                Matrix m;
                GetNodeGlobalMatrix(m, node);
                for (IMesh* mesh : meshNode->GetMeshes()) {
                    if (!mesh)
                        continue;
                    RayMeshPart* part = new RayMeshPart(mesh->GetMaterial());
                    parts_.push_back(part);
                    // A copy, so the move into world space leaves the host's mesh alone.
                    std::vector<Vertex> vertices = mesh->GetVertices();
                    for (Vertex& v : vertices) {
                        Matrix::TransformPoint(v.pos, m);
                        Matrix::RotateVector(v.normal, m);
                        Matrix::RotateVector(v.tangent, m);
                        Matrix::RotateVector(v.binormal, m);
                    }
                    // Triangles that name a vertex the mesh does not have are left out, and so
                    // are one or two indices left over at the end.
                    const std::vector<quint32>& indices = mesh->GetIndices();
                    const size_t n = vertices.size();
                    part->triangles.reserve(indices.size() / 3);
                    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
                        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
                        if (a >= n || b >= n || c >= n)
                            continue;
                        const Vertex& va = vertices[a];
                        const Vertex& vb = vertices[b];
                        const Vertex& vc = vertices[c];
                        TriangleRecord t;
                        t.index0 = a;
                        t.index1 = b;
                        t.index2 = c;
                        // Stored as a base and two differences for Interpolate: values of 0.2, 0.6
                        // and 0.4 become 0.2, 0.4 and 0.2, and a hit at (0.5, 0.25) gives 0.2 +
                        // 0.2 + 0.05 = 0.45.
                        t.normal[0] = va.normal;
                        t.normal[1] = vb.normal - va.normal;
                        t.normal[2] = vc.normal - va.normal;
                        const TVec2<float> uva{va.u, va.v}, uvb{vb.u, vb.v}, uvc{vc.u, vc.v};
                        t.uv[0] = uva;
                        t.uv[1] = uvb - uva;
                        t.uv[2] = uvc - uva;
                        t.tangent[0] = va.tangent;
                        t.tangent[1] = vb.tangent - va.tangent;
                        t.tangent[2] = vc.tangent - va.tangent;
                        t.binormal[0] = va.binormal;
                        t.binormal[1] = vb.binormal - va.binormal;
                        t.binormal[2] = vc.binormal - va.binormal;
                        part->triangles.push_back(t);
                    }

                    RTCGeometry g = rtcNewGeometry(device_, RTC_GEOMETRY_TYPE_TRIANGLE);
                    rtcSetGeometryBuildQuality(g, RTC_BUILD_QUALITY_MEDIUM);
                    // Each vertex takes 16 bytes although the format names three floats, because
                    // Embree may read 16 bytes from a vertex's start. A mesh without vertices
                    // still gets room for one, zeroed below, so the buffer is never empty.
                    float* vb = static_cast<float*>(
                        rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                                                4 * sizeof(float), std::max<size_t>(n, 1)));
                    std::memset(vb, 0, 4 * sizeof(float) * std::max<size_t>(n, 1));
                    for (size_t i = 0; i < n; ++i) {
                        vb[4 * i] = vertices[i].pos.x;
                        vb[4 * i + 1] = vertices[i].pos.y;
                        vb[4 * i + 2] = vertices[i].pos.z;
                        vb[4 * i + 3] = 0.0f;
                    }
                    const size_t triangles = part->triangles.size();
                    // The indices come from the records, not the mesh, so a hit's primitive number
                    // is also its index in part->triangles. If the second of three triangles was
                    // left out, the third is primitive 1 and record 1.
                    uint32_t* ib = static_cast<uint32_t*>(rtcSetNewGeometryBuffer(
                        g, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(uint32_t), triangles));
                    for (size_t i = 0; i < triangles; ++i) {
                        ib[3 * i] = part->triangles[i].index0;
                        ib[3 * i + 1] = part->triangles[i].index1;
                        ib[3 * i + 2] = part->triangles[i].index2;
                    }
                    // Embree hands this pointer to the filter. It stays valid while parts_ grows
                    // because each part is its own heap object.
                    rtcSetGeometryUserData(g, part);
                    rtcSetGeometryIntersectFilterFunction(g, IntersectionFilter);
                    rtcCommitGeometry(g);
                    // The part was the last one pushed, so its index becomes the id. A part
                    // without usable triangles is attached too, which keeps the two in step.
                    rtcAttachGeometryByID(embreeScene_, g, unsigned(parts_.size() - 1));
                    rtcReleaseGeometry(g);
                }
            }
        }
    }
    for (INode* child : node->GetChildren())
        AddNode(child);
}

// Buffers are sized from whole groups, so vertices must hold a multiple of four floats and indices
// a multiple of three. Embree picks a free id; the parts already occupy the ids below
// parts_.size(), so an overlay's id is never less than that. The caller has to commit the scene
// afterwards.
unsigned RayScene::AddOverlay(const std::vector<float>& vertices, const std::vector<uint32_t>& indices,
                              RTCBuildQuality quality)
{
    RTCGeometry g = rtcNewGeometry(device_, RTC_GEOMETRY_TYPE_TRIANGLE);
    rtcSetGeometryBuildQuality(g, quality);
    const size_t n = vertices.size() / 4;
    float* vb = static_cast<float*>(
        rtcSetNewGeometryBuffer(g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 4 * sizeof(float), n));
    std::copy(vertices.begin(), vertices.end(), vb);
    uint32_t* ib = static_cast<uint32_t*>(rtcSetNewGeometryBuffer(
        g, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(uint32_t), indices.size() / 3));
    std::copy(indices.begin(), indices.end(), ib);
    rtcSetGeometryIntersectFilterFunction(g, IntersectionFilter);
    rtcCommitGeometry(g);
    const unsigned id = rtcAttachGeometry(embreeScene_, g);
    rtcReleaseGeometry(g);
    return id;
}

void RayScene::UpdateEnvironmentAndCamera(float aspect, const IScene* scene)
{
    camera_.Setup(scene->GetCamera(), aspect);
    environment_.Setup(aspect, scene);
    floorHidden_ = !scene->GetShowFloor();
    diffuseFloorLighting_ = scene->GetDiffuseFloorLighting();
    ambientLevel_ = scene->GetAmbientLevel();
    skylightLevel_ = scene->GetShowSkylight() ? scene->GetSkylightLevel() : 0.0f;
    floorReflection_ = scene->GetFloorReflectionEnabled();
    floorReflectionLevel_ = scene->GetFloorReflectionLevel();
    // A host value of 1 becomes 0.9999, so the decay stays just below one.
    floorReflectionDecay_ = scene->GetFloorReflectionDecay() * 0.9999f;
    floorReflectionBlur_ = scene->GetFloorReflectionBlur() * 0.2f;
}

void RayScene::UpdateSelection(const NodeList& nodes)
{
    if (!preview_ || !embreeScene_)
        return;
    // The old marks go first. The commit at the end runs even with no mesh selected, otherwise
    // detached marks would stay in the traced scene.
    for (unsigned id : selectionGeometries_)
        rtcDetachGeometry(embreeScene_, id);
    selectionGeometries_.clear();
    for (INode* node : nodes) {
        if (!node || node->GetType() != NODE_TYPE_MESH)
            continue;
        const IMeshNode* meshNode = qobject_cast<IMeshNode*>(node);
        if (!meshNode)
            continue;
        float box[6];
        meshNode->GetBoundingBox(box);
        // Negated so that a NaN bound is rejected too, along with boxes that are empty or flat
        // along an axis.
        if (!(box[0] < box[3] && box[1] < box[4] && box[2] < box[5]))
            continue;
        Matrix m;
        GetNodeGlobalMatrix(m, node);
        const OverlayGeometry marker = SelectionBoxGeometry(0.05f, box, m);
        selectionGeometries_.push_back(AddOverlay(marker.vertices, marker.indices, RTC_BUILD_QUALITY_LOW));
    }
    rtcCommitScene(embreeScene_);
}

void RayScene::UpdateMaterials()
{
    // Reloads in place: geometry and part pointers stay as they are, so no commit is needed.
    for (RayMeshPart* part : parts_)
        part->material.Reload();
}

} // namespace rayfleet
