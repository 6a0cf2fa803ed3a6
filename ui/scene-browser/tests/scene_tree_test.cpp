// The scene tree against the host's scene: rows that follow inserts, removes and moves (undo
// included), the selection in both directions, renames and drops.
#include "scene_browser_fixture.h"

#include "scene_tree.h"
#include "scene_tree_model.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QTreeView>

namespace {

// Reads the tree pane as lists of names, so that rows and selections can be compared with plain
// string lists. Tree() is null when the pane is missing or of another type, and the other helpers
// use it unchecked.
class SceneTreeTest : public SceneBrowserTest
{
protected:
    SceneTree* Tree() const { return qobject_cast<SceneTree*>(Pane("scene")); }
    SceneTreeModel* Model() const { return Tree()->Model(); }
    // Names of the rows under parent, in row order.
    QStringList Rows(const QModelIndex& parent = QModelIndex()) const
    {
        QStringList names;
        for (int row = 0; row < Model()->rowCount(parent); ++row)
            names << Model()->index(row, 0, parent).data().toString();
        return names;
    }
    // Names come in the order of the selection model, not in row order: selecting C and then A
    // gives C, A.
    QStringList TreeSelection() const
    {
        QStringList names;
        for (const QModelIndex& index : Tree()->View()->selectionModel()->selectedIndexes())
            names << index.data().toString();
        return names;
    }
};

QStringList Names(const NodeList& nodes)
{
    QStringList names;
    for (INode* node : nodes)
        names << node->GetName();
    return names;
}

} // namespace

TEST_F(SceneTreeTest, RowsFollowInsertsRemovesMovesAndUndo)
{
    SceneTree* tree = Tree();
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->windowTitle(), "Scene tree");
    // The tester checks the model's consistency on its change signals and aborts on the first
    // failure. It is attached while the tree is empty, so it watches all of the inserts, moves and
    // removes below.
    QAbstractItemModelTester tester(Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_TRUE(Rows().isEmpty());

    INode* a = AddShape("A");
    INode* b = AddLight("B");
    INode* c = AddGroup("C");
    INode* d = AddModel("D");
    EXPECT_EQ(Rows(), QStringList({"A", "B", "C", "D"}));

    struct Move
    {
        const char* name;
        INode* node;
        INode* target; // null: the root
        qint64 position;
        QStringList top;
        QStringList inC;
    };
    // The moves run in sequence, each starting from the rows the one before left. A position
    // counts the rows with the moved node still in place: A at row 0 dropped at 2 lands between B
    // and C, so it ends at row 1. Position 4, the number of rows, means the end.
    const Move moves[] = {
        {"one row down", a, nullptr, 2, {"B", "A", "C", "D"}, {}},
        {"two rows down", b, nullptr, 3, {"A", "C", "B", "D"}, {}},
        {"to the end", a, nullptr, 4, {"C", "B", "D", "A"}, {}},
        {"up", a, nullptr, 0, {"A", "C", "B", "D"}, {}},
        {"into a group", d, c, 0, {"A", "C", "B"}, {"D"}},
        {"out of a group", d, nullptr, 1, {"A", "D", "C", "B"}, {}},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        INode* target = m.target ? m.target : scene->GetRoot();
        scene->Drag(target, m.position, {m.node});
        EXPECT_EQ(Rows(), m.top);
        // The index of C is looked up each time, because the moves change its row.
        EXPECT_EQ(Rows(Model()->IndexOf(c)), m.inC);
        // What the rows show is what the scene holds.
        EXPECT_EQ(Rows(), Names(scene->GetRoot()->GetChildren()));
    }

    // The nodes are given out of row order, C before A although A is above it, and the rows must
    // still come out right.
    scene->Delete({c, a});
    EXPECT_EQ(Rows(), QStringList({"D", "B"}));
    // Undo runs back through the delete, the moves and the inserts, and the rows are compared with
    // the scene after each step. Redoing everything must then arrive at the same two rows as the
    // delete did.
    while (Undo()->canUndo()) {
        Undo()->undo();
        EXPECT_EQ(Rows(), Names(scene->GetRoot()->GetChildren()));
    }
    EXPECT_TRUE(Rows().isEmpty());
    while (Undo()->canRedo())
        Undo()->redo();
    EXPECT_EQ(Rows(), QStringList({"D", "B"}));
}

TEST_F(SceneTreeTest, AMoveRecordUnderTheSameParentBecomesTheItemModelsRow)
{
    // A drop position counts the rows before the move; the scene reports the row after it,
    // and the view wants the row before it counted with the moved row in place.
    AddShape("A");
    AddShape("B");
    AddShape("C");
    INode* d = AddShape("D");
    QAbstractItemModelTester tester(Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    INode* first = scene->GetRoot()->GetChildren()[0];
    struct Case
    {
        INode* node;
        qint64 position;
        QStringList rows;
    };
    // Each case starts from the rows of the previous one. In the first, A goes from row 0 to
    // position 2: the scene reports row 1, while Qt's beginMoveRows needs 2, one more, because A
    // still counts. Moving D up from row 3 to 0 needs no such step, as the rows above the target
    // don't shift. The last case leaves D at row 3, a move that beginMoveRows refuses.
    const Case cases[] = {
        {first, 2, {"B", "A", "C", "D"}}, {first, 4, {"B", "C", "D", "A"}},
        {first, 1, {"B", "A", "C", "D"}}, {d, 0, {"D", "B", "A", "C"}},
        {d, 4, {"B", "A", "C", "D"}},     {d, 3, {"B", "A", "C", "D"}}, // onto its own place
    };
    for (const Case& c : cases) {
        scene->Drag(scene->GetRoot(), c.position, {c.node});
        EXPECT_EQ(Rows(), c.rows);
    }
}

TEST_F(SceneTreeTest, ASceneSelectionSelectsRowsAndOpensTheirGroupsOuterFirst)
{
    INode* outer = AddGroup("Outer");
    INode* inner = AddGroup("Inner", outer);
    INode* shape = AddShape("Carton", inner);
    INode* other = AddLight("Lamp");
    QTreeView* view = Tree()->View();
    // The groups start collapsed, so the expansion checked below comes from the selection.
    EXPECT_FALSE(view->isExpanded(Model()->IndexOf(outer)));

    Select({shape, other});
    EXPECT_EQ(TreeSelection(), QStringList({"Carton", "Lamp"}));
    // The first node of the selection becomes the current row.
    EXPECT_EQ(view->currentIndex(), Model()->IndexOf(shape));
    EXPECT_TRUE(view->isExpanded(Model()->IndexOf(outer)));
    EXPECT_TRUE(view->isExpanded(Model()->IndexOf(inner)));

    // After another change of the tree the groups above the selection are opened again.
    view->collapse(Model()->IndexOf(inner));
    // The new light is outside both groups, so Inner is opened again for the selected shape in it,
    // not for the inserted row.
    AddLight("Lamp 2");
    EXPECT_TRUE(view->isExpanded(Model()->IndexOf(inner)));
}

TEST_F(SceneTreeTest, RowsSelectedInTheTreeBecomeTheScenesSelection)
{
    INode* a = AddShape("A");
    INode* b = AddShape("B");
    INode* c = AddShape("C");
    QItemSelectionModel* selection = Tree()->View()->selectionModel();
    // Counts the scene's signals to catch a loop: if the tree wrote the scene's answer back as a
    // new selection, there would be more than one signal for each change.
    int changes = 0;
    QObject::connect(scene, &IScene::selectionChanged, [&] { ++changes; });

    selection->select(Model()->IndexOf(c), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(scene->GetSelection(), NodeList({c}));
    selection->select(Model()->IndexOf(a), QItemSelectionModel::Select);
    // The scene keeps the order in which the rows were selected, so C stays first although A is
    // above it.
    EXPECT_EQ(scene->GetSelection(), NodeList({c, a}));
    // The scene's echo did not select anything else in the tree.
    EXPECT_EQ(TreeSelection(), QStringList({"C", "A"}));
    EXPECT_EQ(changes, 2);
    // The other direction: a selection made in the scene replaces both rows chosen in the tree.
    Select({b});
    EXPECT_EQ(TreeSelection(), QStringList({"B"}));
}

TEST_F(SceneTreeTest, RenamingARowRenamesTheNodeAsOneUndoStep)
{
    INode* node = AddShape("Carton");
    const QModelIndex index = Model()->IndexOf(node);
    EXPECT_TRUE(Model()->flags(index) & Qt::ItemIsEditable);
    // Only the edit role renames. A write with another role is refused and leaves the node's name
    // as it was.
    EXPECT_FALSE(Model()->setData(index, "Ignored", Qt::DisplayRole));
    EXPECT_EQ(node->GetName(), "Carton");
    const int steps = Undo()->count();
    // The name is taken as typed, with the spaces around it.
    EXPECT_TRUE(Model()->setData(index, "  Tray ", Qt::EditRole));
    EXPECT_EQ(node->GetName(), "  Tray ");
    EXPECT_EQ(index.data(Qt::EditRole).toString(), "  Tray ");
    EXPECT_EQ(Undo()->count(), steps + 1);
    Undo()->undo();
    // The index is looked up again after the undo, and the row must show the old name without any
    // further call.
    EXPECT_EQ(Model()->IndexOf(node).data().toString(), "Carton");
}

TEST_F(SceneTreeTest, ADropMovesTheScenesSelection)
{
    INode* a = AddShape("A");
    INode* group = AddGroup("G");
    INode* b = AddShape("B");
    // The data stays empty on purpose: the drop takes the nodes to move from the scene's selection
    // and not from the MIME data.
    QMimeData data;
    struct Case
    {
        const char* name;
        NodeList selection;
        Qt::DropAction action;
        int row;
        INode* parent; // null: the empty area
        QStringList top;
        QStringList inGroup;
    };
    // The cases build on each other. Row -1 means a drop on the parent itself, which appends: A
    // goes from the front to G, B, A. The selection {b, a} then enters the group in that order,
    // and the last case takes A out again to row 0 of the root, which leaves B in the group.
    const Case cases[] = {
        {"ignored", {a}, Qt::IgnoreAction, -1, nullptr, {"A", "G", "B"}, {}},
        {"nothing selected", {}, Qt::MoveAction, -1, nullptr, {"A", "G", "B"}, {}},
        {"onto the empty area", {a}, Qt::MoveAction, -1, nullptr, {"G", "B", "A"}, {}},
        {"onto a group", {b, a}, Qt::MoveAction, -1, group, {"G"}, {"B", "A"}},
        {"between rows", {a}, Qt::MoveAction, 0, nullptr, {"A", "G"}, {"B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.selection);
        const int steps = Undo()->count();
        const QModelIndex parent = c.parent ? Model()->IndexOf(c.parent) : QModelIndex();
        // The drop counts as handled even when nothing moves, as in the first two cases.
        EXPECT_TRUE(Model()->dropMimeData(&data, c.action, c.row, 0, parent));
        EXPECT_EQ(Rows(), c.top);
        EXPECT_EQ(Rows(Model()->IndexOf(group)), c.inGroup);
        // A drop that moves nothing must not leave an empty undo step, and a drop of two nodes is
        // still one step.
        const bool moved = c.action != Qt::IgnoreAction && !c.selection.empty();
        EXPECT_EQ(Undo()->count(), steps + (moved ? 1 : 0));
    }
    EXPECT_EQ(Model()->supportedDropActions(), Qt::MoveAction);
    EXPECT_EQ(Model()->supportedDragActions(), Qt::MoveAction);
    // The invalid index stands for the empty area below the rows: it accepts drops but can't be
    // dragged.
    EXPECT_TRUE(Model()->flags(QModelIndex()) & Qt::ItemIsDropEnabled);
    EXPECT_FALSE(Model()->flags(QModelIndex()) & Qt::ItemIsDragEnabled);
}

TEST_F(SceneTreeTest, IconsShowKindAndVisibilityAndFollowNameAndVisibilityChanges)
{
    INode* group = AddGroup("G");
    INode* shape = AddShape("S");
    INode* light = AddLight("L");
    struct Case
    {
        INode* node;
        const char* stem;
    };
    const Case cases[] = {{group, "folder"}, {shape, "shape"}, {light, "light"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stem);
        for (bool visible : {true, false}) {
            scene->SetVisibility({c.node}, visible);
            const QIcon icon = qvariant_cast<QIcon>(Model()->IndexOf(c.node).data(Qt::DecorationRole));
            const QString state = visible ? "visible" : "invisible";
            // Compared as pixmaps keep them (premultiplied), so that rounding cannot differ.
            const auto picture = [](const QString& path) {
                return QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            };
            // The images are compared whole, size included, so the icon must return the resource's
            // picture unscaled at 16 by 16.
            const auto shown = [&](QIcon::Mode mode) {
                return icon.pixmap(16, 16, mode)
                    .toImage()
                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            };
            // A visible group, for example, needs ":/folder-visible-unselected.png" for the normal
            // mode and the "-selected" file for the selected one.
            const QImage normal = picture(QString(":/%1-%2-unselected.png").arg(c.stem, state));
            const QImage selected = picture(QString(":/%1-%2-selected.png").arg(c.stem, state));
            // A path that isn't in the resources loads as a null image; stopping here names that
            // cause before the comparisons fail.
            ASSERT_FALSE(normal.isNull());
            // If the two files were equal, the checks below couldn't tell whether the icon keeps
            // its modes apart.
            EXPECT_NE(normal, selected);
            EXPECT_EQ(shown(QIcon::Normal), normal);
            EXPECT_EQ(shown(QIcon::Selected), selected);
        }
    }

    QList<QModelIndex> redrawn;
    QObject::connect(Model(), &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex&) { redrawn << from; });
    const struct
    {
        quint32 flags;
        // One redrawing bit is enough: 1 alone is ignored, but 1 | 8 redraws because of the 8, and
        // only once.
        bool redraws;
    } flagCases[] = {{1, false}, {2, false}, {4, true}, {8, true}, {16, false}, {1 | 8, true}};
    for (const auto& f : flagCases) {
        SCOPED_TRACE(f.flags);
        redrawn.clear();
        // The signal is sent without changing the node, so the redraw depends on the flags alone.
        scene->EmitNodeChanged(shape, f.flags);
        EXPECT_EQ(redrawn.size(), f.redraws ? 1 : 0);
        if (f.redraws) {
            EXPECT_EQ(redrawn.front(), Model()->IndexOf(shape));
        }
    }
}

TEST_F(SceneTreeTest, DeletingSelectedNodesEmptiesBothSelectionsAndUndoBringsTheRowsBack)
{
    QAbstractItemModelTester tester(Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    INode* group = AddGroup("G");
    INode* inner = AddShape("Inner", group);
    INode* other = AddShape("Other");
    Select({inner, other});
    // Inner isn't in the list but goes with its group, so it has to leave both selections as well.
    scene->Delete({group, other});
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_TRUE(scene->GetSelection().empty());
    EXPECT_TRUE(TreeSelection().isEmpty());
    Undo()->undo();
    EXPECT_EQ(Rows(), QStringList({"G", "Other"}));
    EXPECT_EQ(Rows(Model()->IndexOf(group)), QStringList({"Inner"}));
    // Whether undo restores the selection is left open here; the scene and the tree only have to
    // agree on it.
    EXPECT_EQ(Names(scene->GetSelection()), TreeSelection());
}
