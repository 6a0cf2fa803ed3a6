// The tools in the stand-in host: the built script runner loaded, the tools registered as the
// plug-in registers them, documents with real scenes, and script runs with their error text.
#pragma once

#include "plugin_context.h"
#include "tool_set.h"

#include <hostcore/document.h>
#include <hostcore/document_undo.h>
#include <hostcore/host_node.h>
#include <hostcore/host_scene.h>
#include <hostcore/mesh_node.h>
#include <vortatest/built_plugin.h>
#include <vortatest/mesh_fixtures.h>
#include <vortatest/test_host.h>

#include <vorta/IPlugin.h>
#include <vorta/Scene.h>
#include <vorta/Scripting.h>
#include <vorta/Tools.h>

#include <QDir>
#include <QPluginLoader>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUndoStack>
#include <gtest/gtest.h>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// Keeps the error text of the scripts a document runs.
class ErrorRecorder : public IScriptRunnerOutput
{
public:
    void Print(const QString&) override {}
    void PrintError(const QString& text) override { errors += text; }
    QString errors;
};

// Clicks the dialog's button of that object name ("ok" or "cancel") and answers its result.
inline int Press(QDialog* dialog, const char* button)
{
    QPushButton* push = dialog->findChild<QPushButton*>(QString::fromLatin1(button));
    EXPECT_TRUE(push) << button;
    if (push)
        push->click();
    return dialog->result();
}

class ToolsInTheHost : public ::testing::Test
{
protected:
    ToolsInTheHost() : scriptdeck(BuiltPluginPath("scriptdeck"))
    {
        // No start-up scripts of the machine run here.
        qputenv("CARTANA_STARTUP_SCRIPTS", folder.path().toUtf8());
        if (IPlugin* plugin = qobject_cast<IPlugin*>(scriptdeck.instance()))
            host.App().InitializePlugins({plugin});
        stagehand::SetApplicationContext(host.Context());
        stagehand::RegisterTools(host.Context());
    }
    ~ToolsInTheHost() override { qunsetenv("CARTANA_STARTUP_SCRIPTS"); }

    void SetUp() override
    {
        ASSERT_TRUE(scriptdeck.isLoaded()) << scriptdeck.errorString().toStdString();
        Open(true);
    }

    // Makes a new document the current one.
    void Open(bool windowed)
    {
        document = host.NewDocument(windowed);
        scene = document->HostSceneObject();
        window = host.WindowOf(document);
        if (document->ScriptRunner())
            document->ScriptRunner()->AddOutput(&output);
    }

    MeshNode* Box(const QString& name, const TBBox<float>& box, INode* parent = nullptr)
    {
        return AddBoxNode(scene, name, box, QStringLiteral("Default"), QVariantMap(),
                          dynamic_cast<HostNode*>(parent));
    }

    void Select(const NodeList& nodes) { scene->SetSelection(nodes, SELECTION_REPLACE); }

    // The error text of the script, empty when it ran without one.
    QString Run(const QString& code)
    {
        output.errors.clear();
        document->ScriptRunner()->Evaluate(code);
        return output.errors;
    }

    ITool* ToolNamed(const QString& name)
    {
        IToolsRegistry* tools = host.Context()->Tools();
        for (unsigned i = 0; i < tools->Count(); ++i) {
            if (tools->Tool(i)->GetName() == name)
                return tools->Tool(i);
        }
        ADD_FAILURE() << name.toStdString();
        return nullptr;
    }

    QUndoStack* UndoStack() { return document->Undo()->Stack(); }

    QTemporaryDir folder;
    QPluginLoader scriptdeck;
    TestHost host;
    ErrorRecorder output;
    Document* document = nullptr;
    HostScene* scene = nullptr;
    RecordingUserInterface* window = nullptr;
};

inline ITransformations* TransformOf(INode* node)
{
    return qobject_cast<ITransformations*>(node);
}

inline TVec3<float> TranslationOf(INode* node)
{
    return TransformOf(node)->GetTranslation();
}

#define EXPECT_VEC3_NEAR(actual, ex, ey, ez, tolerance)                                                      \
    do {                                                                                                     \
        const TVec3<float> v_ = (actual);                                                                    \
        EXPECT_NEAR(v_.x, (ex), (tolerance));                                                                \
        EXPECT_NEAR(v_.y, (ey), (tolerance));                                                                \
        EXPECT_NEAR(v_.z, (ez), (tolerance));                                                                \
    } while (0)
