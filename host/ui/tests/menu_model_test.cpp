// Menu paths as plug-ins give them to AddAction.
#include "qt_printers.h"

#include <hostui/menu_model.h>
#include <hostui/ordered_actions.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A menu written out as its entries: texts, "|" for separators, "Name>[...]" for submenus.
QString Describe(const QMenu* menu)
{
    // Built depth first: a submenu's text is complete before it joins its parent's list, so
    // nesting shows as brackets within brackets, as in "Create>[Lights>[Spot]]".
    QStringList parts;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            parts.append(QStringLiteral("|"));
        } else if (action->menu()) {
            // PlainText strips the markers, so expected strings are written without "&".
            parts.append(MenuModel::PlainText(action->text()) + QStringLiteral(">[") +
                         Describe(action->menu()) + QStringLiteral("]"));
        } else {
            parts.append(MenuModel::PlainText(action->text()));
        }
    }
    return parts.join(QLatin1Char(','));
}

// Gives the titles only, left to right, and doesn't descend into the menus; tests use it to check
// which top menus exist and in what order.
QString DescribeBar(const QMenuBar* bar)
{
    QStringList parts;
    for (QAction* action : bar->actions()) {
        parts.append(MenuModel::PlainText(action->text()));
    }
    return parts.join(QLatin1Char(','));
}

struct Call
{
    const char* path;
    const char* text; // "-" for a separator
    int priority;
};

struct Scenario
{
    // Shown through SCOPED_TRACE when a check fails, so it should tell the scenarios apart.
    const char* name;
    std::vector<Call> calls;
    const char* menu;     // the menu to describe
    const char* expected; // its description
};

// Gives each test a fresh bar with the five host menus already in place, so a test only adds what
// a plug-in would.
class MenuModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        model = std::make_unique<MenuModel>(&bar);
        model->AddTopMenu(QStringLiteral("&File"), MenuModel::kFileOrder);
        model->AddTopMenu(QStringLiteral("&Edit"), MenuModel::kEditOrder);
        model->AddTopMenu(QStringLiteral("&View"), MenuModel::kViewOrder);
        model->AddTopMenu(QStringLiteral("&Tools"), MenuModel::kToolsOrder);
        model->AddTopMenu(QStringLiteral("&Help"), MenuModel::kHelpOrder);
    }

    // The action belongs to owner, not to the menu it is added to, and lives until the fixture
    // goes unless a test deletes it first.
    QAction* Make(const char* text)
    {
        auto* action = new QAction(&owner);
        if (QString::fromLatin1(text) == QLatin1String("-")) {
            action->setSeparator(true);
        } else {
            action->setText(QString::fromLatin1(text));
        }
        return action;
    }

    // Members are destroyed in reverse order: the model, then the bar, then owner with its
    // actions. Keep owner first so that the actions outlive the menus showing them.
    QObject owner;
    QMenuBar bar;
    std::unique_ptr<MenuModel> model;
};

TEST_F(MenuModelTest, PathRules)
{
    // Calls run in the order listed, and that order decides ties. In the separator scenario the
    // priorities 20, 30, 40, 20 sort to Gizmo (20), the later separator (20), the other separator
    // (30), Camera (40). In the submenu scenario Create keeps its own 10 when it turns into a
    // submenu, so it stays ahead of Delete at 15 and the separator at 20.
    const Scenario scenarios[] = {
        {"ascending priority, a leading slash ignored",
         {{"Scene", "Twenty", 20}, {"/Scene", "Ten", 10}},
         "Scene",
         "Ten,Twenty"},
        {"equal priorities in call order",
         {{"Render", "First", 5}, {"Render", "Second", 5}, {"Render", "Early", 1}, {"/Render", "Third", 5}},
         "Render",
         "Early,First,Second,Third"},
        {"separators are entries like the others",
         {{"Scene", "Gizmo", 20}, {"Scene", "-", 30}, {"Scene", "Camera", 40}, {"Scene", "-", 20}},
         "Scene",
         "Gizmo,|,|,Camera"},
        {"a plain action named by a path becomes a submenu in place",
         {{"Scene", "-", 20},
          {"Scene", "Create", 10},
          {"Scene/Create", "Light", 0},
          {"Scene/Create", "Group", 0},
          {"Scene", "Delete", 15}},
         "Scene",
         "Create>[Light,Group],Delete,|"},
        {"the submenu of an action added to a host menu",
         {{"/File", "Publish", 50}, {"/File/Publish", "To Augment", 0}, {"/File/Publish", "To Imgur", -1}},
         "File",
         "Publish>[To Imgur,To Augment]"},
        {"missing menus are created at every depth",
         {{"Scene/Create/Lights", "Spot", 3}},
         "Scene",
         "Create>[Lights>[Spot]]"},
        {"components match without markers and case",
         {{"file", "Export", 5}, {"FILE", "Import", 4}},
         "&File",
         "Import,Export"},
        {"empty components are ignored", {{"//Scene//Create/", "Box", 1}}, "Scene/Create", "Box"},
        {"a created submenu takes the priority of the call that made it",
         {{"Scene", "Alpha", 10}, {"Scene/Zeta", "Inner", 5}, {"Scene", "Omega", 20}},
         "Scene",
         "Zeta>[Inner],Alpha,Omega"},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        // These locals hide the fixture's bar and model, so no scenario sees menus left by an
        // earlier one. File is the only host menu here.
        QMenuBar bar;
        MenuModel model(&bar);
        model.AddTopMenu(QStringLiteral("&File"), MenuModel::kFileOrder);
        for (const Call& call : s.calls) {
            // A failed ASSERT leaves the whole test, so the remaining scenarios don't run; the
            // EXPECT below lets them go on.
            ASSERT_TRUE(model.AddAction(QString::fromLatin1(call.path), Make(call.text), call.priority));
        }
        const QMenu* menu = model.FindMenu(QString::fromLatin1(s.menu));
        // Describe dereferences its argument, so a missing menu has to stop the test here.
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(Describe(menu), QString::fromLatin1(s.expected));
    }
}

// Scene and Render don't exist yet and appear in the order they were first named, while "Edit"
// finds the host's menu and adds no second title.
TEST_F(MenuModelTest, MenusMadeByPlugInsSitBetweenViewAndTools)
{
    model->AddAction(QStringLiteral("Scene"), Make("Gizmo"), 0);
    model->AddAction(QStringLiteral("/Render"), Make("Render..."), 0);
    model->AddAction(QStringLiteral("Edit"), Make("Copy"), 0);
    EXPECT_EQ(DescribeBar(&bar), QStringLiteral("File,Edit,View,Scene,Render,Tools,Help"));
}

// An empty path and one of slashes alone both leave no component to name a menu. The null action
// comes with a valid path, so the unchanged bar also shows that a refused call leaves no empty
// Scene menu behind.
TEST_F(MenuModelTest, NothingIsAddedWithoutAPathOrAnAction)
{
    EXPECT_FALSE(model->AddAction(QString(), Make("Lost"), 0));
    EXPECT_FALSE(model->AddAction(QStringLiteral("//"), Make("Lost"), 0));
    EXPECT_FALSE(model->AddAction(QStringLiteral("Scene"), nullptr, 0));
    EXPECT_EQ(DescribeBar(&bar), QStringLiteral("File,Edit,View,Tools,Help"));
}

TEST_F(MenuModelTest, FindMenuCreatesNothing)
{
    EXPECT_EQ(model->FindMenu(QStringLiteral("Scene/Create")), nullptr);
    model->AddAction(QStringLiteral("Scene"), Make("Create"), 0);
    // A plain action is no menu until a path goes through it.
    EXPECT_EQ(model->FindMenu(QStringLiteral("Scene/Create")), nullptr);
    // Scene is there because of AddAction; neither lookup added anything.
    EXPECT_EQ(DescribeBar(&bar), QStringLiteral("File,Edit,View,Scene,Tools,Help"));
}

// With Doomed (20) gone, A (10) and C (30) remain, and B at 25 must still land between them. Stale
// bookkeeping for the deleted action would misplace B or touch freed memory.
TEST_F(MenuModelTest, AnActionDeletedByItsOwnerLeavesTheOrderIntact)
{
    QAction* doomed = Make("Doomed");
    model->AddAction(QStringLiteral("Scene"), Make("A"), 10);
    model->AddAction(QStringLiteral("Scene"), doomed, 20);
    model->AddAction(QStringLiteral("Scene"), Make("C"), 30);
    // Deleting a QObject detaches it from its parent, so owner won't delete it a second time.
    delete doomed;
    model->AddAction(QStringLiteral("Scene"), Make("B"), 25);
    EXPECT_EQ(Describe(model->FindMenu(QStringLiteral("Scene"))), QStringLiteral("A,B,C"));
}

TEST(PlainText, MarkersAreRemoved)
{
    struct Case
    {
        const char* text;
        const char* plain;
    };
    // A single "&" disappears, a doubled one stands for a literal "&", and surrounding spaces are
    // trimmed while inner ones stay.
    const Case cases[] = {{"&File", "File"},
                          {"Save &As...", "Save As..."},
                          {"Fish && Chips", "Fish & Chips"},
                          {"  Scene ", "Scene"},
                          {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MenuModel::PlainText(QString::fromLatin1(c.text)), QString::fromLatin1(c.plain));
    }
}

TEST(OrderedActions, ToolBarButtonsInAscendingOrderEqualOrdersInCallOrder)
{
    // Unlike in the fixture, owner is declared last and destroyed first, so the actions go while
    // the toolbar still exists.
    QToolBar bar;
    QObject owner;
    struct Button
    {
        const char* text;
        int order;
    };
    // The rendering commands put a separator before "Render..." at the same order.
    const Button buttons[] = {{"Selection", 10}, {"Translation", 10}, {"-", 10},  {"Shapes", 0},
                              {"-", 20},         {"Render...", 20},   {"Fit", 15}};
    for (const Button& b : buttons) {
        auto* action = new QAction(QString::fromLatin1(b.text), &owner);
        action->setSeparator(QString::fromLatin1(b.text) == QLatin1String("-"));
        // Of is asked anew for each button, so the result depends on orders from earlier inserts
        // being remembered for the same toolbar.
        OrderedActions::Of(&bar)->Insert(action, b.order);
    }
    QStringList shown;
    for (QAction* action : bar.actions()) {
        // Separators still carry the text "-", so isSeparator has to be tested before the text is
        // used.
        shown.append(action->isSeparator() ? QStringLiteral("|") : action->text());
    }
    EXPECT_EQ(shown.join(QLatin1Char(',')), QStringLiteral("Shapes,Selection,Translation,|,Fit,|,Render..."));
}

// Moving a from 1 to 3 takes it past b at 2, and it must be listed once, not at both places.
TEST(OrderedActions, AnActionInsertedAgainMovesToItsNewPlace)
{
    QMenu menu;
    QObject owner;
    auto* a = new QAction(QStringLiteral("a"), &owner);
    auto* b = new QAction(QStringLiteral("b"), &owner);
    OrderedActions::Of(&menu)->Insert(a, 1);
    OrderedActions::Of(&menu)->Insert(b, 2);
    OrderedActions::Of(&menu)->Insert(a, 3);
    EXPECT_EQ(Describe(&menu), QStringLiteral("b,a"));
    // The stored order must be the latest one, 3, and not the first, 1.
    EXPECT_EQ(OrderedActions::Of(&menu)->OrderOf(a, -1), 3);
}

} // namespace
