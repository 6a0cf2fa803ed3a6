// The preferences dialog: one tab per registered settings page, in the pages' own order.
#pragma once

#include <QDialog>
#include <QStringList>

class IApplicationContext;
class QTabWidget;

// Each page is created by its id and loaded with the application settings once. A page that
// cannot be made, is no settings page or fails to load is left out and logged.
class PreferencesDialog : public QDialog
{
    Q_OBJECT
public:
    PreferencesDialog(IApplicationContext* application, QWidget* parent = nullptr);

    QTabWidget* Tabs() const { return tabs_; }
    // The ids of the pages shown, in tab order.
    QStringList PageIds() const { return pageIds_; }

private:
    QTabWidget* tabs_;
    QStringList pageIds_;
};
