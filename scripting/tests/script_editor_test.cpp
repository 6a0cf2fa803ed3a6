// The script editor: its command in the window's Scene menu, the dialog's parts, a run as one
// modification of the scene that is kept on success and undone on failure, and its log.
#include "script_fixture.h"

#include "js_edit.h"
#include "script_runner.h"
#include "script_studio.h"

#include <vorta/Scene.h>

#include <QAction>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>

namespace {

// The dialog is driven as a user would drive it: RunScript() fills the editor, clicks the button
// and reads the log list. The dialog is built on the fixture's document, so Scene() and Value()
// look at the same scene its scripts change. Runs within one test build on each other, which is
// why the tables compare with a state taken beforehand or put their rows in a fixed order. The
// last test goes through the menu command and answers the dialog with a callback.
class ScriptEditor : public ScriptTest
{
protected:
    void SetUp() override { studio = std::make_unique<ScriptStudio>(document.get()); }

    QPushButton* ButtonNamed(const QString& text) const
    {
        // Searches nested children too and matches the whole text; callers must expect nullptr
        // when there is no such button.
        for (QPushButton* button : studio->findChildren<QPushButton*>()) {
            if (button->text() == text)
                return button;
        }
        return nullptr;
    }

    // Types the script and clicks Run; the log's lines afterwards.
    QStringList RunScript(const QString& code)
    {
        // Replaces the text of the previous run.
        studio->Editor()->setPlainText(code);
        QPushButton* run = ButtonNamed("Run Script");
        EXPECT_NE(run, nullptr);
        // The EXPECT above does not stop the function, so a missing button must not be used.
        if (run)
            run->click();
        // click() calls the connected code directly, so the output can be read at once. The whole
        // list is returned; a test that wants just the newest line takes last().
        QStringList lines;
        for (int i = 0; i < studio->Log()->count(); ++i)
            lines.append(studio->Log()->item(i)->text());
        return lines;
    }

    // Counts all children of the root, whatever their kind. The int makes the sums with the
    // expected change plain signed arithmetic.
    int Groups() const { return int(Scene()->GetRoot()->GetChildren().size()); }

    std::unique_ptr<ScriptStudio> studio;
};

TEST_F(ScriptEditor, TheDialogHasItsPartsAndTitle)
{
    EXPECT_EQ(studio->windowTitle(), "Script Editor");
    EXPECT_TRUE(studio->isModal());
    EXPECT_EQ(studio->minimumSize(), QSize(500, 230));
    EXPECT_FALSE(studio->windowFlags() & Qt::WindowContextHelpButtonHint);
    QPushButton* run = ButtonNamed("Run Script");
    QPushButton* clear = ButtonNamed("Clear Log");
    ASSERT_NE(run, nullptr);
    ASSERT_NE(clear, nullptr);
    EXPECT_TRUE(run->isDefault());
    EXPECT_EQ(run->toolTip(), "Run script");
    EXPECT_EQ(clear->toolTip(), "Clear log");
    EXPECT_EQ(studio->Log()->objectName(), "log");
    ASSERT_NE(studio->findChild<QFrame*>("panelHolder"), nullptr);
    EXPECT_EQ(studio->Editor()->frameShape(), QFrame::NoFrame);
}

TEST_F(ScriptEditor, ARunIsKeptOnSuccessAndUndoneOnFailure)
{
    struct
    {
        const char* script;
        // How many more children the root has after the run, not the total.
        int groups;
        // Null where the log is not checked.
        const char* lastLine;
    } cases[] = {
        {"scene.root.addGroup('kept'); print('added')", 1, "added"},
        {"scene.root.addGroup('stopped'); die(0); scene.root.addGroup('never')", 1, nullptr},
        {"scene.root.addGroup('cancelled'); die(1)", 0, nullptr},
        {"scene.root.addGroup('thrown'); throw new Error('stop')", 0, "Exception at line 1: Error: stop\n"},
        // Any thrown value ends the run as a failure.
        {"scene.root.addGroup('thrown'); throw 1", 0, "Exception at line 1: 1\n"},
        {"scene.root.addGroup('a'); scene.root.addGroup('b'); scene.ambientLevel = 5", 0,
         "Exception at line 1: Error: The 'ambientLevel' property should be in range [0:1]\n"},
    };
    // die(0) stops the script but keeps what it did, so 'stopped' stays and 'never' is not added.
    // die(1) and any thrown value take back the whole run: the last row adds two groups before it
    // fails, and both go.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // Taken anew for each row, because kept groups stay for the rows after it.
        const int before = Groups();
        const QStringList lines = RunScript(c.script);
        EXPECT_EQ(Groups(), before + c.groups);
        if (c.lastLine) {
            ASSERT_FALSE(lines.isEmpty());
            // Exception lines end with a line break in the log, printed ones do not.
            EXPECT_EQ(lines.last(), c.lastLine);
        }
    }
    EXPECT_EQ(Groups(), 2);
    // The names show that the two survivors come from the successful runs.
    EXPECT_EQ(Value("scene.root.children.map(function(n) { return n.name; }).join()"), "kept,stopped");
}

TEST_F(ScriptEditor, AFailedRunAlsoPutsBackTheCameraAndTheMetadata)
{
    // Neither is an undo step of the scene, yet both are saved with the project.
    IScene* scene = Scene();
    scene->SetMetadata("render.width", 640);
    scene->SetMetadata("render.job_name", "shelf");
    scene->GetCamera()->SetDistance(60.0f);
    // Saves the whole camera state, so a changed center is noticed as well as a changed distance.
    const QVariantMap camera = scene->GetCamera()->SaveState();
    // Needed to notice a key the script added, such as 'render.extra'; comparing known values
    // would miss it.
    const QStringList keys = scene->GetMetadataKeys();

    // The successful row must stay last: it leaves distance 25 and width 99, which no longer match
    // the saved state that the failing rows are compared with.
    struct
    {
        const char* script;
        bool kept;
    } cases[] = {
        {"scene.camera.distance = 25; scene.setMetadata('render.width', 99); "
         "scene.setMetadata('render.extra', 'x'); throw new Error('half way')",
         false},
        {"scene.camera.center = vec3(3, 4, 5); scene.setMetadata('render.job_name', 'other'); die(2)", false},
        {"scene.camera.distance = 25; scene.setMetadata('render.width', 99)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        RunScript(c.script);
        if (c.kept) {
            EXPECT_FLOAT_EQ(scene->GetCamera()->GetDistance(), 25.0f);
            EXPECT_EQ(scene->GetMetadata("render.width").toInt(), 99);
            continue;
        }
        EXPECT_EQ(scene->GetCamera()->SaveState(), camera);
        EXPECT_EQ(scene->GetMetadataKeys(), keys);
        EXPECT_EQ(scene->GetMetadata("render.width"), QVariant(640));
        EXPECT_EQ(scene->GetMetadata("render.job_name"), QVariant("shelf"));
    }
}

TEST_F(ScriptEditor, ClearLogEmptiesTheLog)
{
    EXPECT_EQ(RunScript("print('one'); print('two')"), (QStringList{"one", "two"}));
    ButtonNamed("Clear Log")->click();
    EXPECT_EQ(studio->Log()->count(), 0);
    // Exactly one line, so the two cleared ones do not come back with the next run.
    EXPECT_EQ(RunScript("print('three')"), QStringList{"three"});
}

TEST_F(ScriptEditor, AClosedEditorNoLongerReceivesOutput)
{
    studio.reset();
    // Drops anything recorded so far, so that only the print below is counted.
    output.Clear();
    // The document's own output still works, and nothing reaches a deleted dialog.
    EXPECT_EQ(Run("print('after')"), 0);
    EXPECT_EQ(output.prints, QStringList{"after"});
}

TEST_F(ScriptEditor, TheCommandOpensTheEditorFromTheSceneMenu)
{
    // Constructing the helper is enough to put the command into the window's menu.
    ScriptStudioHelper helper(document.get(), Window());
    const auto items = Window()->ActionsAt("Scene");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, "Script Editor");
    EXPECT_EQ(items[0].priority, 160);
    QAction* action = items[0].action;
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->shortcut(), QKeySequence("Ctrl+Alt+S"));
    // Per window, so that two open documents do not make the shortcut ambiguous.
    EXPECT_EQ(action->shortcutContext(), Qt::WindowShortcut);

    QString shownTitle;
    // Stands in for the dialog's modal loop, which would otherwise wait for a user. The title is
    // copied here, while the dialog surely exists, and Rejected is the answer of a dialog that was
    // closed.
    Window()->execCallback = [&](QDialog* dialog) {
        shownTitle = dialog->windowTitle();
        return int(QDialog::Rejected);
    };
    action->trigger();
    // The command opened one dialog and no more.
    EXPECT_EQ(Window()->execCount, 1);
    EXPECT_EQ(shownTitle, "Script Editor");
}

} // namespace
