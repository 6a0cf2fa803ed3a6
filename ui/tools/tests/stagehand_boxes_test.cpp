// The built plug-in with the built box generators and script runner: real boxes stack from a
// script, rounded boxes do not, and a box grid from Step and Repeat keeps the box's size.
#include <hostcore/document.h>
#include <hostmodels/assimp_model_factory.h>
#include <vortatest/built_plugin.h>
#include <vortatest/test_host.h>

#include <vorta/Functions.h>
#include <vorta/IPlugin.h>
#include <vorta/Scene.h>
#include <vorta/Scripting.h>

#include <QDir>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Keeps what the runner reports as errors and drops what scripts print. Messages are appended
// without a break, so an empty text_ means that nothing was reported since the last clear.
class Errors : public IScriptRunnerOutput
{
public:
    void Print(const QString&) override {}
    void PrintError(const QString& text) override { text_ += text; }
    QString text_;
};

class ToolsWithBoxes : public ::testing::Test
{
protected:
    // A plug-in that does not load is reported only in SetUp, since gtest's ASSERT macros cannot
    // be used in a constructor.
    ToolsWithBoxes()
        : scriptdeck(BuiltPluginPath("scriptdeck")), stagehand(BuiltPluginPath("stagehand")),
          cartonry(BuiltPluginPath("cartonry"))
    {
        // Set before InitializePlugins, so that the variable is in place when the plug-ins start.
        // The folder is new and empty.
        qputenv("CARTANA_STARTUP_SCRIPTS", folder.path().toUtf8());
        QList<IPlugin*> plugins;
        for (QPluginLoader* loader : {&scriptdeck, &stagehand, &cartonry}) {
            // instance() returns null when a library does not load and qobject_cast passes null
            // on, so a failed plug-in is left out.
            if (IPlugin* plugin = qobject_cast<IPlugin*>(loader->instance()))
                plugins.append(plugin);
        }
        host.App().InitializePlugins(plugins);
    }
    ~ToolsWithBoxes() override { qunsetenv("CARTANA_STARTUP_SCRIPTS"); }

    void SetUp() override
    {
        for (QPluginLoader* loader : {&scriptdeck, &stagehand, &cartonry})
            ASSERT_TRUE(loader->isLoaded()) << loader->errorString().toStdString();
        document = host.NewDocument(false);
        scene = document->Scene();
        document->ScriptRunner()->AddOutput(&errors);
    }
    void TearDown() override
    {
        // gtest runs TearDown even after a failed SetUp, when document may still be null. The
        // output has to be removed here because errors is declared after host and so is destroyed
        // before it.
        if (document && document->ScriptRunner())
            document->ScriptRunner()->RemoveOutput(&errors);
    }

    // Searches only the root's direct children, anew at each call, and returns null when none is
    // named Stack.
    INode* StackGroup()
    {
        for (INode* child : scene->GetRoot()->GetChildren()) {
            if (child->GetName() == "Stack")
                return child;
        }
        return nullptr;
    }

    QTemporaryDir folder;
    AssimpModelFactory models;
    QPluginLoader scriptdeck;
    QPluginLoader stagehand;
    QPluginLoader cartonry;
    TestHost host{TestHost::OptionsWithModels(&models)};
    Errors errors;
    Document* document = nullptr;
    IScene* scene = nullptr;
};

TEST_F(ToolsWithBoxes, BoxesStackFromAScriptAndRoundedBoxesDoNot)
{
    INode* box = scene->GetRoot()->AddMesh("box", "generator.Boxes.Box");
    INode* rounded = scene->GetRoot()->AddMesh("rounded", "generator.Boxes.RoundedBox");
    ASSERT_TRUE(box && rounded);
    const TBBox<float> own = qobject_cast<IMeshNode*>(box)->GetBBox();
    // The y extent counts as the height, because stacked boxes stand with their own y along the
    // world's z.
    const float height = own.max.y - own.min.y;
    ASSERT_GT(height, 0);

    scene->SetSelection({rounded}, SELECTION_REPLACE);
    document->ScriptRunner()->Evaluate("tools.stack(scene.selection, {})");
    EXPECT_TRUE(errors.text_.contains("The list contains nodes that cannot be stacked"))
        << errors.text_.toStdString();
    EXPECT_FALSE(StackGroup());

    // The refusal from above is still in text_ and would fail the next check.
    errors.text_.clear();
    scene->SetSelection({box}, SELECTION_REPLACE);
    // No count is given, so the 3 boxes expected below are the tool's default.
    document->ScriptRunner()->Evaluate("tools.stack(scene.selection, {twistStep: 90})");
    EXPECT_EQ(errors.text_, "");
    ASSERT_TRUE(StackGroup());
    EXPECT_EQ(StackGroup()->GetChildren().size(), 3u);
    const TBBox<float> pile = ComputeNodeBBox(StackGroup());
    EXPECT_NEAR(pile.min.z, 0, 1e-3);
    EXPECT_NEAR(pile.max.z, 3 * height, 1e-3);
}

TEST_F(ToolsWithBoxes, AGridOfBoxesFromAScript)
{
    INode* box = scene->GetRoot()->AddMesh("box", "generator.Boxes.Box");
    ASSERT_TRUE(box);
    const TBBox<float> own = ComputeNodeBBox(box);
    // repeatx keeps its default of 3 and a step of 0 leaves no gap: boxes of width w start at 0, w
    // and 2w, so the grid is 3w wide and one box deep.
    document->ScriptRunner()->Evaluate("tools.stepAndRepeat(scene.root.children[0], {repeaty: 1, stepx: 0})");
    EXPECT_EQ(errors.text_, "");
    INode* group = scene->GetRoot()->GetChildren()[0];
    EXPECT_EQ(group->GetName(), "box");
    EXPECT_EQ(group->GetChildren().size(), 3u);
    const TBBox<float> grid = ComputeNodeBBox(group);
    EXPECT_NEAR(grid.max.x - grid.min.x, 3 * (own.max.x - own.min.x), 1e-3);
    EXPECT_NEAR(grid.max.y - grid.min.y, own.max.y - own.min.y, 1e-3);
}

} // namespace
