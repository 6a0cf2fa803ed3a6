// Renders the document's scene at once and shows the rendering as it grows: the renderer is
// made through the host's registry and started with preview, the picture follows its preview
// buffer, the progress panel runs under it and the result panel replaces it at the end.
#pragma once

#include "panel_holder.h"
#include "render_clock.h"

#include <vorta/Render.h>

#include <QDialog>
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QVariantMap>

class ILogger;
class IProgressIndicator;
class IScene;
class IUserInterface;
class PreviewPanel;
class QFrame;

class RenderingDialog : public QDialog, public IPanelHolder
{
    Q_OBJECT
public:
    // Quick render: the renderer, size and quality last used. Throws what the renderer
    // registry throws; no dialog exists then.
    RenderingDialog(IScene* scene, ILogger* logger, IUserInterface* userInterface);
    // From the wizard: stores the choices first (settings "Render/Program", "Render/Draft",
    // "Render/DPI", the size in the scene), then renders with them.
    RenderingDialog(IScene* scene, ILogger* logger, IUserInterface* userInterface, const QSize& size,
                    const QString& rendererId, bool draft);
    ~RenderingDialog() override;

    // Escape, the close button and the opener: stops a running rendering (the dialog closes on
    // its done(1)); closes at once otherwise.
    void reject() override;
    void InstallPanel(QWidget* panel) override;

    // For tests and the host: the state shown.
    IRender* Renderer() const { return renderer_; }
    PreviewPanel* Picture() const { return picturePanel_; }
    QWidget* BottomPanel() const { return bottomPanel_; }
    QWidget* SecondaryPanel() const { return secondaryPanel_; }
    const QStringList& LogLines() const { return logLines_; }
    bool IsFinished() const { return finished_; }
    bool HasPreview() const { return hasPreview_; }
    int PreviewInterval() const { return previewInterval_; }
    const QVariantMap& RenderParams() const { return renderParams_; }

signals:
    void repeatLater(bool draft);

private slots:
    void internalStart();
    void onProgress(int percent);
    void onDone(eRenderExitCode code);
    void onLog(const QString& text);
    void onRepeat(bool draft);
    void onRepeatLater(bool draft);

private:
    void Construct();
    void ApplyWizardChoices(const QSize& size, const QString& rendererId, bool draft);
    void Initialize();
    void CreateRenderer(bool draft);
    void DeleteRenderer();
    void SetupPanels();
    // False when the picture could not be had (the dialog is then closed).
    bool ShowResult();

    IUserInterface* userInterface_;
    IScene* scene_;
    ILogger* logger_;
    IRender* renderer_ = nullptr;
    IProgressIndicator* progressIndicator_ = nullptr;
    PreviewPanel* picturePanel_ = nullptr;
    QFrame* panelFrame_ = nullptr;
    QWidget* bottomPanel_ = nullptr;
    QPointer<QWidget> secondaryPanel_;
    bool finished_ = false;
    bool hasPreview_ = false;
    bool draftQuality_ = false;
    PreviewImage previewImage_{};
    QStringList logLines_;
    Stopwatch totalTimer_;
    QVariantMap renderParams_;
    Stopwatch previewTimer_;
    int previewInterval_ = 5000;
};
