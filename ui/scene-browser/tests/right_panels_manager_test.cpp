// The panes a window gets, and the right-side panes that follow the selection.
#include "scene_browser_fixture.h"

#include "environment_panel.h"
#include "light_panel.h"
#include "materials_list_widget.h"
#include "materials_panel.h"
#include "mesh_panel.h"
#include "right_panels_manager.h"
#include "transformation_panel.h"

#include <vorta/Functions.h>
#include <vortaui/PropertiesList.h>
#include <vortaui/Widgets.h>

#include <QListWidget>

namespace {

// The manager lives below the scene tree pane, so it is found through that pane and goes away with
// it. Gives null when the window has no such pane.
RightPanelsManager* ManagerOf(RecordingUserInterface* ui)
{
    QWidget* tree = ui->FindPanel("scene");
    return tree ? tree->findChild<RightPanelsManager*>() : nullptr;
}

// Each pane becomes id:side:order:scrollable in the order given, so one list comparison checks all
// four. For example, params:0:0:1 is the parameters pane on side 0 with order 0, and it scrolls.
QStringList Ids(const std::vector<RecordingUserInterface::Panel>& panes)
{
    QStringList ids;
    for (const auto& pane : panes)
        ids << QString("%1:%2:%3:%4").arg(pane.buttonId).arg(pane.side).arg(pane.order).arg(pane.scrollable);
    return ids;
}

} // namespace

TEST_F(SceneBrowserTest, EveryWindowGetsTheLeftPanesAndTheEditCommands)
{
    std::vector<RecordingUserInterface::Panel> left;
    for (const auto& pane : ui->panels)
        if (pane.side == 1)
            left.push_back(pane);
    // The panes stand in the order they were recorded, not sorted by their order number:
    // environment with 40 comes before snapshots with 30.
    EXPECT_EQ(Ids(left), QStringList({"scene:1:0:0", "environment:1:40:1", "snapshots:1:30:0"}));
    EXPECT_EQ(Pane("scene")->windowTitle(), "Scene tree");
    EXPECT_EQ(Pane("snapshots")->windowTitle(), "Snapshots");

    QStringList edit;
    for (const auto& action : ui->ActionsAt("Edit"))
        edit << QString("%1@%2")
                    .arg(action.action->isSeparator() ? QString("-") : action.action->text())
                    .arg(action.priority);
    // A separator has no text and is written as a dash. It shares priority 23 with Delete, so it
    // belongs directly with that command.
    EXPECT_EQ(edit, QStringList({"Copy@21", "Cut@20", "Paste@22", "Delete@23", "-@23", "Hide Selection@30"}));
    ASSERT_EQ(ui->ActionsAt("Scene").size(), 1u);
    EXPECT_EQ(ui->ActionsAt("Scene")[0].priority, 40);
    EXPECT_EQ(ui->ActionsAt("Scene")[0].action->property("buttonId").toString(), "MakeSnapshot");

    // The context menu's listener and the right panels manager, both of priority 10.
    const auto listeners = ui->events.Listeners();
    ASSERT_EQ(listeners.size(), 2u);
    for (IDisplayEventsListener* listener : listeners)
        EXPECT_EQ(listener->GetPriority(), 10);
    EXPECT_TRUE(ManagerOf(ui));
}

TEST_F(SceneBrowserTest, ADocumentWithoutWindowGetsNothingAndDoesNotCrash)
{
    Document* windowless = host.NewDocument(false);
    ASSERT_TRUE(windowless);
    // With no interface there is nothing to add panes or commands to, so creating the document
    // must get by without one.
    EXPECT_EQ(windowless->UserInterface(), nullptr);
}

TEST_F(SceneBrowserTest, ClosingTheWindowTakesTheListenersAway)
{
    QWidget* tree = Pane("scene");
    ASSERT_TRUE(tree);
    // The tree is deleted directly and the listeners are checked at once, without a turn of the
    // event loop: they have to unregister while being destroyed, or the window would call dead
    // objects.
    delete tree;
    EXPECT_TRUE(ui->events.Listeners().empty());
}

TEST_F(SceneBrowserTest, RightPanesFollowTheKindOfTheOneSelectedNode)
{
    INode* group = AddGroup("Group");
    INode* light = AddLight("Lamp");
    INode* shape = AddShape("Carton");
    INode* model = AddModel("Bottle");
    struct Case
    {
        const char* name;
        NodeList selection;
        QStringList panes;
        const char* parametersClass;
    };
    // The cases run on one window with no clearing between them, so each also checks that the
    // panes of the previous selection are gone. A null class means that no parameters pane may
    // exist, as for the model without a generator.
    const Case cases[] = {
        {"shape with a generator",
         {shape},
         {"params:0:0:1", "material:0:10:0", "transformation:0:20:1"},
         "MeshPanel"},
        {"model without generator", {model}, {"material:0:10:0", "transformation:0:20:1"}, nullptr},
        {"light", {light}, {"params:0:0:1", "transformation:0:20:1"}, "LightPanel"},
        {"group", {group}, {"transformation:0:20:1"}, nullptr},
        {"two nodes", {shape, light}, {}, nullptr},
        {"nothing", {}, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.selection);
        const auto panes = RightPanes();
        EXPECT_EQ(Ids(panes), c.panes);
        RightPanelsManager* manager = ManagerOf(ui);
        ASSERT_TRUE(manager);
        QWidget* parameters = manager->Panel(RightPanelsManager::KIND_PARAMETERS);
        if (c.parametersClass) {
            ASSERT_TRUE(parameters);
            // The class is compared by its meta-object name, so one table can cover panes of
            // different types.
            EXPECT_TRUE(parameters->inherits(c.parametersClass));
        } else {
            EXPECT_EQ(parameters, nullptr);
        }
    }
}

TEST_F(SceneBrowserTest, SelectingTheSameNodeAgainBuildsNewPanes)
{
    INode* shape = AddShape("Carton");
    Select({shape});
    // The guarded pointer turns null once the pane is destroyed, which a plain pointer could not
    // show.
    QPointer<QWidget> first = Pane("transformation");
    ASSERT_TRUE(first);
    // The selection is emptied in between, so that choosing the same shape counts as a change and
    // the panes are built again.
    scene->SetSelection({}, SELECTION_REPLACE);
    Select({shape});
    EXPECT_FALSE(first);
    EXPECT_EQ(RightPanes().size(), 3u);
}

TEST_F(SceneBrowserTest, TheKindLastInFrontComesBackToTheFront)
{
    INode* shape = AddShape("Carton");
    INode* other = AddShape("Tray");
    INode* group = AddGroup("Group");
    INode* model = AddModel("Bottle");
    RightPanelsManager* manager = ManagerOf(ui);

    // A new window remembers the parameters.
    Select({shape});
    EXPECT_EQ(ui->GetActivePanel(0), manager->Panel(RightPanelsManager::KIND_PARAMETERS));

    // The manager takes note of the front pane when the selection next changes, so the remembered
    // kind is read only after the following Select.
    ui->ActivatePanel(manager->Panel(RightPanelsManager::KIND_MATERIALS));
    Select({other});
    EXPECT_EQ(manager->LastKind(), RightPanelsManager::KIND_MATERIALS);
    // The pane is asked for again after every selection, since the earlier one has been replaced;
    // the manager itself stays the same.
    EXPECT_EQ(ui->GetActivePanel(0), manager->Panel(RightPanelsManager::KIND_MATERIALS));

    // A group has neither materials nor parameters: its transformation comes forward.
    Select({group});
    EXPECT_EQ(ui->GetActivePanel(0), manager->Panel(RightPanelsManager::KIND_TRANSFORMATION));

    // Nothing selected keeps what was remembered.
    ui->ActivatePanel(manager->Panel(RightPanelsManager::KIND_TRANSFORMATION));
    scene->SetSelection({}, SELECTION_REPLACE);
    EXPECT_EQ(manager->LastKind(), RightPanelsManager::KIND_TRANSFORMATION);
    Select({model});
    // The model also has a materials pane, with a lower order number, so the transformation is in
    // front only because it was remembered.
    EXPECT_EQ(ui->GetActivePanel(0), manager->Panel(RightPanelsManager::KIND_TRANSFORMATION));
}

TEST_F(SceneBrowserTest, AnotherPaneInFrontIsRememberedAsNoneUntilADoubleClick)
{
    INode* shape = AddShape("Carton");
    INode* other = AddShape("Tray");
    RightPanelsManager* manager = ManagerOf(ui);
    Select({shape});

    auto* foreign = new QWidget;
    // A pane on the same side that the manager did not create. It survives the change of selection
    // and keeps its place in front.
    ui->AddPanel(foreign, 0, 50, false);
    ui->ActivatePanel(foreign);
    Select({other});
    EXPECT_EQ(manager->LastKind(), RightPanelsManager::KIND_NONE);
    EXPECT_EQ(ui->GetActivePanel(0), foreign);

    EXPECT_TRUE(manager->OnDoubleClick(Qt::LeftButton, QPoint(5, 5), Qt::NoModifier));
    // With no kind remembered, the double click falls back to the parameters, just as a new window
    // does.
    EXPECT_EQ(ui->GetActivePanel(0), manager->Panel(RightPanelsManager::KIND_PARAMETERS));
}

TEST_F(SceneBrowserTest, OnlyALeftDoubleClickIsConsumed)
{
    RightPanelsManager* manager = ManagerOf(ui);
    struct Case
    {
        int buttons;
        bool consumed;
    };
    // The button set must be the left button alone: left and right together are not consumed.
    const Case cases[] = {{Qt::LeftButton, true},
                          {Qt::RightButton, false},
                          {Qt::MiddleButton, false},
                          {Qt::LeftButton | Qt::RightButton, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons);
        // Nothing is selected: nothing comes forward, whatever the answer.
        EXPECT_EQ(manager->OnDoubleClick(c.buttons, QPoint(), Qt::NoModifier), c.consumed);
        EXPECT_TRUE(RightPanes().empty());
    }
}

TEST_F(SceneBrowserTest, ALeftClickOnAPartPicksItsMaterialOnlyWhileTheMaterialsPaneIsVisible)
{
    INode* shape = AddShape("Carton");
    RightPanelsManager* manager = ManagerOf(ui);
    // The camera looks at the origin; the Lid lies above the Body.
    scene->GetCamera()->SetAll({0, 0, 3.5f}, false, 60.0f, -90.0f, 0.0f, 40.0f, 1.0f, 0.0f, 1.0f);
    // The manager learns the viewport size from this event, and the search below needs that size
    // to turn a screen point into a ray.
    ui->events.Resize(QSize(400, 400));
    EXPECT_FLOAT_EQ(manager->ViewportSize().x, 400.0f);
    Select({shape});
    auto* materials = static_cast<MaterialsPanel*>(manager->Panel(RightPanelsManager::KIND_MATERIALS));
    ASSERT_TRUE(materials);

    INode* hit = nullptr;
    IMesh* part = nullptr;
    QPoint onBody;
    // Walks up the middle column from the bottom in steps of 4 pixels and stops at the first hit.
    // The Body is the lower part, so the first part met from below is the Body.
    for (int y = 399; y >= 0 && !part; y -= 4)
        if (FindNodeByScreenPoint(QPoint(200, y), manager->ViewportSize(), scene, hit, part))
            onBody = QPoint(200, y);
    ASSERT_TRUE(part) << "the shape is not in view";

    // Hidden pane: the click changes nothing and passes on.
    EXPECT_FALSE(manager->OnClick(Qt::LeftButton, onBody, Qt::NoModifier));
    // The list is created on the first show, so a hidden pane still has none; the click must
    // neither build it nor fail over it.
    EXPECT_EQ(materials->List(), nullptr);

    materials->show();
    ASSERT_TRUE(materials->List());
    // Starts on the Lid, so that a pick of the Body shows as a change. The click is reported as
    // not consumed even when it picks a material, so other listeners still get it.
    materials->List()->setCurrentRow(0);
    EXPECT_EQ(materials->List()->currentItem()->text(), "Lid");
    EXPECT_FALSE(manager->OnClick(Qt::RightButton, onBody, Qt::NoModifier));
    EXPECT_EQ(materials->List()->currentItem()->text(), "Lid");
    EXPECT_FALSE(manager->OnClick(Qt::LeftButton, onBody, Qt::NoModifier));
    EXPECT_EQ(materials->List()->currentItem()->text(), "Body");
}

TEST_F(SceneBrowserTest, ShapeParametersAreBuiltOnFirstShowAndRefreshOnMeshChanges)
{
    INode* shape = AddShape("Carton");
    Select({shape});
    auto* panel = qobject_cast<MeshPanel*>(Pane("params"));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->windowTitle(), "Shape Parameters");
    // The pane exists as soon as the shape is selected, but its property list is built on the
    // first show. Code that uses the list has to allow for null before that.
    EXPECT_EQ(panel->List(), nullptr);
    panel->show();
    ASSERT_TRUE(panel->List());
    IGenerator* generator = qobject_cast<IMeshNode*>(shape)->GetGenerator();
    EXPECT_EQ(panel->List()->object(), generator);

    const QList<InputLineSlider*> sliders = panel->List()->findChildren<InputLineSlider*>();
    ASSERT_EQ(sliders.size(), 1);
    EXPECT_FLOAT_EQ(sliders[0]->Value(), 10.0f);
    // Changes the generator behind the pane's back: the slider still shows 10 until a suitable
    // report arrives, which is what tells a refresh from no refresh.
    static_cast<TwoPartGenerator*>(generator)->SetWidth(20.0f);
    const struct
    {
        quint32 flags;
        INode* node;
        // Only the last report has bit 1 set and names the shown shape, so only it brings the
        // slider to 20. It has to come last, because after a refresh the slider would no longer
        // show 10. A null node stands for the scene's root.
        float shown;
    } reports[] = {{2, shape, 10.0f}, {4 | 8 | 16, shape, 10.0f}, {1, nullptr, 10.0f}, {1 | 2, shape, 20.0f}};
    for (const auto& r : reports) {
        SCOPED_TRACE(r.flags);
        scene->EmitNodeChanged(r.node ? r.node : scene->GetRoot(), r.flags);
        EXPECT_FLOAT_EQ(sliders[0]->Value(), r.shown);
    }
}

TEST_F(SceneBrowserTest, TheLightPaneIsTitledAfterItsListOnceShown)
{
    INode* light = AddLight("Lamp");
    Select({light});
    auto* panel = qobject_cast<LightPanel*>(Pane("params"));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->windowTitle(), "Light Properties");
    EXPECT_EQ(panel->List(), nullptr);
    panel->show();
    ASSERT_TRUE(panel->List());
    // Until the first show the pane has a title of its own; then it takes over the title of the
    // property list.
    EXPECT_EQ(panel->windowTitle(), panel->List()->windowTitle());
    EXPECT_EQ(panel->List()->object(), light);
}

TEST_F(SceneBrowserTest, TheEnvironmentPaneShowsTheScenesValuesAfterEveryChange)
{
    auto* panel = qobject_cast<EnvironmentPanel*>(Pane("environment"));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->windowTitle(), "Environment");
    CheckBox* floor = nullptr;
    // The pane gives no access to its boxes, so the one wanted is found by its text. It exists
    // although the pane was never shown here.
    for (CheckBox* box : panel->findChildren<CheckBox*>())
        if (box->text() == "Show floor")
            floor = box;
    ASSERT_TRUE(floor);
    EXPECT_TRUE(floor->isChecked());
    scene->SetShowFloor(false);
    EXPECT_FALSE(floor->isChecked());
    // The undo changes the scene without going through the pane, so the box can follow only by
    // listening to the scene.
    Undo()->undo();
    EXPECT_TRUE(floor->isChecked());
}
