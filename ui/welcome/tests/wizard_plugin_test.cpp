// The plug-in in the stand-in host: the "Welcome Screen..." command of every window and the
// dialog's own showing after the first window opens on an empty scene.
#include "wizard_dialog.h"
#include "wizard_plugin.h"

#include <hostcore/document.h>
#include <hostcore/documents_manager.h>
#include <vorta/Scene.h>
#include <vorta/Settings.h>
#include <vortatest/test_host.h>

#include <QAction>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Plain copies of what a dialog looked like while it was being run, so the checks don't touch the
// dialog afterwards.
struct Showing
{
    QString title;
    QSize size;
    bool styled = false;
};

// Records every dialog that a window is asked to run.
void RecordShowings(RecordingUserInterface* window, QVector<Showing>* showings)
{
    // The lambda keeps the bare pointer, so the vector must stay at its address for as long as the
    // window can run dialogs. Returning 0 at once means no modal loop holds up the test.
    window->execCallback = [showings](QDialog* dialog) {
        auto* wizard = qobject_cast<WizardDlg*>(dialog);
        showings->append({dialog->windowTitle(), dialog->size(), wizard && !dialog->styleSheet().isEmpty()});
        return 0;
    };
}

// Runs the event loop until the condition holds or a generous deadline passes.
template <typename Condition> bool WaitFor(Condition condition)
{
    QElapsedTimer clock;
    clock.start();
    // qWait runs the event loop, which lets pending timers fire between two checks. The condition
    // is asked once more after the loop, so one that comes true during the last wait still counts.
    while (!condition() && clock.elapsed() < 10000)
        QTest::qWait(20);
    return condition();
}

TEST(WizardPluginTest, FileMenuGainsASeparatorThenTheWelcomeCommand)
{
    TestHost host;
    WizardPlugin plugin;
    plugin.Initialize(host.Context());
    // Written before InitializeDocument, so the start-up showing stays off and the one recorded
    // below can only come from the command.
    host.Context()->Settings()->SetValue("ShowWizardAtStartup", false);
    Document* document = host.NewDocument(true);
    plugin.InitializeDocument(document);
    RecordingUserInterface* window = host.WindowOf(document);

    // Both entries carry priority 50, so their places depend on the separator being added first.
    const auto actions = window->ActionsAt("File");
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_TRUE(actions[0].action->isSeparator());
    EXPECT_EQ(actions[0].priority, 50);
    EXPECT_FALSE(actions[1].action->isSeparator());
    EXPECT_EQ(actions[1].action->text(), "Welcome Screen...");
    EXPECT_EQ(actions[1].priority, 50);

    QVector<Showing> showings;
    RecordShowings(window, &showings);
    actions[1].action->trigger();
    ASSERT_EQ(showings.size(), 1);
    EXPECT_EQ(showings[0].title, "Welcome to Cartana");
    EXPECT_EQ(showings[0].size, QSize(800, 540));
    EXPECT_TRUE(showings[0].styled);
}

TEST(WizardPluginTest, OnlyTheFirstWindowOnAnEmptySceneShowsTheDialogByItself)
{
    TestHost host;
    ISettings* settings = host.Context()->Settings();

    // Each plug-in object stands for one run of the application.
    WizardPlugin unsetRun, offRun, contentRun, lightRun, lightAndShapeRun, windowlessFirstRun, closedRun;
    for (WizardPlugin* plugin :
         {&unsetRun, &offRun, &contentRun, &lightRun, &lightAndShapeRun, &windowlessFirstRun, &closedRun})
        plugin->Initialize(host.Context());

    struct Window
    {
        const char* name;
        Document* document;
        bool expected;
        QVector<Showing> showings;
    };
    QVector<Window> windows;
    // The start-up setting counts as it stands when the document is initialized. The scene is
    // looked at only when the timer fires, so the callers below can still fill it after the window
    // is open.
    auto open = [&](const char* name, WizardPlugin& plugin, bool expected) {
        Document* document = host.NewDocument(true);
        plugin.InitializeDocument(document);
        windows.append({name, document, expected, {}});
    };

    // With no stored value the setting counts as true.
    open("setting never written", unsetRun, true);
    open("second window", unsetRun, false);
    settings->SetValue("ShowWizardAtStartup", false);
    open("setting off", offRun, false);
    settings->SetValue("ShowWizardAtStartup", true);
    open("project with objects", contentRun, false);
    windows.last().document->Scene()->GetRoot()->AddGroup("Shelf");
    open("new project with only its first light", lightRun, true);
    windows.last().document->Scene()->GetRoot()->AddLight("Light 1");
    open("project with a light and a shelf", lightAndShapeRun, false);
    windows.last().document->Scene()->GetRoot()->AddLight("Light 1");
    windows.last().document->Scene()->GetRoot()->AddGroup("Shelf");
    // A document without a window must not use up the plug-in's first showing; the next window
    // still gets it.
    Document* windowless = host.NewDocument(false);
    windowlessFirstRun.InitializeDocument(windowless);
    open("first window after a windowless document", windowlessFirstRun, true);
    open("window closed before the delay", closedRun, false);

    // Done after the last append, because a growing QVector may move its elements and leave the
    // callbacks with stale pointers. It also comes before the event loop runs, so no start-up
    // timer has fired yet.
    for (Window& window : windows)
        RecordShowings(host.WindowOf(window.document), &window.showings);
    // Closes the last window while its timer is still pending; its entry must then stay empty.
    host.App().DocumentsList()->CloseDocument(windows.last().document);

    ASSERT_TRUE(WaitFor([&] {
        for (const Window& window : windows)
            if (window.expected && window.showings.isEmpty())
                return false;
        return true;
    }));
    // Timers of one delay fire in the order they started: every one has fired by now.
    QTest::qWait(50);
    for (const Window& window : windows) {
        SCOPED_TRACE(window.name);
        // Exactly one showing is wanted, so a dialog that came up twice fails as well.
        EXPECT_EQ(window.showings.size(), window.expected ? 1 : 0);
        if (!window.showings.isEmpty()) {
            EXPECT_EQ(window.showings[0].title, "Welcome to Cartana");
        }
    }
}

TEST(WizardPluginTest, WelcomeCommandWorksWithTheStartupShowingSwitchedOff)
{
    TestHost host;
    host.Context()->Settings()->SetValue("ShowWizardAtStartup", false);
    WizardPlugin plugin;
    plugin.Initialize(host.Context());
    Document* first = host.NewDocument(true);
    plugin.InitializeDocument(first);
    Document* second = host.NewDocument(true);
    plugin.InitializeDocument(second);
    QVector<Showing> showings;
    RecordShowings(host.WindowOf(second), &showings);
    // Only the second window is recorded, which shows that the command also works in a window that
    // isn't the plug-in's first.
    host.WindowOf(second)->FindAction("Welcome Screen...")->trigger();
    EXPECT_EQ(showings.size(), 1);
}

} // namespace
