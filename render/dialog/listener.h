// One per document window: the "/Render" commands and tool bar button, the wizards behind them,
// and what happens when a wizard is confirmed (a rendering at once, or a job queued for later:
// render later, turntable, transition between snapshots, batch of pictures). Its parent is the
// document's scene, so it lives as long as the scene.
#pragma once

#include <QObject>

#include <functional>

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
    void onAnimation();
    void onQuickRender();
    void onSnapTrans();
    void onBatch();
    void onAnimDlgOk(RenderingWizard* wizard);
    void onRenderDlgOk(RenderingWizard* wizard);
    void onSnapTransDlgOk(RenderingWizard* wizard);
    void onBatchDlgOk(RenderingWizard* wizard);

private:
    void OpenRenderDialog(bool quick);
    // Builds the wizard and runs it modally; a failure while it is built or run is shown after
    // errorPrefix.
    void RunWizard(const std::function<RenderingWizard*()>& build, const QString& errorPrefix);
    // Shows "Error enqueuing job:" and the message.
    void ShowEnqueueError(const QString& message);

    IDocumentContext* document_;
};
