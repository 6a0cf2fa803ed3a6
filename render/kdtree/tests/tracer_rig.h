// The render structures of a small host scene, built as the engine builds them, with one
// thread's tracers over them.
#pragma once

#include "camera.h"
#include "kdtree_trace.h"
#include "material_ray_tracer.h"
#include "render_scene.h"
#include "render_tasks.h"
#include "rendering_material.h"
#include "scene_environment.h"
#include "scene_fixture.h"
#include "scene_lighting.h"
#include "scene_lights.h"
#include "scene_materials.h"
#include "shadow_ray_tracer.h"

#include <memory>

// The parts point at one another: scene stores the addresses of tree, materials and lights, and
// the tracers are given references to mailbox, ids and scene. A rig therefore has to stay where it
// was built. Members are destroyed in reverse order of declaration, so the tracer goes before the
// lighting, shadows and mailbox it was given.
struct TracerRig
{
    kdTreeTrace tree;
    SceneMaterials materials;
    SceneLights lights;
    std::unique_ptr<Camera> camera;
    std::unique_ptr<SceneEnvironment> environment;
    std::unique_ptr<FloorRayTracingMaterial> floor;
    RenderScene scene;
    RayIdGenerator ids;
    std::unique_ptr<RayMailbox> mailbox;
    std::unique_ptr<ShadowRayTracer> shadows;
    std::unique_ptr<SceneLighting> lighting;
    std::unique_ptr<MaterialRayTracer> tracer;

    // Camera at (-5, 0, 0) looking along +x unless the scene says otherwise.
    void Build(EngineScene& s, int lightQuality = 4, int skyQuality = 4, bool draft = true)
    {
        const IScene* hostScene = s.scene;
        lights.SetAmbientLevel(hostScene->GetAmbientLevel());
        // The first argument is 2 when the scene shows its skylight and 0 when it does not; the
        // level is passed in both cases.
        lights.SetSkylight(hostScene->GetShowSkylight() ? 2 : 0, hostScene->GetSkylightLevel());
        Task_Render_BuildTree build(&tree, hostScene, &materials, &lights, true);
        build.Build();
        camera = std::make_unique<Camera>(16, 16, TVec3f{-5, 0, 0}, TVec3f{1, 0, 0}, TVec3f{0, 0, 1}, 0.5f,
                                          1.0f, 0.0f, 1.0f);
        environment = std::make_unique<SceneEnvironment>(hostScene, camera.get());
        // Without a floor the pointer stays null in a new rig, and scene.floor below is then null
        // too.
        if (hostScene->GetShowFloor()) {
            FloorSettings settings;
            settings.reflectionEnabled = hostScene->GetFloorReflectionEnabled();
            settings.diffuseFloorLighting = hostScene->GetDiffuseFloorLighting();
            floor = std::make_unique<FloorRayTracingMaterial>(settings);
        }
        scene.tree = &tree;
        scene.materials = &materials;
        scene.lights = &lights;
        scene.environment = environment.get();
        scene.floor = floor.get();
        scene.camera = camera.get();
        // The mailbox takes its size from the triangle count, so it can only be made after the
        // tree build has filled the store.
        mailbox = std::make_unique<RayMailbox>(tree.GetTriangleStore().Count());
        // Each step needs the one before: the lighting takes the shadow tracer, and the material
        // tracer takes the lighting. Both tracers share one mailbox and one id generator.
        shadows = std::make_unique<ShadowRayTracer>(scene, *mailbox, ids);
        lighting = std::make_unique<SceneLighting>(lights, *shadows, ids, lightQuality, skyQuality);
        tracer = std::make_unique<MaterialRayTracer>(scene, *mailbox, ids, draft, false, *lighting);
    }

    // Draws the id from the generator the tracers also use, so test rays and tracer rays take
    // their numbers from a single sequence.
    RayRecord Ray(const TVec3f& origin, const TVec3f& direction, float length, int bounce = 0)
    {
        RayRecord r;
        r.id = ids.Next();
        r.origin = origin;
        r.bounceDepth = bounce;
        r.SetDirection(direction, length);
        return r;
    }
};

// A 4 x 4 quad in the plane x = at, facing -x (clockwise seen from there).
inline void AddQuadFacingMinusX(EngineScene& s, float at, const QVariantMap& material, const QString& name)
{
    // The edges 0-1 and 1-2 are (0, -4, 0) and (0, 0, -4). Their cross product is (16, 0, 0),
    // which points away from the side the normals face.
    std::vector<Vertex> v = {MakeVertex(at, 2, 2, -1, 0, 0), MakeVertex(at, -2, 2, -1, 0, 0),
                             MakeVertex(at, -2, -2, -1, 0, 0), MakeVertex(at, 2, -2, -1, 0, 0)};
    std::vector<quint32> i = {0, 1, 2, 0, 2, 3};
    AddStaticMeshNode(s.scene, name, v, i, name, material);
}

// Numbers and booleans are given as text too, like the tint.
inline QVariantMap MatteMaterial(const QString& tint)
{
    return {{"diffuse-tint", tint},          {"opacity", "1"},
            {"specular-level", "0"},         {"reflection-level", "0"},
            {"reflection-fresnel", "false"}, {"diffuse-lighting", "false"}};
}
