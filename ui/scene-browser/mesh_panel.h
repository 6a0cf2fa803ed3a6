// The "Shape Parameters" pane: the property list of the selected shape's generator.
#pragma once

#include <vorta/Scene.h>
#include <vorta/UserInterface.h>

#include <QFrame>

class PropertyListWidget;

class MeshPanel : public QFrame
{
    Q_OBJECT

public:
    MeshPanel(INode* node, IDocumentContext* document);

    // Null until the pane is first shown.
    PropertyListWidget* List() const { return propertyList; }

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void onNodeChanged(const INode* changed, eNodeChangedFlags flags);

private:
    PropertyListWidget* propertyList = nullptr;
    INode* node;
    QObject* generator = nullptr;
    PropertyWidgetHelper listHelper;
};
