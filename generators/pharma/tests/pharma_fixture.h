// A windowless host whose model factory makes scripted models: every cap model is a box 10
// across and 2 high standing on z = 0, so the scale a generator gives it can be read off.
#pragma once

#include <generatorframe/plugin_context.h>

#include <vortatest/recording_generator_host.h>
#include <vortatest/recording_mesh_builder.h>
#include <vortatest/scripted_models.h>
#include <vortatest/test_host.h>

#include <vorta/Functions.h>

#include <gtest/gtest.h>

class PharmaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetPluginContext(host.Context());
        host.Models().SetDefaultModel(ScriptedModel::Box("Cap", "Cap", {{-5, -5, 0}, {5, 5, 2}}));
    }
    void TearDown() override { SetPluginContext(nullptr); }

    // The model made for the resource at path.
    void SetModel(const QString& path, const ScriptedModel& model)
    {
        host.Models().SetModel(ReadAllFile(path), model);
    }

    // The records of the model nodes made so far, and which resource each was made from.
    const std::vector<std::shared_ptr<ScriptedModelRecord>>& Created() { return host.Models().Created(); }
    bool MadeFrom(const ScriptedModelRecord& record, const QString& path)
    {
        return record.createdFrom == ReadAllFile(path);
    }

    TestHost host;
    RecordingGeneratorHost undo;
};
