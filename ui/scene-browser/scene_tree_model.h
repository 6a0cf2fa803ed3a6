// A one-column item model over the scene's node tree; its rows follow the changes the scene
// reports, its renames and drops go to the scene.
#pragma once

#include <vorta/Scene.h>

#include <QAbstractItemModel>
#include <QIcon>

class SceneTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit SceneTreeModel(IScene* scene);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QModelIndex IndexOf(INode* node) const;
    // The node of an index; the root for the invalid index.
    INode* NodeOf(const QModelIndex& index) const;

public slots:
    void onNodeChanged(const INode* node, eNodeChangedFlags flags);
    void onBeforeSceneUpdate(const sSceneModifications& mod);
    void onAfterSceneUpdate(const sSceneModifications& mod);

private:
    QModelIndex ParentIndex(INode* parent) const;

    IScene* scene;
    INode* root;
    QIcon icons[6];
    // The row change begun for the update now under way: -1 none, else the kind.
    int pendingChange = -1;
};
