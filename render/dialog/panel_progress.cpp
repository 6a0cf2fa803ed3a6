/*
 * Shows how far a rendering has got and passes on the wish to cancel it. The renderer's progress
 * signal drives the bar, the text and the tool tip; the times in the tool tip come from a
 * stopwatch that the owner starts and that must outlive the panel. Cancel only asks the renderer
 * to stop, and the panel itself closes nothing.
 */
#include "panel_progress.h"

#include "render_clock.h"

#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/Render.h>
#include <vortaui/Widgets.h>

#include <QHBoxLayout>
#include <QProgressBar>

PanelProgress::PanelProgress(IRender* renderer, const Stopwatch* startTimer)
    : QFrame(nullptr), renderer_(renderer), startTimer_(startTimer)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 25, 0, 25);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    statusLabel_ = new Label(QString(), this);
    progressBar_ = new QProgressBar(this);
    progressBar_->setRange(0, 100);
    progressBar_->setValue(0);
    progressBar_->setTextVisible(false);
    auto* cancel = new Button(QStringLiteral("Cancel"), this);
    connect(cancel, &QPushButton::clicked, this, &PanelProgress::onCancel);
    layout->addWidget(statusLabel_);
    layout->addWidget(progressBar_);
    layout->addWidget(cancel);
    if (renderer)
        connect(renderer, &IRender::progress, this, &PanelProgress::onProgress);
}

PanelProgress::~PanelProgress()
{
    hide();
}

void PanelProgress::onProgress(int percent)
{
    progressBar_->setValue(percent);
    statusLabel_->setText(QStringLiteral("Rendering... %1%").arg(percent));
    // At zero percent there is nothing to extrapolate from, and the division below would fail.
    if (percent == 0 || !startTimer_)
        return;
    const quint64 elapsed = quint64(startTimer_->Elapsed());
    // Assumes a steady pace: 3000 ms at 25% gives 12000 ms in total, so 9000 ms remain.
    const quint64 remaining = elapsed * 100 / quint64(percent) - elapsed;
    const QString format = QStringLiteral("h:mm:ss");
    statusLabel_->setToolTip(QStringLiteral("Elapsed time: %1\nRemaining time: %2")
                                 .arg(millisecondsToQTime(qint64(elapsed)).toString(format),
                                      millisecondsToQTime(qint64(remaining)).toString(format)));
}

void PanelProgress::onCancel()
{
    // The guarded pointer turns null once the renderer is deleted, so a late click does nothing.
    if (!renderer_)
        return;
    try {
        renderer_->Stop();
    } catch (const Exception& e) {
        // The dialog closes on the renderer's done(1); a renderer that cannot stop keeps going.
        qWarning("Stopping the rendering failed: %s", qPrintable(e.GetMessage()));
    }
}
