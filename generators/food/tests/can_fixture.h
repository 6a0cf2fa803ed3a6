// A windowless host whose model factory makes scripted can models, so that a can's builds can
// be followed call by call.
#pragma once

#include <generatorframe/plugin_context.h>

#include <vortatest/scripted_models.h>
#include <vortatest/test_host.h>

#include <vorta/Functions.h>

#include <gtest/gtest.h>

class CanTest : public ::testing::Test
{
protected:
    void SetUp() override { SetPluginContext(host.Context()); }
    void TearDown() override { SetPluginContext(nullptr); }

    // The model made for the can resource at path.
    void SetModel(const QString& path, const ScriptedModel& model)
    {
        host.Models().SetModel(ReadAllFile(path), model);
    }

    // A can of diameter 6 along y (4 along x) and 10 high: label and metal.
    static ScriptedModel Can()
    {
        ScriptedModel model = ScriptedModel::Box("Label", "Label", {{-2, -3, 1}, {2, 3, 9}});
        model.AddBox("Metal", "Metal", {{-2, -3, 0}, {2, 3, 10}});
        return model;
    }

    const std::shared_ptr<ScriptedModelRecord>& LastRecord() { return host.Models().Created().back(); }

    TestHost host;
};
