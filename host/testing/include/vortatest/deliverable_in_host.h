// A generator deliverable loaded into a test host that reads models through Assimp, with one
// open document whose scene root takes shapes by generator id. For tests that link gtest and
// the host's model library.
#pragma once

#include <vortatest/built_plugin.h>
#include <vortatest/test_host.h>

#include <hostcore/document.h>
#include <hostmodels/assimp_model_factory.h>

#include <vorta/Scene.h>

#include <gtest/gtest.h>

class DeliverableInTheHost : public ::testing::Test
{
protected:
    explicit DeliverableInTheHost(const char* name) : deliverable(name) {}

    void SetUp() override
    {
        ASSERT_TRUE(deliverable.plugin) << deliverable.loader.errorString().toStdString();
        host.App().InitializePlugins({deliverable.plugin});
        document = host.NewDocument(false);
        scene = document->Scene();
    }

    // A shape made by the generator `id` under the scene root, named "<id> node".
    IMeshNode* Add(const char* id)
    {
        return qobject_cast<IMeshNode*>(scene->GetRoot()->AddMesh(QString(id) + " node", id));
    }

    AssimpModelFactory models;
    BuiltPlugin deliverable;
    TestHost host{TestHost::OptionsWithModels(&models)};
    Document* document = nullptr;
    IScene* scene = nullptr;
};
