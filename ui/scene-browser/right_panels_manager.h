// Follows the scene's selection: for exactly one selected node it builds the panes that edit
// it on the right side of the window and brings the kind the user last had in front back.
#pragma once

#include <vorta/Display.h>
#include <vorta/Scene.h>

#include <QObject>

class IDocumentContext;
class IUserInterface;
class QWidget;

class RightPanelsManager : public QObject, public IDisplayEventsListener
{
    Q_OBJECT

public:
    // Kinds of right panel, also the values of LastKind (-1: none of these was in front).
    enum Kind
    {
        KIND_NONE = -1,
        KIND_PARAMETERS = 0,
        KIND_MATERIALS = 1,
        KIND_TRANSFORMATION = 2
    };

    RightPanelsManager(IDocumentContext* document, IUserInterface* ui);
    ~RightPanelsManager() override;

    int GetPriority() const override { return 10; }
    void OnResize(const QSize& size) override;
    bool OnClick(int buttons, const QPoint& pos, const Qt::KeyboardModifiers& modifiers) override;
    bool OnDoubleClick(int buttons, const QPoint& pos, const Qt::KeyboardModifiers& modifiers) override;

    QWidget* Panel(int kind) const;
    int LastKind() const { return lastKind; }
    TVec2<float> ViewportSize() const { return viewportSize; }

public slots:
    void onSelectionChanged();

private:
    void CreatePanels(INode* node);
    // The panel of the kind, else the first that exists of materials, parameters,
    // transformation; null when there is none.
    QWidget* PanelToActivate(int kind) const;

    IScene* scene;
    IUserInterface* ui;
    IDocumentContext* document;
    QWidget* parametersPanel = nullptr;
    QWidget* materialsPanel = nullptr;
    QWidget* transformationPanel = nullptr;
    int lastKind = KIND_PARAMETERS;
    TVec2<float> viewportSize{1.0f, 1.0f};
};
