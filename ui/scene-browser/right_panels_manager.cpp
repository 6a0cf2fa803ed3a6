/*
 * Rebuilds the panes on each selection change: the old ones are deleted, new ones are made for a
 * single selected node, and one is activated by the kind that was in front before. That kind,
 * lastKind, is written only when old panes are deleted, so it survives selections that have none.
 * Viewport clicks use the same panes: a click picks the material that was hit, and a double click
 * brings a pane to the front.
 */
#include "right_panels_manager.h"

#include "light_panel.h"
#include "materials_panel.h"
#include "mesh_panel.h"
#include "transformation_panel.h"

#include <vorta/Functions.h>
#include <vorta/Materials.h>
#include <vorta/Mesh.h>
#include <vorta/UserInterface.h>

RightPanelsManager::RightPanelsManager(IDocumentContext* document, IUserInterface* ui)
    : scene(document->Scene()), ui(ui), document(document)
{
    ui->GetDisplayEvents()->AddEventsListener(this);
    connect(scene, &IScene::selectionChanged, this, &RightPanelsManager::onSelectionChanged);
    // The signal reports only later changes, so a selection that already exists is handled here.
    onSelectionChanged();
}

RightPanelsManager::~RightPanelsManager()
{
    ui->GetDisplayEvents()->RemoveEventsListener(this);
}

QWidget* RightPanelsManager::Panel(int kind) const
{
    switch (kind) {
    case KIND_PARAMETERS:
        return parametersPanel;
    case KIND_MATERIALS:
        return materialsPanel;
    case KIND_TRANSFORMATION:
        return transformationPanel;
    default:
        return nullptr;
    }
}

QWidget* RightPanelsManager::PanelToActivate(int kind) const
{
    if (QWidget* panel = Panel(kind))
        return panel;
    if (materialsPanel)
        return materialsPanel;
    if (parametersPanel)
        return parametersPanel;
    return transformationPanel;
}

void RightPanelsManager::onSelectionChanged()
{
    // Fetched before any deletion, because the panes are compared with it by address.
    QWidget* front = ui->GetActivePanel(0);
    int kind = KIND_NONE;
    bool deleted = false;
    if (parametersPanel) {
        kind = parametersPanel == front ? KIND_PARAMETERS : KIND_NONE;
        delete parametersPanel;
        parametersPanel = nullptr;
        deleted = true;
    }
    if (materialsPanel) {
        if (materialsPanel == front)
            kind = KIND_MATERIALS;
        // The old pane's destructor stores its scroll position, so it must run before a new pane
        // is created and reads it.
        delete materialsPanel;
        materialsPanel = nullptr;
        deleted = true;
    }
    if (transformationPanel) {
        if (transformationPanel == front)
            kind = KIND_TRANSFORMATION;
        delete transformationPanel;
        transformationPanel = nullptr;
        lastKind = kind;
    } else if (deleted) {
        // With Materials in front for mesh A, selecting A and B deletes the panes and stores
        // KIND_MATERIALS. Selecting mesh B alone then finds no panes to delete, keeps that value
        // and shows Materials again.
        lastKind = kind;
    }

    const NodeList selection = scene->GetSelection();
    if (selection.size() != 1)
        return;
    CreatePanels(selection.front());

    if (lastKind == KIND_NONE)
        return;
    if (QWidget* panel = PanelToActivate(lastKind))
        ui->ActivatePanel(panel);
}

void RightPanelsManager::CreatePanels(INode* node)
{
    const int type = node->GetType();
    if (type == NODE_TYPE_MESH) {
        IMeshNode* mesh = qobject_cast<IMeshNode*>(node);
        // A mesh without a generator gets no parameters pane, and PanelToActivate then falls back
        // to Materials.
        if (mesh && mesh->GetGenerator()) {
            parametersPanel = new MeshPanel(node, document);
            ui->AddPanel(parametersPanel, 0, 0, true);
        }
        materialsPanel = new MaterialsPanel(scene, node, document);
        ui->AddPanel(materialsPanel, 0, 10, false);
    } else if (type == NODE_TYPE_LIGHT) {
        parametersPanel = new LightPanel(node, document);
        ui->AddPanel(parametersPanel, 0, 0, true);
    }
    transformationPanel = new TransformationPanel(scene, node, document);
    ui->AddPanel(transformationPanel, 0, 20, true);
}

void RightPanelsManager::OnResize(const QSize& size)
{
    viewportSize = TVec2<float>{static_cast<float>(size.width()), static_cast<float>(size.height())};
}

bool RightPanelsManager::OnClick(int buttons, const QPoint& pos, const Qt::KeyboardModifiers&)
{
    if (!materialsPanel || !(buttons & Qt::LeftButton) || !materialsPanel->isVisible())
        return false;
    INode* node = nullptr;
    IMesh* mesh = nullptr;
    if (!FindNodeByScreenPoint(pos, viewportSize, scene, node, mesh) || !mesh)
        return false;
    // The cast holds because CreatePanels stores nothing but a MaterialsPanel in this pointer. A
    // name the pane does not list leaves its current row alone.
    if (IMaterial* material = mesh->GetMaterial())
        static_cast<MaterialsPanel*>(materialsPanel)->SelectMaterial(material->GetName());
    return false;
}

bool RightPanelsManager::OnDoubleClick(int buttons, const QPoint&, const Qt::KeyboardModifiers&)
{
    if (buttons != Qt::LeftButton)
        return false;
    // KIND_NONE would activate nothing after a selection change, but a double click asks for a
    // pane, so the search starts at the parameters.
    const int kind = lastKind == KIND_NONE ? KIND_PARAMETERS : lastKind;
    if (QWidget* panel = PanelToActivate(kind))
        ui->ActivatePanel(panel);
    return true;
}
