// A windowed document of the stand-in host with the box generators registered, for the panel
// and the drop listener.
#pragma once

#include "plugin_context.h"

#include <vortatest/built_plugin.h>

#include <hostcore/document.h>
#include <hostcore/host_scene.h>
#include <vortatest/test_host.h>

#include <vorta/Generators.h>
#include <vorta/Scene.h>

#include <QStringList>
#include <gtest/gtest.h>

class ShapesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cartonry.plugin) << cartonry.loader.errorString().toStdString();
        host.App().InitializePlugins({cartonry.plugin});
        SetShapesPluginContext(host.Context());
        document = host.NewDocument(true);
        ui = host.WindowOf(document);
        ASSERT_TRUE(ui);
        scene = document->Scene();
    }
    void TearDown() override { SetShapesPluginContext(nullptr); }

    // The names of the root's children, in order.
    QStringList RootNames() const
    {
        QStringList names;
        for (INode* node : scene->GetRoot()->GetChildren())
            names << node->GetName();
        return names;
    }

    BuiltPlugin cartonry{"cartonry"};
    TestHost host;
    Document* document = nullptr;
    RecordingUserInterface* ui = nullptr;
    IScene* scene = nullptr;
};
