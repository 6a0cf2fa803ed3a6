// The host scene mirrored in an Embree scene: one triangle geometry per visible mesh part in
// world space with its shading material and interpolation records, the visible lights, the
// camera, the environment and the scene-wide floor and ambient values. The final-render kind
// is static; the preview kind is dynamic and also carries the floor grid and selection marks.
// Built and updated between passes; read by every worker during a pass.
#pragma once

#include "color4.h"
#include "ray_camera.h"
#include "scene_environment.h"
#include "shading_material.h"
#include "tracer_ray.h"

#include <vorta/Common.h>

#include <embree3/rtcore.h>

#include <cstdint>
#include <utility>
#include <vector>

class IScene;
class INode;
class IMaterial;

namespace rayfleet {

struct LightRecord
{
    TVec3<float> position;
    bool attenuationEnabled;
    float attenuationStart;
    float attenuationEnd;
    float attenuationPower;
    float radius;
    float intensity;
    bool castShadows;
};

// Per-triangle values as the first vertex's plus the differences to the second and third,
// interpolated with a hit's barycentric u and v.
struct TriangleRecord
{
    uint32_t index0, index1, index2;
    TVec3<float> normal[3];
    TVec2<float> uv[3];
    TVec3<float> tangent[3];
    TVec3<float> binormal[3];
};

struct RayMeshPart
{
    explicit RayMeshPart(IMaterial* m) : material(m) {}
    ShadingMaterial material;
    std::vector<TriangleRecord> triangles;
};

template <typename V> inline V Interpolate(const V (&values)[3], float u, float v)
{
    return values[0] + values[1] * u + values[2] * v;
}

class RayScene
{
public:
    explicit RayScene(bool preview);
    ~RayScene();
    RayScene(const RayScene&) = delete;
    RayScene& operator=(const RayScene&) = delete;

    void Build(IScene* scene, bool showFloorGrid);
    void UpdateEnvironmentAndCamera(float aspect, const IScene* scene);
    // Preview kind only: replaces the selection marks.
    void UpdateSelection(const NodeList& nodes);
    void UpdateMaterials();
    const RayCamera& GetCamera() const { return camera_; }

    // The colour of one camera sample, red, green and blue weighted by alpha.
    Color4 Trace(const TVec3<float>& origin, const TVec3<float>& direction, Random& random) const;
    // False when the ray escaped (the colour is then the environment or background).
    bool Shade(TracerRay& ray, HitRecord& hit, Random& random) const;
    Color4 TraceReflection(const TracerRay& ray, const HitRecord& hit, Random& random, float factor) const;
    Color4 TraceRefraction(const TracerRay& ray, const HitRecord& hit, Random& random, float factor) const;
    Color4 ShadeFloor(const HitRecord& hit, const TracerRay& ray, Random& random) const;
    // Transmittance of the medium the ray ran through up to its hit, and its luminance.
    std::pair<Color4, float> MediumTransmittance(const TracerRay& ray) const;

    void DirectLighting(const HitRecord& hit, Random& random, const TracerRay& ray, float* lightOut,
                        float* specularOut) const;
    float ShadowTransmission(const TVec3<float>& point, const TVec3<float>& direction, float distance) const;
    float SkyVisibility(const TVec3<float>& point, const TVec3<float>& direction) const;

    void Intersect(TracerRay& ray) const { ray.Intersect(embreeScene_, parts_.size()); }

    bool IsPreview() const { return preview_; }
    RTCScene EmbreeScene() const { return embreeScene_; }
    const std::vector<LightRecord>& Lights() const { return lights_; }
    const std::vector<RayMeshPart*>& Parts() const { return parts_; }
    const std::vector<unsigned>& SelectionGeometries() const { return selectionGeometries_; }
    const SceneEnvironment& Environment() const { return environment_; }
    unsigned GridGeometry() const { return gridGeometry_; }
    bool FloorHidden() const { return floorHidden_; }

private:
    void Clear();
    void AddNode(INode* node);
    unsigned AddOverlay(const std::vector<float>& vertices, const std::vector<uint32_t>& indices,
                        RTCBuildQuality quality);

    bool preview_;
    RTCDevice device_;
    std::vector<LightRecord> lights_;
    std::vector<RayMeshPart*> parts_;
    std::vector<unsigned> selectionGeometries_;
    RayCamera camera_;
    SceneEnvironment environment_;
    bool floorHidden_ = false;
    bool diffuseFloorLighting_ = true;
    float ambientLevel_ = 0.0f;
    float skylightLevel_ = 0.0f;
    bool floorReflection_ = false;
    float floorReflectionLevel_ = 0.0f;
    float floorReflectionDecay_ = 0.0f;
    float floorReflectionBlur_ = 0.0f;
    RTCScene embreeScene_ = nullptr;
    unsigned gridGeometry_ = RTC_INVALID_GEOMETRY_ID;
};

} // namespace rayfleet
