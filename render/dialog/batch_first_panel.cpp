/*
 * Two linked lists choose the node and material whose names the batch job uses. OnEnter refills
 * the object list from the scene tree; making a row current there fills the side list through
 * onMeshSelected, and a current side in turn enables the Next button. The stored names carry the
 * choice from one visit to the next, because every entry clears both lists. The lists hold only
 * names, so nodes_ is what leads from a row's text back to its node.
 */
#include "batch_first_panel.h"

#include <vorta/Materials.h>
#include <vorta/Scene.h>
#include <vortaui/Widgets.h>

#include <QGridLayout>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

QListWidget* MakeList(const QString& name, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setFocusPolicy(Qt::TabFocus);
    list->setAttribute(Qt::WA_MacShowFocusRect, false);
    list->setAttribute(Qt::WA_LayoutUsesWidgetRect, true);
    return list;
}

QString ChosenText(const QListWidget* list)
{
    const QList<QListWidgetItem*> selected = list->selectedItems();
    if (!selected.isEmpty())
        return selected.first()->text();
    return list->currentItem() ? list->currentItem()->text() : QString();
}

} // namespace

BatchFirstPanel::BatchFirstPanel(IScene* scene, QWidget* parent)
    : IRenderingWizardPanel(parent), scene_(scene)
{
    setWindowTitle(QStringLiteral("Object Selection"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Names stored with the scene by an earlier batch job. They are only looked up when OnEnter
    // fills the lists, so a name that no longer exists there leads to the first row.
    nodeName_ = scene_->GetMetadata(QStringLiteral("render.batch_node"), QString()).toString();
    materialName_ = scene_->GetMetadata(QStringLiteral("render.batch_material"), QString()).toString();

    auto* title = new Label(QStringLiteral("Select a side to change"), this);
    title->setObjectName(QStringLiteral("title"));
    title->setAlignment(Qt::AlignCenter);
    objects_ = MakeList(QStringLiteral("left"), this);
    sides_ = MakeList(QStringLiteral("right"), this);
    connect(objects_, &QListWidget::currentItemChanged, this, &BatchFirstPanel::onMeshSelected);
    connect(sides_, &QListWidget::currentItemChanged, this, &BatchFirstPanel::onMtrlSelected);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(5);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    grid->addWidget(new Label(QStringLiteral(" Object"), this), 0, 0, Qt::AlignLeft);
    grid->addWidget(objects_, 1, 0, Qt::AlignLeft);
    // Column 1 holds no widget: its minimum width keeps the two lists at least 50 pixels apart.
    grid->setColumnMinimumWidth(1, 50);
    grid->addWidget(new Label(QStringLiteral(" Side"), this), 0, 2, Qt::AlignLeft);
    grid->addWidget(sides_, 1, 2, Qt::AlignLeft);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 40, 0, 30);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    layout->addWidget(title);
    layout->addLayout(grid);
}

void BatchFirstPanel::OnEnter()
{
    nodes_.clear();
    objects_->clear();
    sides_->clear();
    CollectMeshNodes(scene_->GetRoot());
    // Changing the current row runs onMeshSelected at once, so the side list is already filled,
    // and its own row selected, when the next line reads it.
    SelectByName(objects_, nodeName_);
    emit buttonNextEnabled(!sides_->selectedItems().isEmpty());
}

void BatchFirstPanel::OnLeave()
{
    // Needed because the next OnEnter clears the lists. The scene's metadata is not touched here;
    // the job's code writes it from the lists.
    nodeName_ = SelectedNodeName();
    materialName_ = SelectedMaterialName();
}

QString BatchFirstPanel::SelectedNodeName() const
{
    return ChosenText(objects_);
}

QString BatchFirstPanel::SelectedMaterialName() const
{
    return ChosenText(sides_);
}

void BatchFirstPanel::CollectMeshNodes(INode* node)
{
    if (!node)
        return;
    for (INode* child : node->GetChildren()) {
        if (child->GetType() == NODE_TYPE_MESH && child->IsVisible()) {
            objects_->addItem(child->GetName());
            // Appended together with the row, so nodes_ has the same order as the object list. The
            // pointers are not owned and are collected again on every entry.
            nodes_.append(child);
        }
        // The walk goes on below every child, listed or not, so a visible mesh under a hidden node
        // or a group still gets a row. The starting node itself is never listed.
        CollectMeshNodes(child);
    }
}

void BatchFirstPanel::SelectByName(QListWidget* list, const QString& name)
{
    if (list->count() == 0)
        return;
    const QList<QListWidgetItem*> matches = list->findItems(name, Qt::MatchFixedString);
    QListWidgetItem* item = matches.isEmpty() ? list->item(0) : matches.first();
    // SelectCurrent also selects the row, which OnEnter relies on when it tests selectedItems.
    list->setCurrentItem(item, QItemSelectionModel::SelectCurrent);
}

void BatchFirstPanel::onMeshSelected(QListWidgetItem* current, QListWidgetItem*)
{
    // Next stays disabled unless a side becomes current below, so a shape without a material
    // cannot be passed on.
    emit buttonNextEnabled(false);
    sides_->clear();
    if (!current)
        return;
    // Two shapes of one name show the sides of the first of them, the one the job's script
    // finds by that name.
    INode* found = nullptr;
    for (INode* node : nodes_) {
        if (node->GetName() == current->text()) {
            found = node;
            break;
        }
    }
    IMeshNode* mesh = found ? qobject_cast<IMeshNode*>(found) : nullptr;
    if (!mesh)
        return;
    for (IMaterial* material : mesh->GetMaterials()) {
        if (material)
            sides_->addItem(material->GetName());
    }
    // materialName_ changes only in OnLeave, so while the user moves between shapes each one tries
    // the same remembered side first.
    SelectByName(sides_, materialName_);
}

void BatchFirstPanel::onMtrlSelected(QListWidgetItem* current, QListWidgetItem*)
{
    emit buttonNextEnabled(current != nullptr);
}
