// One per document window: the "/Render" commands and tool bar button, the wizards behind them,
// and what happens when the "Render..." wizard is confirmed (a rendering at once, or a job
// queued for later). Its parent is the document's scene, so it lives as long as the scene.
#pragma once

#include <QObject>

class IDocumentContext;
class RenderingParametersPanel;
class RenderingWizard;

class Listener : public QObject
{
    Q_OBJECT
public:
    // Adds the commands to the window; a document without a window gets none.
    explicit Listener(IDocumentContext* document);

private slots:
    void onRender();
    // Builds and enqueues the render-later job; without a page the stored choices are used.
    void onRenderLater(bool draft, RenderingParametersPanel* panel = nullptr);
    void onQuickRender();
    void onRenderDlgOk(RenderingWizard* wizard);

private:
    void OpenRenderDialog(bool quick);

    IDocumentContext* document_;
};
