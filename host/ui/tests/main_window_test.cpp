// The document window: its menus, commands, view, dialogs and what it does with drops.
#include "file_dialog_answers.h"
#include "window_fixture.h"

#include <vortatest/scripted_models.h>

#include <hostui/display_events_hub.h>
#include <hostui/menu_model.h>
#include <hostui/preferences_dialog.h>
#include <hostui/status_progress.h>
#include <hostui/window_user_interface.h>

#include <hostcore/document_undo.h>
#include <hostcore/host_logger.h>
#include <hostcore/host_scene.h>
#include <hostcore/registries.h>

#include <foundation/CreatableType.h>

#include <vorta/Generators.h>
#include <vorta/Images.h>
#include <vorta/Scene.h>
#include <vorta/Serialization.h>
#include <vorta/Settings.h>

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>
#include <QUrl>

namespace {

// Drives whole document windows: a test puts fake drivers, tools, serializers or settings on the
// host, opens a window, triggers its actions or sends it events, then checks the window, the
// document and the host's log. Display drivers and tools are registered before the window opens.
// Whatever the host leaves to the event loop is let through with Settle, and modal dialogs are
// answered by timers or a ModalCloser set up before the call that blocks. Menus and toolbars are
// compared as lists of plain texts, with "|" for a separator.
QStringList Texts(const QList<QAction*>& actions)
{
    QStringList texts;
    for (QAction* action : actions) {
        texts.append(action->isSeparator() ? QStringLiteral("|") : MenuModel::PlainText(action->text()));
    }
    return texts;
}

// Callers use the result without a null check, so pass only titles that the window really has.
QMenu* TopMenu(MainWindow* window, const QString& title)
{
    return window->Menus()->FindMenu(title);
}

// Looks for a substring, with case significant, so a test can search for a driver id or an error
// text without depending on how the rest of the line is formatted.
bool LogHas(HostApplication& host, const QString& text)
{
    for (const QString& line : host.HostLog()->FormattedLines()) {
        if (line.contains(text)) {
            return true;
        }
    }
    return false;
}

using MainWindowTest = WindowTest;

TEST_F(MainWindowTest, TheHostsMenusAndTheirCommands)
{
    MainWindow* window = OpenWindow();
    EXPECT_EQ(Texts(window->menuBar()->actions()), (QStringList{"File", "Edit", "View", "Tools", "Help"}));
    EXPECT_EQ(Texts(TopMenu(window, QStringLiteral("File"))->actions()),
              (QStringList{"New", "Open...", "Open Recent", "|", "Save", "Save As...", "Import Model...",
                           "Export...", "|", "Close", "Quit"}));
    EXPECT_EQ(Texts(TopMenu(window, QStringLiteral("Edit"))->actions()),
              (QStringList{"Undo", "Redo", "|", "Preferences..."}));
    // Asks only that Help is not empty; its exact entry is compared where a plug-in window's Help
    // menu is filled, further down.
    EXPECT_FALSE(Texts(TopMenu(window, QStringLiteral("Help"))->actions()).isEmpty());
}

TEST_F(MainWindowTest, PlugInCommandsJoinTheHostsMenus)
{
    MainWindow* window = OpenWindow();
    IUserInterface* ui = window->UserInterfaceObject();
    auto* publish = new QAction(QStringLiteral("Publish"));
    // Order 35 lands Publish between Save and Save As..., so the host's own entries carry orders
    // too and a plug-in can place its action among them.
    ui->AddAction(QStringLiteral("/File"), publish, 35);
    // This path names an action and not a menu. Adding beneath it has to give the publish action a
    // submenu, which the menu() checks below look into.
    ui->AddAction(QStringLiteral("/File/Publish"), new QAction(QStringLiteral("To Augment...")), 0);
    // A path without the leading slash works as well. Order 10 puts Copy after Redo but still
    // ahead of the separator.
    ui->AddAction(QStringLiteral("Edit"), new QAction(QStringLiteral("Copy")), 10);
    EXPECT_EQ(Texts(TopMenu(window, QStringLiteral("File"))->actions()),
              (QStringList{"New", "Open...", "Open Recent", "|", "Save", "Publish", "Save As...",
                           "Import Model...", "Export...", "|", "Close", "Quit"}));
    ASSERT_NE(publish->menu(), nullptr);
    EXPECT_EQ(Texts(publish->menu()->actions()), (QStringList{"To Augment..."}));
    EXPECT_EQ(Texts(TopMenu(window, QStringLiteral("Edit"))->actions()),
              (QStringList{"Undo", "Redo", "Copy", "|", "Preferences..."}));
}

TEST_F(MainWindowTest, ActionsWithoutAParentBelongToTheUserInterfaceObject)
{
    MainWindow* window = OpenWindow();
    IUserInterface* ui = window->UserInterfaceObject();
    auto* orphan = new QAction(QStringLiteral("Orphan"));
    // A local owner: it deletes its action when the test body ends, before the fixture is torn
    // down, and a QAction takes itself out of the menus it is in when it is destroyed.
    QObject owner;
    auto* owned = new QAction(QStringLiteral("Owned"), &owner);
    auto* button = new QAction(QStringLiteral("Button"));
    ui->AddAction(QStringLiteral("Scene"), orphan, 0);
    ui->AddAction(QStringLiteral("Scene"), owned, 1);
    ui->AddToolbarButton(button, 0);
    // An action that comes without a parent is adopted, so that something deletes it. One that
    // already has a parent must keep it, or the plug-in's own object would lose control of its
    // lifetime.
    EXPECT_EQ(orphan->parent(), ui);
    EXPECT_EQ(owned->parent(), &owner);
    EXPECT_EQ(button->parent(), ui);
}

// An empty path names no menu to put the action in. The log has to mention the action by its text,
// so that the plug-in at fault can be found, and no stray top-level menu may appear.
TEST_F(MainWindowTest, AnActionWithoutAPathIsLoggedAndLeftOut)
{
    MainWindow* window = OpenWindow();
    window->UserInterfaceObject()->AddAction(QString(), new QAction(QStringLiteral("Nowhere")), 0);
    EXPECT_TRUE(LogHas(*host, QStringLiteral("Nowhere")));
    EXPECT_EQ(Texts(window->menuBar()->actions()), (QStringList{"File", "Edit", "View", "Tools", "Help"}));
}

TEST_F(MainWindowTest, ToolbarButtonsInOrder)
{
    MainWindow* window = OpenWindow();
    IUserInterface* ui = window->UserInterfaceObject();
    const QStringList gizmo{"Selection", "Translation", "Rotation", "Scale", "Camera Center"};
    for (const QString& text : gizmo) {
        // All five share order 10, so their place relative to each other can only come from the
        // order of adding. The separator added next, also with 10, has to follow Camera Center for
        // the same reason.
        ui->AddToolbarButton(new QAction(text), 10);
    }
    auto* separator = new QAction;
    separator->setSeparator(true);
    ui->AddToolbarButton(separator, 10);
    auto* beforeRender = new QAction;
    beforeRender->setSeparator(true);
    // Equal to the order of Render... but added before it, so it stands in front. Together with
    // the separator that ends group 10 this gives two in a row, and both are kept.
    ui->AddToolbarButton(beforeRender, 20);
    ui->AddToolbarButton(new QAction(QStringLiteral("Render...")), 20);
    // Added last but with the lowest order, 5, so it moves to the front.
    ui->AddToolbarButton(new QAction(QStringLiteral("Fit To View")), 5);
    EXPECT_EQ(Texts(window->MainToolBar()->actions()),
              (QStringList{"Fit To View", "Selection", "Translation", "Rotation", "Scale", "Camera Center",
                           "|", "|", "Render..."}));
}

TEST_F(MainWindowTest, ThePlugInsButtonsGetTheHostsIcons)
{
    MainWindow* window = OpenWindow();
    IUserInterface* ui = window->UserInterfaceObject();
    const QStringList ids{"gizmoselect",  "gizmomove",    "gizmorotate", "gizmoscale", "gizmocamera",
                          "Render",       "Animation",    "Transition",  "Batch",      "QueuedRenderings",
                          "MakeSnapshot", "EasyLighting", "FitToView"};
    // Holds the pictures met so far, so that each button is compared with all those before it and
    // not just with its neighbour.
    QList<QImage> seen;
    for (const QString& id : ids) {
        SCOPED_TRACE(id.toStdString());
        auto* action = new QAction(id);
        // The property is in place before the action is added, since the icon is expected as soon
        // as AddToolbarButton returns.
        action->setProperty("buttonId", id);
        ui->AddToolbarButton(action, 10);
        EXPECT_FALSE(action->icon().isNull());
        // Brings each picture to one pixel format, so that the alpha test and the comparison with
        // earlier images do not depend on the pixmap's native format.
        const QImage image = action->icon().pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
        // The loops below read a fixed 24 by 24 area, so a smaller image has to stop the test
        // here.
        ASSERT_EQ(image.size(), QSize(24, 24));
        // Something is drawn, and not the picture of another button.
        int opaque = 0;
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 24; ++x) {
                // A pixel counts when its alpha is above 128 of 255. More than 24 of the 576
                // pixels must count, so an icon that is blank or nearly transparent fails.
                opaque += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
            }
        }
        EXPECT_GT(opaque, 24);
        EXPECT_FALSE(seen.contains(image));
        seen.append(image);
    }

    // An action's own icon stays; an id the host has no picture for gets none.
    auto* own = new QAction(QStringLiteral("Own"));
    // Render is an id the host does have a picture for, as the loop above showed, so a red result
    // means that the icon already set took precedence.
    own->setProperty("buttonId", QStringLiteral("Render"));
    QPixmap red(16, 16);
    red.fill(Qt::red);
    own->setIcon(QIcon(red));
    ui->AddToolbarButton(own, 20);
    EXPECT_EQ(own->icon().pixmap(16, 16).toImage().pixel(8, 8), QColor(Qt::red).rgb());
    auto* unknown = new QAction(QStringLiteral("Unknown"));
    unknown->setProperty("buttonId", QStringLiteral("NoSuchButton"));
    ui->AddToolbarButton(unknown, 20);
    EXPECT_TRUE(unknown->icon().isNull());
}

TEST_F(MainWindowTest, TheHostsModelImportHasItsIcon)
{
    MainWindow* window = OpenWindow();
    auto* import = window->findChild<QAction*>(QStringLiteral("actionImportModel"));
    ASSERT_NE(import, nullptr);
    EXPECT_FALSE(import->icon().isNull());
    // Without this flag the test would pass when no generator has the id, as the size check inside
    // the loop would then never run.
    bool found = false;
    for (const GeneratorInfo& info : host->Generators()->Generators()) {
        if (info.id == QStringLiteral("generator.external.model")) {
            found = true;
            EXPECT_EQ(info.icon.size(), QSize(48, 48));
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(MainWindowTest, TheViewOfTheLowestOrderIsAttachedToTheDocument)
{
    // The driver with the higher order is registered first, so a window that simply took the first
    // registration would fail here.
    host->DisplayDrivers()->RegisterDisplayDriver(QStringLiteral("drivers.display.test.other"),
                                                  QStringLiteral("Other"), 300);
    host->DisplayDrivers()->RegisterDisplayDriver(QStringLiteral("drivers.display.test.fake"),
                                                  QStringLiteral("Fake"), 100);
    Document* document = nullptr;
    MainWindow* window = OpenWindow(&document);
    auto* view = qobject_cast<FakeView*>(window->View());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(window->DriverId(), QStringLiteral("drivers.display.test.fake"));
    EXPECT_EQ(qobject_cast<OtherFakeView*>(window->View()), nullptr);
    // Once and not more: a second attach would hand the view its scene, hub and logger again.
    EXPECT_EQ(view->attachCount, 1);
    EXPECT_EQ(view->scene, document->Scene());
    // The view must report to the very hub that plug-ins get from the user interface object, or
    // their listeners would hear nothing from it.
    EXPECT_EQ(view->events, window->UserInterfaceObject()->GetDisplayEvents());
    EXPECT_EQ(view->logger, document->Logger());
    EXPECT_EQ(window->centralWidget(), view);
    // The cast selects the view's IDisplayDriver base, whose address may differ from that of the
    // widget, so that two pointers of the same type are compared.
    EXPECT_EQ(window->UserInterfaceObject()->GetDisplayEvents()->GetDisplayDriver(),
              static_cast<IDisplayDriver*>(view));
    // The View menu lists the drivers by order, the current one checked.
    QMenu* viewMenu = TopMenu(window, QStringLiteral("View"));
    EXPECT_EQ(Texts(viewMenu->actions()),
              (QStringList{"Fake", "Other", "|", "Show Floor Grid", "Show Wireframe"}));
    EXPECT_TRUE(viewMenu->actions()[0]->isChecked());
    EXPECT_FALSE(viewMenu->actions()[1]->isChecked());
}

TEST_F(MainWindowTest, TheViewMenuSwitchesDrivers)
{
    host->DisplayDrivers()->RegisterDisplayDriver(QStringLiteral("drivers.display.test.fake"),
                                                  QStringLiteral("Fake"), 100);
    host->DisplayDrivers()->RegisterDisplayDriver(QStringLiteral("drivers.display.test.other"),
                                                  QStringLiteral("Other"), 300);
    MainWindow* window = OpenWindow();
    // Counted while the first view is open. The count has to be the same straight after the
    // switch, with no Settle in between, so the old view may not linger until the event loop runs.
    const int before = FakeView::alive;
    QMenu* viewMenu = TopMenu(window, QStringLiteral("View"));
    // Index 1 is Other: driver entries come first in the menu, sorted by order, 100 before 300.
    viewMenu->actions()[1]->trigger();
    auto* other = qobject_cast<OtherFakeView*>(window->View());
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(FakeView::alive, before); // the old view is gone
    // The hub has to follow the switch as well, since plug-ins ask it for the driver and never see
    // the window's own pointer.
    EXPECT_EQ(window->Hub()->View(), other);
    EXPECT_EQ(window->Hub()->GetDisplayDriver(), static_cast<IDisplayDriver*>(other));
    EXPECT_TRUE(viewMenu->actions()[1]->isChecked());
    EXPECT_FALSE(viewMenu->actions()[0]->isChecked());
}

// Takes each toggle both ways: a click writes the setting, and a write to the setting moves the
// toggles of all open windows. For the floor grid, on by default, the click stores false; for the
// wireframe, off by default, it stores true.
TEST_F(MainWindowTest, TheViewTogglesShowAndWriteTheirSettings)
{
    struct
    {
        const char* objectName;
        const char* key;
        // The state the toggle shows while nothing has been stored under its key.
        bool byDefault;
    } cases[] = {
        {"actionShowFloorGrid", "MainWindow/ShowFloorGrid", true},
        {"actionShowWireframe", "MainWindow/ShowWireframe", false},
    };
    ISettings* settings = host->Settings();
    MainWindow* first = OpenWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto* toggle = first->findChild<QAction*>(QString::fromLatin1(c.objectName));
        ASSERT_NE(toggle, nullptr);
        EXPECT_TRUE(toggle->isCheckable());
        EXPECT_TRUE(TopMenu(first, QStringLiteral("View"))->actions().contains(toggle));
        EXPECT_EQ(toggle->isChecked(), c.byDefault);

        toggle->trigger();
        // Stored as a bool: the GL view reads one key with toInt, the other with toBool.
        const QVariant stored = settings->Value(QString::fromLatin1(c.key));
        // The type is checked apart from the value because the settings hold variants: a string or
        // a number could convert to the right bool here and still be read differently elsewhere.
        EXPECT_EQ(stored.type(), QVariant::Bool);
        EXPECT_EQ(stored.toBool(), !c.byDefault);
        EXPECT_EQ(stored.toInt(), c.byDefault ? 0 : 1);

        // A window opened later shows the stored value; a change made elsewhere reaches both.
        MainWindow* second = OpenWindow();
        auto* other = second->findChild<QAction*>(QString::fromLatin1(c.objectName));
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(other->isChecked(), !c.byDefault);
        // Written past both menus, as another part of the program might do it. It also puts the
        // default back before the next pass of the loop.
        settings->SetValue(QString::fromLatin1(c.key), c.byDefault);
        EXPECT_EQ(toggle->isChecked(), c.byDefault);
        EXPECT_EQ(other->isChecked(), c.byDefault);
        // Following the setting must not make a toggle write back: if setting its check state
        // counted as a click, the value could flip again.
        EXPECT_EQ(settings->Value(QString::fromLatin1(c.key)).toBool(), c.byDefault);
    }
}

TEST_F(MainWindowTest, AWireframeChangeGivesEachWindowANewView)
{
    host->DisplayDrivers()->RegisterDisplayDriver(QStringLiteral("drivers.display.test.fake"),
                                                  QStringLiteral("Fake"), 100);
    Document* document = nullptr;
    MainWindow* window = OpenWindow(&document);
    // Becomes null when the widget is destroyed. A plain pointer could not tell the old view from
    // a new one that happened to be allocated at the same address.
    QPointer<QWidget> before = window->View();
    ASSERT_NE(qobject_cast<FakeView*>(before.data()), nullptr);

    // The grid is followed by the view itself.
    window->findChild<QAction*>(QStringLiteral("actionShowFloorGrid"))->trigger();
    // Gives a replacement that was merely queued the chance to happen, so that an unchanged view
    // afterwards means that none was asked for.
    Settle();
    EXPECT_EQ(window->View(), before.data());

    window->findChild<QAction*>(QStringLiteral("actionShowWireframe"))->trigger();
    // The view may be replaced from the event loop, after trigger has returned, so the checks wait
    // for it.
    Settle();
    EXPECT_TRUE(before.isNull());
    auto* view = qobject_cast<FakeView*>(window->View());
    ASSERT_NE(view, nullptr);
    // The new view must be set up as fully as the first: attached once, to the same scene, and
    // known to the hub. The driver choice and its check mark in the menu have to survive the
    // change.
    EXPECT_EQ(view->attachCount, 1);
    EXPECT_EQ(view->scene, document->Scene());
    EXPECT_EQ(window->Hub()->View(), view);
    EXPECT_EQ(window->DriverId(), QStringLiteral("drivers.display.test.fake"));
    EXPECT_TRUE(TopMenu(window, QStringLiteral("View"))->actions()[0]->isChecked());
}

TEST_F(MainWindowTest, ADriverThatFailsGivesWayToTheNext)
{
    // Orders 50 and 60 are both tried ahead of the working driver at 100. For the first the log
    // has to hold its error text, for the second at least its id, so that a user without a picture
    // can find out why.
    host->DisplayDrivers()->RegisterDisplayDriver(QStringLiteral("drivers.display.test.broken"),
                                                  QStringLiteral("Broken"), 50);
    host->DisplayDrivers()->RegisterDisplayDriver(QStringLiteral("drivers.display.test.missing"),
                                                  QStringLiteral("Missing"), 60);
    host->DisplayDrivers()->RegisterDisplayDriver(QStringLiteral("drivers.display.test.fake"),
                                                  QStringLiteral("Fake"), 100);
    MainWindow* window = OpenWindow();
    EXPECT_EQ(window->DriverId(), QStringLiteral("drivers.display.test.fake"));
    EXPECT_TRUE(LogHas(*host, QStringLiteral("no graphics here")));
    EXPECT_TRUE(LogHas(*host, QStringLiteral("drivers.display.test.missing")));
    // Choosing the broken one keeps the working view.
    QWidget* working = window->View();
    // The old view may be given up only once the new one is known to work. A failed switch
    // therefore returns false and leaves both the view and the driver id as they were.
    EXPECT_FALSE(window->SwitchDriver(QStringLiteral("drivers.display.test.broken")));
    EXPECT_EQ(window->View(), working);
    EXPECT_EQ(window->DriverId(), QStringLiteral("drivers.display.test.fake"));
}

// With no driver registered the window still needs a widget for the hub to take events from, so
// the placeholder fills that place. The driver and the screenshot are null in this state, and
// callers have to be ready for that.
TEST_F(MainWindowTest, WithoutADriverThePlaceholderStillTakesViewEvents)
{
    MainWindow* window = OpenWindow();
    ASSERT_NE(window->View(), nullptr);
    EXPECT_EQ(window->View()->objectName(), QStringLiteral("ViewPlaceholder"));
    EXPECT_EQ(window->Driver(), nullptr);
    EXPECT_EQ(window->UserInterfaceObject()->GetDisplayEvents()->GetDisplayDriver(), nullptr);
    EXPECT_EQ(window->Hub()->View(), window->View());
    EXPECT_EQ(window->UserInterfaceObject()->TakeScreenshot(), nullptr);
}

TEST_F(MainWindowTest, ScreenshotsComeFromTheDriver)
{
    host->DisplayDrivers()->RegisterDisplayDriver(QStringLiteral("drivers.display.test.fake"),
                                                  QStringLiteral("Fake"), 100);
    MainWindow* window = OpenWindow();
    // The caller holds a reference to the returned image and gives it up with Release when done,
    // as at the end of this test.
    IImage* image = window->UserInterfaceObject()->TakeScreenshot();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetWidth(), 2);
    EXPECT_EQ(image->GetHeight(), 1);
    // Blue, then red: B, G, R, A.
    EXPECT_EQ(image->GetBytes()[0], 255);
    // Each pixel takes four bytes, so index 6 is 4 + 2, the red byte of the second pixel; index 0
    // is the blue byte of the first.
    EXPECT_EQ(image->GetBytes()[6], 255);
    image->Release();
}

TEST_F(MainWindowTest, ToolsAreListedByOrderAndEnabledAsTheySay)
{
    FakeTool stack(QStringLiteral("Stack..."), 30);
    FakeTool lighting(QStringLiteral("Easy Lighting..."), 10, QKeySequence(QStringLiteral("Ctrl+L")));
    FakeTool fit(QStringLiteral("Fit To View"), 20);
    // Added with orders 30, 10 and 20, which the menu has to turn into Easy Lighting, Fit To View,
    // Stack.
    host->Tools()->AddTool(&stack);
    host->Tools()->AddTool(&lighting);
    host->Tools()->AddTool(&fit);
    Document* document = nullptr;
    MainWindow* window = OpenWindow(&document);
    QMenu* tools = TopMenu(window, QStringLiteral("Tools"));
    ASSERT_EQ(Texts(tools->actions()), (QStringList{"Easy Lighting...", "Fit To View", "Stack..."}));
    EXPECT_EQ(tools->actions()[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));

    fit.enabled = false;
    // The entries take their enabled state from the tools when the menu is about to show. No menu
    // is opened here, so the signal is emitted by hand.
    emit tools->aboutToShow();
    EXPECT_TRUE(tools->actions()[0]->isEnabled());
    EXPECT_FALSE(tools->actions()[1]->isEnabled());

    tools->actions()[2]->trigger();
    EXPECT_EQ(stack.executed, 1);
    // The tool has to receive the document of the window whose menu was used, as one tool serves
    // all windows.
    EXPECT_EQ(stack.lastDocument, document);
    // A shortcut may fire while the tool cannot run: nothing happens.
    tools->actions()[1]->setEnabled(true);
    // The entry was just enabled by hand, so only asking the tool again at this moment can keep it
    // from running.
    tools->actions()[1]->trigger();
    EXPECT_EQ(fit.executed, 0);
}

TEST_F(MainWindowTest, UndoAndRedoWorkOnTheDocumentsHistory)
{
    Document* document = nullptr;
    MainWindow* window = OpenWindow(&document);
    QAction* undo = window->findChild<QAction*>(QStringLiteral("actionUndo"));
    QAction* redo = window->findChild<QAction*>(QStringLiteral("actionRedo"));
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    EXPECT_FALSE(undo->isEnabled());
    IScene* scene = document->Scene();
    const float before = scene->GetAmbientLevel();
    // Picks a level that surely differs from the present one: 0.8 would give 0.25, and 0.3 would
    // give 0.75. Setting an equal value might record nothing and leave Undo disabled.
    const float changed = before > 0.5f ? 0.25f : 0.75f;
    // The change is made on the scene itself and not through a window command, so Undo becomes
    // available only if the document's history picks up scene changes.
    scene->SetAmbientLevel(changed);
    EXPECT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_FLOAT_EQ(scene->GetAmbientLevel(), before);
    EXPECT_TRUE(redo->isEnabled());
    redo->trigger();
    EXPECT_FLOAT_EQ(scene->GetAmbientLevel(), changed);
}

TEST_F(MainWindowTest, TheTitleShowsTheDocumentAndItsChanges)
{
    Document* document = nullptr;
    MainWindow* window = OpenWindow(&document);
    EXPECT_EQ(window->GetTitle(), QStringLiteral("Untitled"));
    EXPECT_FALSE(window->isWindowModified());
    document->Scene()->SetAmbientLevel(0.123f);
    EXPECT_TRUE(window->isWindowModified());
    // Setting the path is enough to change the title; no file is written. The title is the bare
    // file name, while the window's caption may carry more text after it, hence startsWith below.
    document->SetFilePath(QStringLiteral("/tmp/bottle.cartana"));
    EXPECT_EQ(window->GetTitle(), QStringLiteral("bottle.cartana"));
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("bottle.cartana")));
    // A plug-in finds the window's interface with qobject_cast, which works only if the class
    // declares it with Q_INTERFACES. The static_cast compiles without that declaration, so
    // comparing the two reveals a missing one.
    EXPECT_EQ(qobject_cast<IMainWindow*>(window), static_cast<IMainWindow*>(window));
}

TEST_F(MainWindowTest, ExecDialogDeletesTheDialogBeforeReturning)
{
    MainWindow* window = OpenWindow();
    QPointer<QDialog> dialog = new QDialog;
    // Fires inside the event loop that ExecDialog runs. The code 7 is neither Accepted nor
    // Rejected, so it can only have come from this call. With the dialog as context, the timer is
    // dropped if the dialog goes first.
    QTimer::singleShot(0, dialog, [dialog] { dialog->done(7); });
    EXPECT_EQ(window->UserInterfaceObject()->ExecDialog(dialog), 7);
    EXPECT_TRUE(dialog.isNull());

    // One that deletes itself on close is not deleted twice.
    QPointer<QDialog> self = new QDialog;
    // With this attribute Qt deletes the dialog itself, so ExecDialog may neither delete it again
    // nor ask it for its result afterwards.
    self->setAttribute(Qt::WA_DeleteOnClose);
    QTimer::singleShot(0, self, [self] { self->reject(); });
    EXPECT_EQ(window->UserInterfaceObject()->ExecDialog(self), int(QDialog::Rejected));
    Settle();
    EXPECT_TRUE(self.isNull());
    // A null dialog is answered as if the user had cancelled, so a caller cannot tell the two
    // apart.
    EXPECT_EQ(window->UserInterfaceObject()->ExecDialog(nullptr), int(QDialog::Rejected));
}

TEST_F(MainWindowTest, ShowMessageReturnsWhenTheBoxIsClosed)
{
    MainWindow* window = OpenWindow();
    // Has to exist before ShowMessage, which blocks until the box is closed; it closes the box and
    // keeps the text it showed.
    ModalCloser closer;
    window->UserInterfaceObject()->ShowMessage(QStringLiteral("Rendering finished"), nullptr);
    EXPECT_EQ(closer.texts, (QStringList{"Rendering finished"}));
}

TEST_F(MainWindowTest, TheProgressIndicatorLivesInTheStatusBar)
{
    MainWindow* window = OpenWindow();
    // isVisible is true only when all ancestors are shown too, so without this the bar could never
    // count as visible.
    window->show();
    // The caller owns the indicator and ends it by deleting it, here through the unique_ptr.
    std::unique_ptr<IProgressIndicator> indicator(window->UserInterfaceObject()->CreateProgressIndicator());
    ASSERT_NE(indicator, nullptr);
    QProgressBar* bar = static_cast<StatusProgress*>(indicator.get())->Bar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(window->statusBar()->isAncestorOf(bar));
    EXPECT_FALSE(bar->isVisible());
    indicator->SetMaximum(40);
    indicator->SetValue(10);
    // State 1 shows the bar and state 0 hides it. The range and value were set while it was hidden
    // and must still hold once it appears.
    indicator->SetState(1);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 40);
    EXPECT_EQ(bar->value(), 10);
    indicator->SetState(0);
    EXPECT_FALSE(bar->isVisible());
    QPointer<QProgressBar> guard(bar);
    // Deleting the indicator must delete its bar at once, without waiting for the event loop;
    // otherwise bars of finished jobs would pile up in the status bar.
    indicator.reset();
    EXPECT_TRUE(guard.isNull());
}

TEST_F(MainWindowTest, PreferencesShowTheRegisteredPagesByTheirOrder)
{
    // Registration takes no order, so the sequence early, middle, late has to come from the pages
    // once they are made. Two of the five ids give no page and must not keep the other three from
    // showing.
    host->PropertiesPages()->RegisterPage(QStringLiteral("properties.page.test.late"));
    host->PropertiesPages()->RegisterPage(QStringLiteral("properties.page.test.missing"));
    host->PropertiesPages()->RegisterPage(QStringLiteral("properties.page.test.early"));
    host->PropertiesPages()->RegisterPage(QStringLiteral("properties.page.test.notapage"));
    host->PropertiesPages()->RegisterPage(QStringLiteral("properties.page.test.middle"));
    // The counter is static and keeps counting across tests, so only the difference says anything
    // about this dialog.
    const int loadsBefore = FakePage::totalLoads;
    PreferencesDialog dialog(host.get());
    EXPECT_EQ(dialog.PageIds(), (QStringList{"properties.page.test.early", "properties.page.test.middle",
                                             "properties.page.test.late"}));
    QTabWidget* tabs = dialog.Tabs();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Early"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Late"));
    // Each page loaded once, with the application settings.
    EXPECT_EQ(FakePage::totalLoads - loadsBefore, 3);
    auto* early = qobject_cast<FakePage*>(tabs->widget(0));
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->loadedWith, host->Settings());
    EXPECT_EQ(early->loads, 1);
    // An id that yields no usable page is named in the log, as the dialog itself shows no trace of
    // it.
    EXPECT_TRUE(LogHas(*host, QStringLiteral("properties.page.test.notapage")));
    EXPECT_TRUE(LogHas(*host, QStringLiteral("properties.page.test.missing")));
}

TEST_F(MainWindowTest, TheRecentMenuListsTheMruSetting)
{
    QTemporaryDir folder;
    const QString existing = folder.filePath(QStringLiteral("box.cartana"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString gone = folder.filePath(QStringLiteral("gone.cartana"));
    host->Settings()->SetValue(QStringLiteral("mru"), QStringList{existing, gone});
    MainWindow* window = OpenWindow();
    QMenu* recent = window->findChild<QMenu*>(QStringLiteral("menuRecent"));
    ASSERT_NE(recent, nullptr);
    // The entries are read just before the menu shows, so the signal stands in for opening it.
    emit recent->aboutToShow();
    const QList<QAction*> entries = recent->actions();
    // At least two, since the menu may hold more than the files themselves.
    ASSERT_GE(entries.size(), 2);
    EXPECT_EQ(entries[0]->text(), QDir::toNativeSeparators(existing));
    EXPECT_TRUE(entries[0]->isEnabled());
    EXPECT_EQ(entries[1]->text(), QDir::toNativeSeparators(gone));
    // A file that no longer exists keeps its place in the list but cannot be chosen, so the user
    // sees what became of it.
    EXPECT_FALSE(entries[1]->isEnabled());
}

// A loader for ".tscene" files that makes an empty scene, so that opening can be watched.
class TestSceneLoader : public ISceneLoader
{
    Q_OBJECT
public:
    // Has to equal the id given to RegisterLoader, because the serializer registry names the
    // loader by this string alone.
    static const char* staticClassName() { return "loader.test.scene"; }
    // Invokable because Qt's meta-object can only construct a class through constructors marked
    // this way.
    Q_INVOKABLE TestSceneLoader() = default;
    QObject* Load(const QByteArray&, IObjectFactory* factory, const QString&) override
    {
        // The file's bytes are ignored, so anything on disk loads as an empty scene.
        return factory->Create(QStringLiteral("scene"));
    }
    QObjectList LoadList(const QByteArray&, IObjectFactory*, const QMap<QString, QObject*>&) override
    {
        return {};
    }
};

TEST_F(MainWindowTest, FilesDroppedOnTheWindowAreOpened)
{
    // Makes the class creatable by its id; the registration that follows gives the host only the
    // id and the format, not the class.
    RegisterCreatableType<TestSceneLoader>();
    host->Serializers()->RegisterLoader(QStringLiteral("loader.test.scene"),
                                        SerializerFormat{QStringLiteral("Test Scene"),
                                                         QStringLiteral("application/x-cartana-test"),
                                                         QStringLiteral("tscene")});
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("dropped.tscene"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("scene");
    file.close();

    MainWindow* window = OpenWindow();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // The entry comes before the drop, as in a real drag, where a window that refuses the entry is
    // not given the drop. sendEvent returns after the handler has run, so the accepted flag can be
    // read at once.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // The file may be opened from the event loop after the drop handler has returned, so the
    // documents are counted only now.
    Settle();

    const QList<Document*> documents = host->DocumentsList()->Documents();
    // The window's own document and the dropped one, which is last. The drop opens a document of
    // its own and does not replace the untitled one.
    ASSERT_EQ(documents.size(), 2);
    EXPECT_EQ(documents[1]->FilePath(), QFileInfo(path).absoluteFilePath());
    EXPECT_NE(layer->WindowOf(documents[1]), nullptr);

    // Text is no file.
    QMimeData text;
    text.setText(QStringLiteral("not a file"));
    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &refused);
    EXPECT_FALSE(refused.isAccepted());
}

class TestSceneSaver : public ISceneSaver
{
    Q_OBJECT
public:
    static const char* staticClassName() { return "saver.test.scene"; }
    Q_INVOKABLE TestSceneSaver() = default;
    QByteArray Save(QObject* root, const QString&) override
    {
        auto* scene = qobject_cast<IScene*>(root);
        // Puts the level into the text, so the file alone tells which state was saved: 0.5 gives
        // "ambient 0.5". A root that is not a scene gives -1, which no test sets as a level.
        return "ambient " + QByteArray::number(scene ? double(scene->GetAmbientLevel()) : -1.0);
    }
    QByteArray SaveList(const QObjectList&, const QSet<QObject*>&) override { return {}; }
};

// Once a message box is up, notes its text and closes it.
void CloseNextMessageBox(QStringList* texts, int tries = 3000)
{
    // Looks every 10 ms, so 3000 tries last about half a minute, after which it gives up and
    // leaves the list empty. The list is held by pointer and has to outlive the chain of timers.
    QTimer::singleShot(10, [texts, tries] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            texts->append(box->text());
            box->done(0);
        } else if (tries > 0) {
            CloseNextMessageBox(texts, tries - 1);
        }
    });
}

// A file that cannot be opened reads as empty, so comparing with the expected content fails for a
// missing file just as for a wrong one.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(MainWindowTest, SaveAsAsksForAFileAndSaveWritesItAgain)
{
    RegisterCreatableType<TestSceneSaver>();
    host->Serializers()->RegisterSaver(QStringLiteral("saver.test.scene"),
                                       SerializerFormat{QStringLiteral("Test Scene"),
                                                        QStringLiteral("application/x-cartana-test"),
                                                        QStringLiteral("tscene")});
    QTemporaryDir folder;
    Document* document = nullptr;
    MainWindow* window = OpenWindow(&document);
    document->Scene()->SetAmbientLevel(0.5f);

    // An untitled document is saved through the dialog; the type's extension is added.
    ChooseInNextFileDialog(folder.filePath(QStringLiteral("mine")));
    // Returns only after the queued answer has closed the dialog, and the file must be written by
    // then, since it is read next without a Settle.
    window->findChild<QAction*>(QStringLiteral("actionSave"))->trigger();
    const QString saved = QFileInfo(folder.filePath(QStringLiteral("mine.tscene"))).absoluteFilePath();
    EXPECT_EQ(ReadFile(saved), QByteArray("ambient 0.5"));
    EXPECT_EQ(document->FilePath(), saved);
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(window->GetTitle(), QStringLiteral("mine.tscene"));
    // Saving puts the file first under the same key that the Open Recent menu reads.
    EXPECT_EQ(host->Settings()->Value(QStringLiteral("mru")).toStringList().value(0), saved);

    // Then Save writes the same file without asking.
    document->Scene()->SetAmbientLevel(0.25f);
    EXPECT_TRUE(window->isWindowModified());
    // No answer is queued this time. If Save asked for a name again, the dialog would stay up and
    // the checks below would not be reached.
    window->findChild<QAction*>(QStringLiteral("actionSave"))->trigger();
    EXPECT_EQ(ReadFile(saved), QByteArray("ambient 0.25"));
    EXPECT_FALSE(window->isWindowModified());
}

// Writes the scene's ambient level, as a model exporter writes the scene.
class TestExporter : public QObject, public IExporterToData
{
    Q_OBJECT
    Q_INTERFACES(IExporterToData)
public:
    static const char* staticClassName() { return "exporter.test.data"; }
    Q_INVOKABLE TestExporter() = default;
    QByteArray Export(IScene* scene, const QVariantMap&) override
    {
        // Begins with "exported", so this output cannot be taken for that of the scene saver
        // above.
        return "exported ambient " + QByteArray::number(double(scene->GetAmbientLevel()));
    }
};

TEST_F(MainWindowTest, ExportWritesTheSceneThroughTheExporterOfTheChosenType)
{
    MainWindow* window = OpenWindow();
    QAction* exportAction = window->findChild<QAction*>(QStringLiteral("actionExport"));
    ASSERT_NE(exportAction, nullptr);
    QMenu* file = TopMenu(window, QStringLiteral("File"));
    // Export is enabled or disabled when the File menu is about to show. The signal is emitted
    // again after the exporter is registered, so a window that is already open has to notice it
    // too.
    emit file->aboutToShow();
    EXPECT_FALSE(exportAction->isEnabled()) << "nothing to export with";

    RegisterCreatableType<TestExporter>();
    host->Serializers()->RegisterExporter(QStringLiteral("exporter.test.data"),
                                          SerializerFormat{QStringLiteral("Test Model"),
                                                           QStringLiteral("model/x-test"),
                                                           QStringLiteral("tmodel")});
    emit file->aboutToShow();
    EXPECT_TRUE(exportAction->isEnabled());

    QTemporaryDir folder;
    // Set after the window opened, so the number in the file shows that the exporter was given the
    // document's present scene.
    window->GetDocument()->Scene()->SetAmbientLevel(0.75f);
    // The type's extension is added to a name typed without one.
    ChooseInNextFileDialog(folder.filePath(QStringLiteral("box")));
    exportAction->trigger();
    EXPECT_EQ(ReadFile(folder.filePath(QStringLiteral("box.tmodel"))), QByteArray("exported ambient 0.75"));
    // Exporting changes nothing in the document.
    EXPECT_TRUE(window->GetDocument()->FilePath().isEmpty());
}

TEST_F(MainWindowTest, ImportModelAddsTheChosenFileUnderTheRootAndReportsOtherFiles)
{
    ScriptedModelFactory models;
    // The factory goes by the bytes of a file: "card model" stands for a box 2 wide, 1 high and 3
    // deep. The second file holds "no model", for which nothing is scripted, so its import has to
    // fail.
    models.SetModel("card model", ScriptedModel::Box(QStringLiteral("Card"), QStringLiteral("Paper"),
                                                     TBBox<float>{{0, 0, 0}, {2, 1, 3}}));
    host->SetModelNodeFactory(&models);
    QTemporaryDir folder;
    const QString card = folder.filePath(QStringLiteral("card.gltf"));
    const QString notes = folder.filePath(QStringLiteral("notes.gltf"));
    for (const auto& file :
         {qMakePair(card, QByteArray("card model")), qMakePair(notes, QByteArray("no model"))}) {
        // Closed at the end of each pass, which puts the bytes on disk before an import reads
        // them.
        QFile f(file.first);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file.second);
    }
    MainWindow* window = OpenWindow();
    IScene* scene = window->GetDocument()->Scene();
    QAction* import = window->findChild<QAction*>(QStringLiteral("actionImportModel"));
    ASSERT_NE(import, nullptr);

    ChooseInNextFileDialog(card);
    import->trigger();
    ASSERT_EQ(scene->GetRoot()->GetChildren().size(), 1u);
    INode* node = scene->GetRoot()->GetChildren()[0];
    // Named after the file without its extension, and not after the "Card" given to the scripted
    // model.
    EXPECT_EQ(node->GetName(), QStringLiteral("card"));
    EXPECT_EQ(scene->GetSelection(), NodeList{node});
    IMeshNode* mesh = qobject_cast<IMeshNode*>(node);
    ASSERT_NE(mesh, nullptr);
    const TBBox<float> box = mesh->GetBBox();
    // Together with z below this shows that the box arrives in its own size, 2 by 3, without being
    // scaled to fit.
    EXPECT_EQ(box.max.x, 2.0f);
    EXPECT_EQ(box.max.z, 3.0f);

    QStringList messages;
    ChooseInNextFileDialog(notes);
    // Two chains of timers now run side by side. This one passes over the file dialog, as it is no
    // message box, and catches the report that follows.
    CloseNextMessageBox(&messages);
    import->trigger();
    // A failed import must leave the scene as it was, with just the card from before.
    EXPECT_EQ(scene->GetRoot()->GetChildren().size(), 1u);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Can't import the model:")))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("notes.gltf")));
    // The factory is a local, while the host belongs to the fixture and outlives it, so the host
    // has to let go of it before the test returns.
    host->SetModelNodeFactory(nullptr);
}

TEST_F(MainWindowTest, ClosingTheWindowClosesItsDocument)
{
    Document* document = nullptr;
    QPointer<MainWindow> window = OpenWindow(&document);
    QPointer<QObject> ui = window->UserInterfaceObject();
    window->close();
    // Not from inside the window's own handler.
    EXPECT_FALSE(window.isNull());
    Settle();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(host->DocumentsList()->Documents().isEmpty());
    // The user interface object went with its document.
    EXPECT_TRUE(ui.isNull());
}

TEST_F(MainWindowTest, AModifiedDocumentClosesOnlyWhenTheUserAgrees)
{
    struct Case
    {
        const char* name;
        int answer;
        bool closed;
    };
    // The window kept by the first case stays open during the second, which opens another with a
    // document of its own.
    const Case cases[] = {{"no keeps it", QMessageBox::No, false}, {"yes closes it", QMessageBox::Yes, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document* document = nullptr;
        QPointer<MainWindow> window = OpenWindow(&document);
        // An edit is needed to bring up the question; the document in the test above was unchanged
        // and closed without one.
        document->Scene()->SetAmbientLevel(0.321f);
        ModalCloser closer;
        closer.SetButton(c.answer);
        window->close();
        Settle();
        // The question may come later than one Settle, so up to 50 more are allowed. The loop ends
        // as soon as a text has been noted.
        for (int i = 0; i < 50 && closer.texts.isEmpty(); ++i) {
            Settle();
        }
        ASSERT_EQ(closer.texts.size(), 1);
        EXPECT_TRUE(closer.texts[0].contains(QStringLiteral("unsaved changes")));
        // The window goes only after the answer, again from the event loop, so one more round is
        // needed before looking.
        Settle();
        EXPECT_EQ(window.isNull(), c.closed);
        // After a yes the document may already be deleted. The list only compares the address and
        // does not look into the object.
        EXPECT_EQ(host->DocumentsList()->Documents().contains(document), !c.closed);
    }
}

TEST_F(MainWindowTest, ShowDialogReturnsAtOnceAndDeletesTheDialogWhenItCloses)
{
    OpenWindow();
    QPointer<QDialog> dialog = new QDialog;
    // Unlike ExecDialog this comes back while the dialog is still open, and from here on the host
    // is responsible for deleting it.
    host->Documents()->ShowDialog(dialog);
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    dialog->done(QDialog::Accepted);
    Settle();
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(MainWindowTest, ADialogGivenToShowDialogBlocksTheWindowsUntilItCloses)
{
    MainWindow* window = OpenWindow();
    auto* pane = new QPushButton(QStringLiteral("Press"));
    int presses = 0;
    // A button in a panel makes clicks countable: each one that gets through to the window adds
    // one.
    QObject::connect(pane, &QPushButton::clicked, [&presses] { ++presses; });
    window->UserInterfaceObject()->AddPanel(pane, MainWindow::kRightSide, 0, false);
    window->show();
    // The clicks below go to the native window handle, which has to exist and be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    Settle();
    // Clicks as the window system delivers them, so that modality applies.
    auto click = [window, pane] {
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          pane->mapTo(window, pane->rect().center()));
        Settle();
    };
    click();
    // Shows that a click sent this way does reach the button. Without that, the unchanged count
    // below would prove nothing about the dialog.
    ASSERT_EQ(presses, 1);

    QPointer<QDialog> dialog = new QDialog;
    host->Documents()->ShowDialog(dialog);
    Settle();
    click();
    EXPECT_EQ(presses, 1) << "the window took a click while the dialog was up";
    dialog->done(QDialog::Rejected);
    Settle();
    click();
    // Closing the dialog has to lift the block, so the third click counts as the second press.
    EXPECT_EQ(presses, 2);
}

TEST_F(MainWindowTest, AskQuestionAnswersTwoForYesAndOneForNo)
{
    OpenWindow();
    struct Case
    {
        int button;
        int answer;
    };
    const Case cases[] = {{QMessageBox::Yes, 2}, {QMessageBox::No, 1}};
    for (const Case& c : cases) {
        // A new closer for each case, so its list holds that case's question alone. Its button is
        // chosen before AskQuestion blocks.
        ModalCloser closer;
        closer.SetButton(c.button);
        EXPECT_EQ(host->Documents()->AskQuestion(QStringLiteral("Stop the job?"), nullptr), c.answer);
        EXPECT_EQ(closer.texts, (QStringList{"Stop the job?"}));
    }
}

// A plug-in's own top-level window, listed in the host's Window menu.
class PluginWindow : public QWidget, public IMainWindow
{
    Q_OBJECT
    Q_INTERFACES(IMainWindow)
public:
    QString GetTitle() const override { return QStringLiteral("Render Queue"); }
    // Empty because this window stands for no file; its menu entry is taken from GetTitle.
    QString GetFilePath() const override { return QString(); }
};

TEST_F(MainWindowTest, TheWindowMenuListsDocumentWindowsAndPlugInWindows)
{
    OpenWindow();
    Document* second = nullptr;
    MainWindow* window = OpenWindow(&second);
    second->SetFilePath(QStringLiteral("/tmp/second.cartana"));
    PluginWindow queue;
    queue.show();
    QMenu menu;
    // The second argument is the window that the menu belongs to, and its entry is the one that
    // gets the check mark.
    host->Documents()->FillWindowMenu(&menu, &queue);
    emit menu.aboutToShow();
    // Document windows come first, in the order they were opened, then the plug-in's. A document
    // with a path is listed by its file name.
    EXPECT_EQ(Texts(menu.actions()), (QStringList{"Untitled", "second.cartana", "Render Queue"}));
    EXPECT_TRUE(menu.actions()[2]->isChecked());
    EXPECT_FALSE(menu.actions()[1]->isChecked());
    // Made anew each time it opens.
    host->DocumentsList()->CloseDocument(second);
    // No Settle after closing, so the entry has to disappear as soon as the document is off the
    // list, even if its window is still waiting to be deleted.
    emit menu.aboutToShow();
    EXPECT_EQ(Texts(menu.actions()), (QStringList{"Untitled", "Render Queue"}));
    (void)window;
}

TEST_F(MainWindowTest, PlugInWindowsGetTheHostsFileAndHelpEntries)
{
    QMenu file;
    QMenu help;
    // Any widget will do, since these entries do not depend on a document window being open.
    QWidget window;
    host->Documents()->FillFileMenu(&file, &window);
    host->Documents()->FillHelpMenu(&help);
    // Compared with a document window's File menu, the commands that need a document, such as
    // Save, Import Model and Export, are left out.
    EXPECT_EQ(Texts(file.actions()),
              (QStringList{"New", "Open...", "Open Recent", "|", "Close Window", "Quit"}));
    EXPECT_EQ(Texts(help.actions()), (QStringList{"About Cartana"}));
    // New opens a document window, from the event loop.
    file.actions()[0]->trigger();
    Settle();
    // This test never calls OpenWindow, so the single document has to be the one that New made.
    EXPECT_EQ(host->DocumentsList()->Documents().size(), 1);
}

// A listener made by a plug-in as a child of the scene, as the camera handler is, leaving the hub
// in its destructor through the user interface it kept.
class SceneChildListener : public QObject, public IDisplayEventsListener
{
public:
    // The scene becomes the QObject parent, so it deletes this listener when it is itself
    // destroyed.
    SceneChildListener(QObject* scene, IUserInterface* ui) : QObject(scene), ui_(ui)
    {
        ui_->GetDisplayEvents()->AddEventsListener(this);
    }
    // Runs while the scene is being taken down, so the user interface object and its hub still
    // have to be alive at that moment.
    ~SceneChildListener() override { ui_->GetDisplayEvents()->RemoveEventsListener(this); }
    int GetPriority() const override { return 100; }

private:
    // Borrowed from the window's document, not owned, and used one last time in the destructor.
    IUserInterface* ui_;
};

TEST_F(MainWindowTest, ListenersOwnedByTheSceneCanLeaveAfterTheWindowIsGone)
{
    Document* document = nullptr;
    MainWindow* window = OpenWindow(&document);
    // Not deleted by the test: the scene owns it, and the QPointer tells when it has gone.
    QPointer<QObject> listener =
        new SceneChildListener(document->HostSceneObject(), window->UserInterfaceObject());
    EXPECT_EQ(window->Hub()->ListenerCount(), 1);
    // Takes down the window, the scene and the user interface object together. The last has to
    // outlast the scene's children, because this listener's destructor still calls it; freed any
    // earlier, that call would reach a dead object.
    host->DocumentsList()->CloseDocument(document);
    Settle();
    EXPECT_TRUE(listener.isNull());
}

} // namespace

#include "main_window_test.moc"
