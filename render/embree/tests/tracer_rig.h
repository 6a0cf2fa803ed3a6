// Small host scenes mirrored in a ray scene, for the tests of the tracing core.
#pragma once

#include "ray_scene.h"

#include <vortatest/mesh_fixtures.h>
#include <vortatest/test_host.h>

#include <hostcore/host_node.h>
#include <hostcore/host_scene.h>
#include <hostcore/mesh_node.h>

#include <vorta/Materials.h>
#include <vorta/Scene.h>

#include <memory>
#include <vector>

struct TracerRig
{
    TestHost host;
    HostScene* scene = host.NewScene();
    std::unique_ptr<rayfleet::RayScene> rays;

    TracerRig()
    {
        scene->SetShowFloor(false);
        scene->SetAmbientLevel(0.0f);
        scene->SetShowSkylight(false);
        scene->SetBackgroundColor({0.2f, 0.4f, 0.6f, 1.0f});
        // Eye at (-10, 0, 1) looking along +x.
        scene->GetCamera()->SetParameters({0.0f, 0.0f, 1.0f}, false, 10.0f, 0.0f, 0.0f, 60.0f, 1.0f, 0.0f,
                                          1.0f);
    }

    // One triangle, clockwise seen from +z (its front side), covering the square of half side
    // size around the z axis.
    MeshNode* AddTriangle(const QString& name, float z, float size = 10.0f)
    {
        const float far = 3.0f * size;
        std::vector<Vertex> v = {MakeVertex(-size, -size, z, 0, 0, 1, 0, 0),
                                 MakeVertex(-size, far, z, 0, 0, 1, 0, 1),
                                 MakeVertex(far, -size, z, 0, 0, 1, 1, 0)};
        return AddStaticMeshNode(scene, name, v, {0, 1, 2});
    }
    // The same triangle turned to face -z.
    MeshNode* AddDownTriangle(const QString& name, float z, float size = 10.0f)
    {
        const float far = 3.0f * size;
        std::vector<Vertex> v = {MakeVertex(-size, -size, z, 0, 0, -1), MakeVertex(far, -size, z, 0, 0, -1),
                                 MakeVertex(-size, far, z, 0, 0, -1)};
        return AddStaticMeshNode(scene, name, v, {0, 1, 2});
    }
    // A vertical wall at x facing -x (towards the eye).
    MeshNode* AddWall(const QString& name, float x, float size = 10.0f)
    {
        return AddBoxNode(scene, name, {{x, -size, -size}, {x + 0.1f, size, size}});
    }
    ILightNode* AddLight(const TVec3<float>& position, float intensity = 1.0f, float radius = 0.0f)
    {
        INode* node = scene->GetRoot()->AddLight(QStringLiteral("light"));
        qobject_cast<ITransformations*>(node)->SetTranslation(position, false);
        ILightNode* light = qobject_cast<ILightNode*>(node);
        light->SetIntensity(intensity);
        light->SetRadius(radius);
        light->SetCastShadows(true);
        light->SetAttenuationEnabled(false);
        return light;
    }
    static IMaterial* MaterialOf(MeshNode* node) { return node->GetMaterials().front(); }

    rayfleet::RayScene& Build(bool preview = false, bool grid = false, float aspect = 1.0f)
    {
        rays.reset(new rayfleet::RayScene(preview));
        rays->Build(scene, grid);
        rays->UpdateEnvironmentAndCamera(aspect, scene);
        return *rays;
    }
};
