/*
 * Shows progress in a bar inside a status bar, hidden until a nonzero state is set.
 */
#include <hostui/status_progress.h>

#include <QProgressBar>
#include <QStatusBar>

StatusProgress::StatusProgress(QStatusBar* statusBar) : statusBar_(statusBar)
{
    bar_ = new QProgressBar;
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setMaximumWidth(200);
    bar_->setTextVisible(true);
    if (statusBar_) {
        statusBar_->addPermanentWidget(bar_);
    }
    bar_->hide();
}

StatusProgress::~StatusProgress()
{
    if (bar_) {
        if (statusBar_) {
            // removeWidget() only hides the bar and takes it out of the layout, so it still has to
            // be deleted.
            statusBar_->removeWidget(bar_);
        }
        delete bar_.data();
    }
}

void StatusProgress::SetValue(int value)
{
    if (bar_) {
        // QProgressBar ignores values outside its range, so they are clamped: 250 in 0..100 shows
        // as 100.
        bar_->setValue(qBound(bar_->minimum(), value, bar_->maximum()));
    }
}

void StatusProgress::SetMaximum(int maximum)
{
    if (bar_) {
        // A maximum of 0 equals the minimum, which Qt draws as a busy indicator; negative values
        // end up there too.
        bar_->setMaximum(qMax(0, maximum));
    }
}

void StatusProgress::SetState(int state)
{
    if (bar_) {
        bar_->setVisible(state != 0);
    }
}

QProgressBar* StatusProgress::Bar() const
{
    return bar_;
}
