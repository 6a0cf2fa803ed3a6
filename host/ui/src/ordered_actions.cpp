/*
 * Keeps the actions of a widget sorted by a number, whatever the order of the calls. The sorted
 * list lives in a child object of the widget, so callers that go through Of() share it.
 */
#include <hostui/ordered_actions.h>

#include <algorithm>

OrderedActions::OrderedActions(QWidget* widget) : QObject(widget), widget_(widget)
{
    setObjectName(QStringLiteral("OrderedActions"));
}

OrderedActions* OrderedActions::Of(QWidget* widget)
{
    if (!widget) {
        return nullptr;
    }
    // Direct children only: a submenu is a child of its parent menu, and a deeper search could
    // return the submenu's list instead.
    if (auto* existing = widget->findChild<OrderedActions*>(QString(), Qt::FindDirectChildrenOnly)) {
        return existing;
    }
    return new OrderedActions(widget);
}

void OrderedActions::Purge()
{
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.action.isNull(); }),
        entries_.end());
}

void OrderedActions::Insert(QAction* action, int order)
{
    if (!action) {
        return;
    }
    // Destroyed actions go first, because a null neighbour found below would put the new action at
    // the end.
    Purge();
    // Inserting a known action again moves it to its new order instead of listing it twice.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [action](const Entry& e) { return e.action == action; }),
                   entries_.end());
    // Before the first entry of a greater order: equal orders stay in call order.
    auto next = std::upper_bound(entries_.begin(), entries_.end(), order,
                                 [](int o, const Entry& e) { return o < e.order; });
    // With no greater order this is null, and insertAction then appends. For orders 10, 20, 20, a
    // new 15 goes before the first 20.
    QAction* before = next == entries_.end() ? nullptr : next->action.data();
    entries_.insert(next, Entry{action, order, nextSequence_++});
    widget_->insertAction(before, action);
}

QList<QAction*> OrderedActions::Actions() const
{
    QList<QAction*> result;
    for (const Entry& e : entries_) {
        if (e.action) {
            result.append(e.action.data());
        }
    }
    return result;
}

int OrderedActions::OrderOf(const QAction* action, int defaultOrder) const
{
    for (const Entry& e : entries_) {
        if (e.action == action) {
            return e.order;
        }
    }
    return defaultOrder;
}

QWidget* OrderedActions::Widget() const
{
    return widget_;
}
