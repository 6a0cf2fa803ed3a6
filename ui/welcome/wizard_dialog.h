// The welcome dialog: one panel at a time, the panels it replaced kept hidden for Back.
#pragma once

#include "i_wizard.h"

#include <QDialog>
#include <QVector>

class ISettings;
class QVBoxLayout;

class WizardDlg : public QDialog, public IWizard
{
    Q_OBJECT

public:
    WizardDlg(ISettings* settings, QWidget* parent = nullptr);
    ~WizardDlg() override;

    void Back() override;
    void ShowPanel(QWidget* panel) override;
    void Close() override;

    void AddPanel(QWidget* panel);

    // The panel shown, or null.
    QWidget* CurrentPanel() const;
    // The settings given to the start panel.
    ISettings* Settings() const { return settings; }
    // Panels waiting for Back, the one hidden last at the end.
    const QVector<QWidget*>& History() const { return history; }

private:
    QVBoxLayout* panelLayout;
    ISettings* settings;
    QVector<QWidget*> history;
};
