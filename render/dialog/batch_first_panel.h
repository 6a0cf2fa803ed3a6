// The "Object Selection" page of the batch wizard: the shape (a visible mesh node, by name) and
// the side of it (one of its materials, by name) that shows each picture of the batch.
#pragma once

#include "rendering_wizard.h"

#include <QVector>

class INode;
class IScene;
class QListWidget;
class QListWidgetItem;

class BatchFirstPanel : public IRenderingWizardPanel
{
    Q_OBJECT
public:
    explicit BatchFirstPanel(IScene* scene, QWidget* parent = nullptr);

    // Lists the scene's shapes again and selects the choices made before.
    void OnEnter() override;
    bool Validate() override { return true; }
    void OnLeave() override;
    QString GetButtonText() override { return QString(); }

    // The selected row's text; a list whose selection the user cleared gives its current row,
    // whose sides are still the ones shown; empty when neither exists.
    QString SelectedNodeName() const;
    QString SelectedMaterialName() const;

    // Appends the visible mesh nodes below node, depth first, parents before children.
    void CollectMeshNodes(INode* node);
    // Makes current the first row whose text equals name ignoring case, else the first row.
    static void SelectByName(QListWidget* list, const QString& name);

private slots:
    void onMeshSelected(QListWidgetItem* current, QListWidgetItem* previous);
    void onMtrlSelected(QListWidgetItem* current, QListWidgetItem* previous);

private:
    IScene* scene_;
    QString nodeName_;
    QString materialName_;
    QListWidget* objects_;
    QListWidget* sides_;
    QVector<INode*> nodes_;
};
