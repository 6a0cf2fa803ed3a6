// The panel under the picture while a rendering runs: status text with elapsed and remaining
// time as its tool tip, a progress bar and Cancel.
#pragma once

#include <QFrame>
#include <QPointer>

class IRender;
class Label;
class QProgressBar;
class Stopwatch;

class PanelProgress : public QFrame
{
    Q_OBJECT
public:
    // Neither is owned; startTimer measures the whole rendering.
    PanelProgress(IRender* renderer, const Stopwatch* startTimer);
    ~PanelProgress() override;

    Label* StatusLabel() const { return statusLabel_; }
    QProgressBar* ProgressBar() const { return progressBar_; }

private slots:
    void onProgress(int percent);
    void onCancel();

private:
    QPointer<IRender> renderer_;
    const Stopwatch* startTimer_;
    QProgressBar* progressBar_;
    Label* statusLabel_;
};
