// The "Job Manager" preferences page: the queued-jobs folder, typed or dropped.
#pragma once

#include <vorta/UserInterface.h>

#include <QWidget>

class ISettings;
class QLineEdit;

namespace jobfolio {

// QWidget stands first because moc expects the QObject base at the head of the list.
class PropsPage : public QWidget, public IPropertiesPane
{
    Q_OBJECT
    Q_INTERFACES(IPropertiesPane)
public:
    static const char* staticClassName() { return "properties.page.JobManager"; }

    PropsPage();
    ~PropsPage() override;

    int GetOrder() const override { return 550; }
    void Load(ISettings* settings) override;

    QLineEdit* PathEdit() const { return edit; }

private slots:
    void onTextChanged();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Not owned. Null until Load supplies it, and while it is null edits are not stored.
    ISettings* settings = nullptr;
    // Owned by the page as a child widget, so the pointer stays valid for the page's life.
    QLineEdit* edit = nullptr;
};

} // namespace jobfolio
