#include "wizard_dialog.h"

#include "start_panel.h"

#include <QLayoutItem>
#include <QVBoxLayout>

WizardDlg::WizardDlg(ISettings* settings, QWidget* parent) : QDialog(parent), settings(settings)
{
    panelLayout = new QVBoxLayout(this);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    auto* start = new StartPanel(settings, this, nullptr);
    AddPanel(start);
    // Every panel has the start panel's fixed size, so the dialog never changes size.
    setFixedSize(start->minimumSize());
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowCloseButtonHint);
}

WizardDlg::~WizardDlg()
{
    for (QWidget* panel : history)
        panel->deleteLater();
}

void WizardDlg::AddPanel(QWidget* panel)
{
    panelLayout->addWidget(panel);
    setWindowTitle(panel->windowTitle());
}

QWidget* WizardDlg::CurrentPanel() const
{
    QLayoutItem* item = panelLayout->itemAt(0);
    return item ? item->widget() : nullptr;
}

void WizardDlg::ShowPanel(QWidget* panel)
{
    if (!panel)
        return;
    if (panelLayout->count() > 0) {
        QLayoutItem* item = panelLayout->takeAt(0);
        if (QWidget* previous = item->widget()) {
            previous->hide();
            history.append(previous);
        }
        delete item;
    }
    AddPanel(panel);
    panel->setVisible(true);
}

void WizardDlg::Back()
{
    // A panel may leave before it was ever shown (a guide without steps); with nothing to go
    // back to, the current panel stays.
    if (history.isEmpty())
        return;
    ShowPanel(history.takeLast());
}

void WizardDlg::Close()
{
    close();
}
