// The built plug-in in the stand-in host, beside the built script runner: the tools it
// registers and their order, the tool bar buttons of windows, and the script functions of
// windowed and windowless documents.
#include <hostcore/document.h>
#include <hostcore/host_scene.h>
#include <vortatest/built_plugin.h>
#include <vortatest/mesh_fixtures.h>
#include <vortatest/test_host.h>

#include <vorta/IPlugin.h>
#include <vorta/Scene.h>
#include <vorta/Scripting.h>
#include <vorta/Tools.h>

#include <QDir>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs all error messages together in text_, so one comparison with an empty text shows that a
// script went through without a report.
class Errors : public IScriptRunnerOutput
{
public:
    void Print(const QString&) override {}
    void PrintError(const QString& text) override { text_ += text; }
    QString text_;
};

class StagehandInTheHost : public ::testing::Test
{
protected:
    // Leaves out a plug-in whose instance is null instead of stopping, so that SetUp can fail the
    // test with the loader's own error text.
    StagehandInTheHost() : scriptdeck(BuiltPluginPath("scriptdeck")), stagehand(BuiltPluginPath("stagehand"))
    {
        qputenv("CARTANA_STARTUP_SCRIPTS", folder.path().toUtf8());
        QList<IPlugin*> plugins;
        for (QPluginLoader* loader : {&scriptdeck, &stagehand}) {
            if (IPlugin* plugin = qobject_cast<IPlugin*>(loader->instance()))
                plugins.append(plugin);
        }
        host.App().InitializePlugins(plugins);
    }
    // The variable belongs to the whole process, so it is cleared before the next test. This body
    // runs before the members are destroyed, so the variable never names a folder that is already
    // removed.
    ~StagehandInTheHost() override { qunsetenv("CARTANA_STARTUP_SCRIPTS"); }

    void SetUp() override
    {
        ASSERT_TRUE(scriptdeck.isLoaded()) << scriptdeck.errorString().toStdString();
        ASSERT_TRUE(stagehand.isLoaded()) << stagehand.errorString().toStdString();
    }

    QTemporaryDir folder;
    QPluginLoader scriptdeck;
    QPluginLoader stagehand;
    // Declared last and so destroyed first, while the plug-in loaders still exist.
    TestHost host;
};

TEST_F(StagehandInTheHost, RegistersTheToolsInTheirOrder)
{
    struct Expected
    {
        const char* name;
        QKeySequence shortcut;
        int order;
    };
    // The rows follow the order of registration, which is not the order number: Fit To View is
    // registered last but has order 0.
    const Expected expected[] = {
        {"Put On The Floor", QKeySequence(Qt::Key_F), 2}, {"Stack...", QKeySequence(), 3},
        {"Step and Repeat...", QKeySequence(), 4},        {"Easy Lighting...", QKeySequence(Qt::Key_L), 1},
        {"Fit To View...", QKeySequence(Qt::Key_V), 0},
    };
    IToolsRegistry* tools = host.Context()->Tools();
    // Has to stop the test on a mismatch, since the loop runs to the registry's count and would
    // read past the end of expected.
    ASSERT_EQ(tools->Count(), std::size(expected));
    for (unsigned i = 0; i < tools->Count(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(tools->Tool(i)->GetName(), expected[i].name);
        EXPECT_EQ(tools->Tool(i)->GetShortcut(), expected[i].shortcut);
        EXPECT_EQ(tools->Tool(i)->GetOrder(), expected[i].order);
    }
}

TEST_F(StagehandInTheHost, AWindowGetsTwoToolbarButtonsThatRunTheirTools)
{
    Document* document = host.NewDocument(true);
    RecordingUserInterface* window = host.WindowOf(document);
    // Stops here when a button is missing, as the lines below index both entries.
    ASSERT_EQ(window->toolbar.size(), 2u);
    EXPECT_EQ(window->toolbar[0].buttonId, "EasyLighting");
    EXPECT_EQ(window->toolbar[0].order, 100);
    EXPECT_EQ(window->toolbar[0].action->text(), "Easy Lighting...");
    EXPECT_EQ(window->toolbar[1].buttonId, "FitToView");
    EXPECT_EQ(window->toolbar[1].order, 110);
    // A QObject parent deletes its children, so the action goes away with its window.
    EXPECT_EQ(window->toolbar[1].action->parent(), window);

    QStringList titles;
    // Takes the place of showing the dialog: it notes the title and answers as if the user had
    // cancelled.
    window->execCallback = [&](QDialog* dialog) {
        titles.append(dialog->windowTitle());
        return int(QDialog::Rejected);
    };
    window->toolbar[0].action->trigger();
    window->toolbar[1].action->trigger();
    EXPECT_EQ(titles, QStringList({"Easy Lighting", "Fit To View"}));
}

TEST_F(StagehandInTheHost, AWindowlessDocumentGetsTheScriptFunctionsAndFitsItsCamera)
{
    Document* document = host.NewDocument(false);
    EXPECT_FALSE(host.WindowOf(document));
    // The box is 2 units wide each way with its middle at z = 1, which is where the camera's
    // centre is expected below.
    AddBoxNode(document->HostSceneObject(), "box", {{-1, -1, 0}, {1, 1, 2}});
    IFreeCamera* camera = document->Scene()->GetCamera();
    // Far outside what a box of this size needs, so a distance below 50 afterwards proves that the
    // fit moved the camera.
    camera->SetDistance(500);
    camera->SetAspect(1.5f);
    Errors errors;
    document->ScriptRunner()->AddOutput(&errors);
    // The pieces join into one script. A missing function throws its name, which makes both the
    // result and the error text fail; fitToView is checked by calling it.
    EXPECT_EQ(
        document->ScriptRunner()->Evaluate(
            "var fs = ['easyLighting', 'stack', 'stepAndRepeat'];"
            "for (var i = 0; i < fs.length; ++i) if (typeof tools[fs[i]] != 'function') throw 'no ' + fs[i];"
            "tools.fitToView({padding: 0.1, keepAspect: true});"),
        0);
    EXPECT_EQ(errors.text_, "");
    EXPECT_LT(camera->GetDistance(), 50);
    EXPECT_FLOAT_EQ(camera->GetAspect(), 1.5f);
    EXPECT_NEAR(camera->GetCenter().z, 1, 0.5);
    // errors is local and dies before the host, so the runner must let go of it first.
    document->ScriptRunner()->RemoveOutput(&errors);
}

} // namespace
