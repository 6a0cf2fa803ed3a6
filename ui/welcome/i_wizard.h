// How a panel of the welcome dialog drives the dialog that shows it.
#pragma once

class QWidget;

class IWizard
{
public:
    // Shows the panel that was hidden last.
    virtual void Back() = 0;
    // Shows a new panel in place of the current one; the dialog owns it from then on.
    virtual void ShowPanel(QWidget* panel) = 0;
    // Closes the welcome dialog.
    virtual void Close() = 0;

protected:
    ~IWizard() = default;
};
