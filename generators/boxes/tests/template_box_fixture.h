// A windowless host whose model factory makes scripted models for the box templates, so that
// the template generators' builds can be followed call by call.
#pragma once

#include <generatorframe/plugin_context.h>

#include <vortatest/scripted_models.h>
#include <vortatest/test_host.h>

#include <vorta/Functions.h>

#include <gtest/gtest.h>

class TemplateBoxTest : public ::testing::Test
{
protected:
    void SetUp() override { SetPluginContext(host.Context()); }
    void TearDown() override { SetPluginContext(nullptr); }

    // The model made for the template resource at path.
    void SetTemplate(const QString& path, const ScriptedModel& model)
    {
        host.Models().SetModel(ReadAllFile(path), model);
        names.insert(ReadAllFile(path), path);
    }

    // The template paths the factory made model nodes for, in order.
    QStringList CreatedTemplates()
    {
        QStringList created;
        for (const auto& record : host.Models().Created())
            created << names.value(record->createdFrom, "?");
        return created;
    }

    const std::shared_ptr<ScriptedModelRecord>& LastRecord() { return host.Models().Created().back(); }

    TestHost host;
    QMap<QByteArray, QString> names;
};
