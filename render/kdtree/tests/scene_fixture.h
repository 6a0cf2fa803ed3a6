// Small scenes in a windowless host for the engine's tests.
#pragma once

#include <vortatest/mesh_fixtures.h>
#include <vortatest/test_host.h>

#include <hostcore/host_scene.h>
#include <hostcore/mesh_node.h>

#include <vorta/Scene.h>

#include <QVariantMap>

struct EngineScene
{
    TestHost host;
    HostScene* scene = nullptr;

    EngineScene() : scene(host.NewScene()) {}

    // Looks along +x from (-distance, 0, height) at a target on the x axis; v > 0 looks down.
    void LookAlongX(float distance, float height = 0.0f, float fov = 90.0f)
    {
        scene->GetCamera()->SetParameters({0.0f, 0.0f, height}, false, distance, 0.0f, 0.0f, fov, 1.0f, 0.0f,
                                          1.0f);
    }

    static QVariantMap Size(int width, int height, bool draft = true)
    {
        QVariantMap props;
        props.insert(QStringLiteral("width"), width);
        props.insert(QStringLiteral("height"), height);
        props.insert(QStringLiteral("draft"), draft);
        return props;
    }
};
