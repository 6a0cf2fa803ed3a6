// The panes plug-ins put on the two sides of a document window.
#include "window_fixture.h"

#include <hostui/panel_area.h>
#include <hostui/window_user_interface.h>

#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Returns a label without a parent; AddPanel later puts it into a window. The id travels as the
// dynamic property "buttonId", and an empty id leaves that property unset, so such a pane has only
// its title to go by.
QWidget* Pane(const QString& title, const QString& buttonId)
{
    auto* pane = new QLabel(title);
    pane->setWindowTitle(title);
    if (!buttonId.isEmpty()) {
        pane->setProperty("buttonId", buttonId);
    }
    return pane;
}

// Reads the titles in index order, so comparing the result with a list checks the order of the
// tabs as well as their texts.
QStringList TabTexts(PanelArea* area)
{
    QStringList texts;
    for (int i = 0; i < area->Tabs()->count(); ++i) {
        texts.append(area->Tabs()->tabText(i));
    }
    return texts;
}

using PanelAreaTest = WindowTest;

// The panes arrive out of order, so a side that merely appended them would fail. The left side
// gets 50, then 10, and must show Shapes, Camera. The right side gets 30, 10, 10 and must show
// Scene, Environment, Snapshots: equal numbers keep the order of adding.
TEST_F(PanelAreaTest, PanesAreTabsOfTheirSideInAscendingOrder)
{
    MainWindow* window = OpenWindow();
    IUserInterface* ui = window->UserInterfaceObject();
    // The shapes panel (left, 10), the camera pane (left, 50), scene panes on the right.
    ui->AddPanel(Pane(QStringLiteral("Camera"), QStringLiteral("camera")), 1, 50, true);
    // The arguments after the pane are its side, its order and whether it scrolls. Side 1 is read
    // back below as kLeftSide, side 0 as kRightSide.
    ui->AddPanel(Pane(QStringLiteral("Shapes"), QStringLiteral("shapes")), 1, 10, false);
    ui->AddPanel(Pane(QStringLiteral("Snapshots"), QStringLiteral("snapshots")), 0, 30, true);
    ui->AddPanel(Pane(QStringLiteral("Scene"), QStringLiteral("scene")), 0, 10, true);
    ui->AddPanel(Pane(QStringLiteral("Environment"), QStringLiteral("environment")), 0, 10, true);

    PanelArea* left = window->Panels(MainWindow::kLeftSide);
    PanelArea* right = window->Panels(MainWindow::kRightSide);
    EXPECT_EQ(TabTexts(left), (QStringList{"Shapes", "Camera"}));
    EXPECT_EQ(TabTexts(right), (QStringList{"Scene", "Environment", "Snapshots"}));
    // The button id names the tab.
    EXPECT_EQ(left->Tabs()->tabBar()->tabData(0).toString(), QStringLiteral("shapes"));
    // Camera was added as scrollable, so the tab holds its scroll area and the id has to be the
    // object name of that wrapper.
    EXPECT_EQ(left->Tabs()->widget(1)->objectName(), QStringLiteral("camera"));
    EXPECT_EQ(window->dockWidgetArea(left->Dock()), Qt::LeftDockWidgetArea);
    EXPECT_EQ(window->dockWidgetArea(right->Dock()), Qt::RightDockWidgetArea);
    // isHidden() reports the dock's own state, whereas isVisible() would also depend on the window
    // being on screen.
    EXPECT_FALSE(left->Dock()->isHidden());
}

TEST_F(PanelAreaTest, ScrollablePanesAreWrappedInAScrollArea)
{
    MainWindow* window = OpenWindow();
    QWidget* scrolled = Pane(QStringLiteral("Camera"), QStringLiteral("camera"));
    QWidget* plain = Pane(QStringLiteral("Shapes"), QStringLiteral("shapes"));
    window->UserInterfaceObject()->AddPanel(scrolled, 1, 50, true);
    window->UserInterfaceObject()->AddPanel(plain, 1, 10, false);
    QTabWidget* tabs = window->Panels(MainWindow::kLeftSide)->Tabs();
    auto* scroll = qobject_cast<QScrollArea*>(tabs->widget(1));
    // The cast gives null if the pane was put into the tab directly; stopping here keeps the next
    // line from dereferencing it.
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->widget(), scrolled);
    EXPECT_EQ(tabs->widget(0), plain);
    // Reparented into the window.
    EXPECT_EQ(plain->window(), window);
    EXPECT_EQ(scrolled->window(), window);
}

// Each side keeps an active pane of its own: switching between Camera and Shapes on the left must
// leave Material active on the right.
TEST_F(PanelAreaTest, ActivePanelFollowsActivatePanel)
{
    MainWindow* window = OpenWindow();
    IUserInterface* ui = window->UserInterfaceObject();
    QWidget* shapes = Pane(QStringLiteral("Shapes"), QStringLiteral("shapes"));
    QWidget* camera = Pane(QStringLiteral("Camera"), QStringLiteral("camera"));
    QWidget* material = Pane(QStringLiteral("Material"), QStringLiteral("material"));
    ui->AddPanel(shapes, 1, 10, false);
    ui->AddPanel(camera, 1, 50, true);
    ui->AddPanel(material, 0, 20, true);

    ui->ActivatePanel(camera);
    // Camera sits in a scroll area, yet the answer has to be the pane given to AddPanel, not the
    // wrapper.
    EXPECT_EQ(ui->GetActivePanel(1), camera);
    EXPECT_EQ(ui->GetActivePanel(0), material);
    ui->ActivatePanel(shapes);
    EXPECT_EQ(ui->GetActivePanel(1), shapes);
    EXPECT_EQ(ui->GetActivePanel(0), material);
}

TEST_F(PanelAreaTest, SidesWithoutPanesShowNothing)
{
    MainWindow* window = OpenWindow();
    EXPECT_EQ(window->UserInterfaceObject()->GetActivePanel(0), nullptr);
    EXPECT_EQ(window->UserInterfaceObject()->GetActivePanel(1), nullptr);
    EXPECT_TRUE(window->Panels(MainWindow::kLeftSide)->Dock()->isHidden());
}

// Runs once with panes placed straight into tabs and once with wrapped ones. In the second round
// the deleted pane leaves an empty scroll area behind, which has to leave the tabs too.
TEST_F(PanelAreaTest, APaneDeletedByItsCreatorLeavesItsSide)
{
    struct Case
    {
        const char* name;
        bool scrollable;
    };
    const Case cases[] = {{"plain", false}, {"scrollable", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindow* window = OpenWindow();
        IUserInterface* ui = window->UserInterfaceObject();
        QWidget* keep = Pane(QStringLiteral("Keep"), QStringLiteral("keep"));
        // QPointer turns null when the widget dies, so no dangling pointer remains after the
        // delete below.
        QPointer<QWidget> doomed = Pane(QStringLiteral("Doomed"), QStringLiteral("doomed"));
        ui->AddPanel(keep, 0, 10, c.scrollable);
        ui->AddPanel(doomed, 0, 20, c.scrollable);
        // Doomed is made active first, so its deletion also has to pass the active place on to
        // Keep.
        ui->ActivatePanel(doomed);
        ASSERT_EQ(ui->GetActivePanel(0), doomed.data());

        delete doomed.data();
        Settle();

        PanelArea* right = window->Panels(MainWindow::kRightSide);
        EXPECT_EQ(TabTexts(right), (QStringList{"Keep"}));
        EXPECT_EQ(ui->GetActivePanel(0), keep);
        EXPECT_EQ(right->Panes(), (QList<QWidget*>{keep}));
        // The side still takes panes, in order.
        ui->AddPanel(Pane(QStringLiteral("First"), QString()), 0, 0, c.scrollable);
        // Order 0 goes before Keep's 10, so the deleted pane must not have upset how places are
        // worked out.
        EXPECT_EQ(TabTexts(right), (QStringList{"First", "Keep"}));
    }
}

TEST_F(PanelAreaTest, ATabFollowsThePanesTitle)
{
    MainWindow* window = OpenWindow();
    QWidget* pane = Pane(QString(), QStringLiteral("params"));
    pane->setWindowTitle(QString());
    window->UserInterfaceObject()->AddPanel(pane, 0, 10, true);
    PanelArea* right = window->Panels(MainWindow::kRightSide);
    // Without a title the button id stands in.
    EXPECT_EQ(TabTexts(right), (QStringList{"params"}));
    pane->setWindowTitle(QStringLiteral("Box Parameters"));
    // No events are processed after the change of title, so the tab has to follow without a trip
    // through the event loop.
    EXPECT_EQ(TabTexts(right), (QStringList{"Box Parameters"}));
}

// Adding a pane a second time moves it: it leaves the left side, and the side, order and scroll
// flag of the last call count.
TEST_F(PanelAreaTest, APaneGivenAgainMovesToItsNewPlace)
{
    MainWindow* window = OpenWindow();
    IUserInterface* ui = window->UserInterfaceObject();
    QWidget* pane = Pane(QStringLiteral("Wanderer"), QStringLiteral("w"));
    ui->AddPanel(Pane(QStringLiteral("Other"), QStringLiteral("o")), 1, 20, false);
    ui->AddPanel(pane, 1, 10, true);
    ui->AddPanel(pane, 0, 5, false);
    EXPECT_EQ(TabTexts(window->Panels(MainWindow::kLeftSide)), (QStringList{"Other"}));
    EXPECT_EQ(TabTexts(window->Panels(MainWindow::kRightSide)), (QStringList{"Wanderer"}));
    // The scroll area from the first place must not come along, since the second call asked for a
    // plain pane.
    EXPECT_EQ(window->Panels(MainWindow::kRightSide)->Tabs()->widget(0), pane);
}

// A pane that shows its own title above its content, as the shapes panel does.
QWidget* TitledPane(const QString& title, const QString& buttonId)
{
    auto* pane = new QWidget;
    pane->setWindowTitle(title);
    pane->setProperty("buttonId", buttonId);
    auto* label = new QLabel(title, pane);
    label->setObjectName(QStringLiteral("panelTitle"));
    return pane;
}

// Finds the label by the object name TitledPane gave it. Panes made by Pane have no such child and
// would give null.
QLabel* OwnTitle(QWidget* pane)
{
    return pane->findChild<QLabel*>(QStringLiteral("panelTitle"));
}

// Takes one pane through being alone, sharing a side, being alone again and moving over. At each
// stage either the tab or the pane's own label names it, not both.
TEST_F(PanelAreaTest, EachPaneShowsItsTitleOnce)
{
    MainWindow* window = OpenWindow();
    // isVisible() is true only if the parents are shown as well, so without this the checks for
    // visible tabs and labels would fail.
    window->show();
    IUserInterface* ui = window->UserInterfaceObject();
    PanelArea* left = window->Panels(MainWindow::kLeftSide);
    PanelArea* right = window->Panels(MainWindow::kRightSide);
    QTabBar* leftTabs = left->Tabs()->tabBar();

    // No caption above the tabs: the dock's title bar is empty.
    for (PanelArea* area : {left, right}) {
        // A dock without a title bar widget draws its standard caption, so an empty widget is
        // needed to get rid of it.
        ASSERT_NE(area->Dock()->titleBarWidget(), nullptr);
        EXPECT_TRUE(area->Dock()->titleBarWidget()->findChildren<QWidget*>().isEmpty());
    }

    // A lone pane with its own title: the label names it, no tab does.
    QWidget* shapes = TitledPane(QStringLiteral("Shapes"), QStringLiteral("shapes"));
    ui->AddPanel(shapes, 1, 10, false);
    QApplication::processEvents();
    EXPECT_FALSE(leftTabs->isVisible());
    EXPECT_TRUE(OwnTitle(shapes)->isVisible());

    // With a second pane the tabs name both, and the label would repeat its tab.
    QWidget* camera = Pane(QStringLiteral("Camera"), QStringLiteral("camera"));
    ui->AddPanel(camera, 1, 50, true);
    QApplication::processEvents();
    EXPECT_TRUE(leftTabs->isVisible());
    EXPECT_FALSE(OwnTitle(shapes)->isVisible());
    EXPECT_EQ(TabTexts(left), (QStringList{"Shapes", "Camera"}));

    // Back to a lone pane: the label hidden for the second pane has to return.
    delete camera;
    QApplication::processEvents();
    EXPECT_FALSE(leftTabs->isVisible());
    EXPECT_TRUE(OwnTitle(shapes)->isVisible());

    // A lone pane without a title of its own keeps its tab.
    ui->AddPanel(Pane(QStringLiteral("Scene"), QStringLiteral("scene")), 0, 10, true);
    QApplication::processEvents();
    EXPECT_TRUE(right->Tabs()->tabBar()->isVisible());

    // A pane taken out to the other side gets its own label back there.
    ui->AddPanel(shapes, 0, 20, false);
    QApplication::processEvents();
    EXPECT_TRUE(right->Tabs()->tabBar()->isVisible());
    // Scene is already on this side, so Shapes comes second, 20 after 10, and its tab names it.
    EXPECT_FALSE(OwnTitle(shapes)->isVisible());
    EXPECT_EQ(TabTexts(right), (QStringList{"Scene", "Shapes"}));
}

// Closing the document destroys the window and the panes it has taken over. Nothing runs the event
// loop before the check, so the pane must be gone when CloseDocument returns.
TEST_F(PanelAreaTest, PanesGoWithTheWindow)
{
    Document* document = nullptr;
    MainWindow* window = OpenWindow(&document);
    QPointer<QWidget> pane = Pane(QStringLiteral("Shapes"), QStringLiteral("shapes"));
    window->UserInterfaceObject()->AddPanel(pane, 1, 10, true);
    host->DocumentsList()->CloseDocument(document);
    EXPECT_TRUE(pane.isNull());
}

} // namespace
