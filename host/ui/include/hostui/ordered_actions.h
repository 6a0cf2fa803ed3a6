// Keeps the actions of one menu, menu bar or tool bar in ascending order.
#pragma once

#include <QAction>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

// Lives as a child of the widget it orders, so it goes with it. Equal orders keep the order of
// insertion; actions deleted by their owners simply drop out.
class OrderedActions : public QObject
{
    Q_OBJECT
public:
    // The ordering of widget, created on first use.
    static OrderedActions* Of(QWidget* widget);

    void Insert(QAction* action, int order);
    // The live actions in display order.
    QList<QAction*> Actions() const;
    // The order an action was inserted with, or defaultOrder when it is not here.
    int OrderOf(const QAction* action, int defaultOrder) const;
    QWidget* Widget() const;

private:
    explicit OrderedActions(QWidget* widget);
    void Purge();

    struct Entry
    {
        QPointer<QAction> action;
        int order;
        quint64 sequence;
    };
    QWidget* widget_;
    std::vector<Entry> entries_;
    quint64 nextSequence_ = 0;
};
