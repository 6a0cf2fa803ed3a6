// A progress bar in the window's status bar, handed to plug-ins as IProgressIndicator.
#pragma once

#include <vorta/UserInterface.h>

#include <QPointer>

class QProgressBar;
class QStatusBar;

// The bar shows while the state is not 0 and goes with the indicator; it copes with the
// window going first.
class StatusProgress : public IProgressIndicator
{
public:
    explicit StatusProgress(QStatusBar* statusBar);
    ~StatusProgress() override;

    void SetValue(int value) override;
    void SetMaximum(int maximum) override;
    void SetState(int state) override;

    QProgressBar* Bar() const;

private:
    QPointer<QStatusBar> statusBar_;
    QPointer<QProgressBar> bar_;
};
