// One side of the document window: a dock holding the panes of that side as tabs.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

class QDockWidget;
class QMainWindow;
class QTabWidget;
class QWidget;

// Panes are tabs in ascending order, equal orders in call order. A pane is reparented into the
// dock (inside a scroll area when asked); its creator may still delete it, and its tab then goes.
// The tab shows the pane's window title and carries the pane's "buttonId" as its tab data, as
// the object name of its scroll area (or of a pane that has none) and, when the host has one, as
// its icon ":/toolbar/<buttonId>.png".
class PanelArea : public QObject
{
    Q_OBJECT
public:
    PanelArea(QMainWindow* window, int dockArea, const QString& title, const QString& objectName);
    ~PanelArea() override;

    void Add(QWidget* pane, int order, bool scrollable);
    // Takes the pane out again (it is handed back without a parent); false when not here.
    bool Remove(QWidget* pane);
    bool Contains(const QWidget* pane) const;
    bool Activate(QWidget* pane);
    QWidget* ActivePane() const;
    // The live panes in tab order.
    QList<QWidget*> Panes() const;

    QDockWidget* Dock() const;
    QTabWidget* Tabs() const;

    static QString TabText(const QWidget* pane);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry
    {
        QPointer<QWidget> pane;
        const QObject* key; // the pane's address, to recognise it while it is destroyed
        QWidget* page;      // the pane itself, or the scroll area around it
        int order;
    };

    int IndexOfPane(const QObject* pane) const;
    void PaneDestroyed(QObject* pane);
    void UpdateVisibility();

    QPointer<QDockWidget> dock_;
    QPointer<QTabWidget> tabs_;
    std::vector<Entry> entries_;
};
