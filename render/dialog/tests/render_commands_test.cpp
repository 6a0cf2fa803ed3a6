// The built rendersteps plug-in in the stand-in host: what it registers, the "/Render" menu and
// tool bar of a window with and without a job manager, and the "Render..." wizard it opens.
#include "snapshot_fixture.h"

#include <vortatest/built_plugin.h>

#include <hostcore/document.h>
#include <vortatest/fake_job_manager.h>
#include <vortatest/fake_renderers.h>
#include <vortatest/test_host.h>

#include <vorta/Render.h>
#include <vorta/Scene.h>
#include <vorta/Settings.h>
#include <vorta/Upload.h>

#include <QAction>
#include <QDialog>
#include <QJsonObject>
#include <QKeySequence>
#include <QMetaType>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Loads the built plug-in, starts it in a test host and compares what appears in the user
// interface with fixed tables. StartHost registers the optional job manager and the fake renderers
// before it initializes the plug-in, and a test then creates a document and works on its recording
// window. Menu flattens the window's actions into Entry values so that a whole menu is compared at
// once. The wizard tests trigger an action and inspect the dialog inside execCallback, which
// answers Rejected so that the cancelled case is covered as well.
class RenderCommandsTest : public ::testing::Test
{
public:
    // A copy of the properties under test, detached from the QAction, so expected menus can be
    // written as literal tables.
    struct Entry
    {
        QString text;
        int priority;
        bool separator;
        QString shortcut;
        QString buttonId;
        bool enabled;
        // The vector comparison in EXPECT_EQ needs this operator. A field added to Entry must be
        // added here too, or differences in it go unnoticed.
        bool operator==(const Entry& o) const
        {
            return text == o.text && priority == o.priority && separator == o.separator &&
                   shortcut == o.shortcut && buttonId == o.buttonId && enabled == o.enabled;
        }
    };

protected:
    void StartHost(bool withJobManager)
    {
        ASSERT_TRUE(rendersteps.plugin) << rendersteps.loader.errorString().toStdString();
        host.reset(new TestHost);
        // The job manager has to be in place before InitializePlugins below, since the tests
        // expect the menu to differ with its presence.
        if (withJobManager)
            RegisterFakeJobManager(host->Context());
        RegisterFakeRenderers(host->Context()->Renderers());
        host->App().InitializePlugins({rendersteps.plugin});
    }

    static std::vector<Entry> Menu(RecordingUserInterface* ui)
    {
        std::vector<Entry> entries;
        // PortableText keeps shortcuts such as "Ctrl+Shift+R" the same on each platform and in
        // each language. An action without a buttonId property yields an invalid QVariant, hence
        // the empty strings in the tables.
        for (const auto& a : ui->ActionsAt(QStringLiteral("/Render")))
            entries.push_back(Entry{a.text, a.priority, a.action->isSeparator(),
                                    a.action->shortcut().toString(QKeySequence::PortableText),
                                    a.action->property("buttonId").toString(), a.action->isEnabled()});
        return entries;
    }

    // Declared before host because members are destroyed in reverse order: the host goes first,
    // while the plug-in it runs still exists.
    BuiltPlugin rendersteps{"rendersteps"};
    std::unique_ptr<TestHost> host;
};

// GoogleTest finds this by argument-dependent lookup, so it must be in the same namespace as the
// fixture. It is declared ahead of the tests whose failures print entries.
void PrintTo(const RenderCommandsTest::Entry& e, std::ostream* os);

TEST_F(RenderCommandsTest, ThePluginRegistersTheExitCodeTypeAndNothingElse)
{
    EXPECT_EQ(rendersteps.object->metaObject()->className(), QStringLiteral("RenderUIPlugin"));
    EXPECT_EQ(rendersteps.loader.metaData().value("MetaData").toObject().value("deliverable").toString(),
              "rendersteps");
    EXPECT_EQ(rendersteps.loader.instance(), rendersteps.object);
    // Checked before StartHost, so the type must be registered by loading the plug-in and creating
    // its object, without help from InitializePlugins.
    EXPECT_NE(QMetaType::type("eRenderExitCode"), int(QMetaType::UnknownType));
    StartHost(false);
    // The fakes registered by StartHost account for these three, so a fourth would have come from
    // the plug-in.
    EXPECT_EQ(host->Context()->Renderers()->RendererIds().size(), 3);
    EXPECT_EQ(host->Context()->Uploaders()->Count(), 0);
    EXPECT_EQ(host->App().ActivePlugins(), QList<IPlugin*>{rendersteps.plugin});
}

TEST_F(RenderCommandsTest, WithAJobManagerTheMenuHasTheJobCommands)
{
    StartHost(true);
    Document* document = host->NewDocument(true);
    RecordingUserInterface* ui = host->WindowOf(document);
    ASSERT_TRUE(ui);
    // The separator and the turntable command share priority 22, so their order in the list is
    // what shows that the line comes before the job commands.
    const std::vector<Entry> expected{
        {"Quick Render...", 10, false, "Ctrl+Shift+R", "", true},
        {"Render...", 20, false, "Ctrl+R", "Render", true},
        {"", 22, true, "", "", true},
        {"Turntable Animation...", 22, false, "", "Animation", true},
        {"Transition Animation...", 23, false, "", "Transition", true},
        {"Batch Rendering...", 24, false, "", "Batch", true},
    };
    EXPECT_EQ(Menu(ui), expected);
    ASSERT_EQ(ui->toolbar.size(), 2u);
    EXPECT_TRUE(ui->toolbar[0].action->isSeparator());
    EXPECT_EQ(ui->toolbar[0].order, 200);
    EXPECT_EQ(ui->toolbar[1].action->text(), "Render...");
    EXPECT_EQ(ui->toolbar[1].order, 200);
    EXPECT_EQ(ui->toolbar[1].buttonId, "Render");
    // Menu and tool bar must share one QAction, so that a change of its enabled state reaches both
    // places.
    EXPECT_EQ(ui->toolbar[1].action, ui->FindAction(QStringLiteral("Render...")));
}

// The separator has to be gone along with the job commands, or the menu would end in a line.
TEST_F(RenderCommandsTest, WithoutAJobManagerOnlyTheTwoRenderCommands)
{
    StartHost(false);
    Document* document = host->NewDocument(true);
    RecordingUserInterface* ui = host->WindowOf(document);
    const std::vector<Entry> expected{
        {"Quick Render...", 10, false, "Ctrl+Shift+R", "", true},
        {"Render...", 20, false, "Ctrl+R", "Render", true},
    };
    EXPECT_EQ(Menu(ui), expected);
    ASSERT_EQ(ui->toolbar.size(), 2u);
    EXPECT_TRUE(ui->toolbar[0].action->isSeparator());
    EXPECT_EQ(ui->toolbar[1].buttonId, "Render");
}

TEST_F(RenderCommandsTest, EachWindowGetsItsOwnListenerUnderItsScene)
{
    StartHost(false);
    Document* first = host->NewDocument(true);
    Document* second = host->NewDocument(true);
    for (Document* document : {first, second}) {
        int listeners = 0;
        // The class is matched by its meta-object name, and the bool adds 0 or 1. Only direct
        // children are looked at, so the listener must have the scene itself as parent.
        for (QObject* child : document->Scene()->children())
            listeners += child->inherits("Listener");
        EXPECT_EQ(listeners, 1);
        // Two is the complete set without a job manager. If both listeners added their commands to
        // the first window, it would have four and the second none.
        EXPECT_EQ(host->WindowOf(document)->ActionsAt(QStringLiteral("Render")).size(), 2u);
    }
    // A document without a window has no commands, and nothing fails.
    Document* windowless = host->NewDocument(false);
    EXPECT_EQ(windowless->UserInterface(), nullptr);
}

TEST_F(RenderCommandsTest, RenderOpensTheRenderingSettingsWizard)
{
    for (const bool jobs : {true, false}) {
        SCOPED_TRACE(jobs);
        StartHost(jobs);
        Document* document = host->NewDocument(true);
        RecordingUserInterface* ui = host->WindowOf(document);
        QString name, title, pageTitle, className;
        int pages = 0;
        // The dialog is examined while the command is still running it, and the findings are
        // copied into locals for the checks after trigger returns.
        ui->execCallback = [&](QDialog* dialog) {
            className = QString::fromLatin1(dialog->metaObject()->className());
            name = dialog->objectName();
            title = dialog->windowTitle();
            for (QObject* child : dialog->children()) {
                if (child->inherits("IRenderingWizardPanel")) {
                    ++pages;
                    pageTitle = static_cast<QWidget*>(child)->windowTitle();
                }
            }
            return int(QDialog::Rejected);
        };
        ui->FindAction(QStringLiteral("Render..."))->trigger();
        EXPECT_EQ(ui->execCount, 1);
        EXPECT_EQ(className, "RenderingWizard");
        EXPECT_EQ(name, jobs ? "simpleFull" : "simpleRegular");
        EXPECT_EQ(title, "Rendering settings");
        EXPECT_EQ(pages, 1);
        EXPECT_EQ(pageTitle, "Rendering Options");
        // Cancelled: nothing stored.
        EXPECT_FALSE(document->Scene()->GetMetadata(QStringLiteral("render.later")).isValid());
        // StartHost would build the next host before deleting the old one, because reset receives
        // a finished object. Dropping it here keeps the two rounds from overlapping.
        host.reset();
    }
}

TEST_F(RenderCommandsTest, TheJobCommandsOpenTheirWizards)
{
    // The page titles are listed in wizard order, and the comparison below depends on that order.
    const struct
    {
        const char* command;
        const char* title;
        QStringList pages;
    } cases[] = {
        {"Turntable Animation...", "Turntable Animation", {"Rotation Parameters", "Rendering Options"}},
        {"Transition Animation...",
         "Transition between snapshots",
         {"Snapshots Selection", "Transition Parameters", "Rendering Options"}},
        {"Batch Rendering...",
         "Batch Rendering",
         {"Object Selection", "Images Selection", "Rendering Options"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        StartHost(true);
        Document* document = host->NewDocument(true);
        RecordingUserInterface* ui = host->WindowOf(document);
        // Two snapshots exist before each command runs, which gives the transition a start and an
        // end. The check for no messages relies on this scene.
        TakeSnapshot(host->Context(), document->Scene(), QStringLiteral("Front"), kFrontView);
        TakeSnapshot(host->Context(), document->Scene(), QStringLiteral("Side"), kSideView);
        QString title;
        QStringList pages;
        ui->execCallback = [&](QDialog* dialog) {
            title = dialog->windowTitle();
            // children() lists objects in the order they were added, so this collects the page
            // titles in the order the wizard added its panels.
            for (QObject* child : dialog->children()) {
                if (child->inherits("IRenderingWizardPanel"))
                    pages << static_cast<QWidget*>(child)->windowTitle();
            }
            return int(QDialog::Rejected);
        };
        ui->FindAction(QString::fromLatin1(c.command))->trigger();
        EXPECT_EQ(ui->execCount, 1);
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(pages, c.pages);
        EXPECT_TRUE(ui->messages.isEmpty()) << ui->messages.join('|').toStdString();
        // Cancelled: nothing queued.
        EXPECT_TRUE(FakeJobManager::Of(host->Context())->enqueued.empty());
        host.reset();
    }
}

TEST_F(RenderCommandsTest, AQuickRenderThatCannotStartIsReported)
{
    StartHost(false);
    Document* document = host->NewDocument(true);
    RecordingUserInterface* ui = host->WindowOf(document);
    // Set after the window and its commands exist, so the command has to read the renderer when it
    // is triggered.
    host->Context()->Settings()->SetValue(QStringLiteral("Render/Program"),
                                          QStringLiteral("renderer.test.throwing"));
    ui->FindAction(QStringLiteral("Quick Render..."))->trigger();
    // The renderer fails while it is being made, so no dialog gets as far as being executed.
    EXPECT_EQ(ui->execCount, 0);
    EXPECT_EQ(ui->messages, QStringList{"External rendering error:\nThe 'width' property is missed"});
}

// Names the separator and disabled states only when they apply. The usual "Render..." entry prints
// as {Render..., 20, Ctrl+R, Render}.
void PrintTo(const RenderCommandsTest::Entry& e, std::ostream* os)
{
    *os << "{" << e.text.toStdString() << ", " << e.priority << (e.separator ? ", separator" : "") << ", "
        << e.shortcut.toStdString() << ", " << e.buttonId.toStdString() << (e.enabled ? "" : ", disabled")
        << "}";
}

} // namespace
