// The light's pane on the right: the property list of the selected light node.
#pragma once

#include <vorta/Scene.h>
#include <vorta/UserInterface.h>

#include <QFrame>

class PropertyListWidget;

class LightPanel : public QFrame
{
    Q_OBJECT

public:
    LightPanel(INode* node, IDocumentContext* document);

    // Null until the pane is first shown.
    PropertyListWidget* List() const { return propertyList; }

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void onNodeChanged(const INode* changed, eNodeChangedFlags flags);

private:
    PropertyListWidget* propertyList = nullptr;
    INode* node;
    PropertyWidgetHelper listHelper;
};
