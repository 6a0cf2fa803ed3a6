/*
 * Builds and finds nested menus from slash-separated paths such as "File/Export". The first name
 * of a path is matched against the menu bar and each later one against the submenu reached so far.
 * Adding an action creates the levels that are absent, while a lookup creates nothing. Menus and
 * actions are placed through the OrderedActions of their bar or menu, which sorts them by number.
 */
#include <hostui/menu_model.h>
#include <hostui/ordered_actions.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

MenuModel::MenuModel(QMenuBar* bar, QObject* parent) : QObject(parent), bar_(bar) {}

// Blank components vanish, so " File // Export/" gives "File" and "Export", and "/" gives an empty
// list, which the callers treat as failure.
QStringList MenuModel::SplitPath(const QString& path)
{
    QStringList result;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty()) {
            result.append(trimmed);
        }
    }
    return result;
}

// Drops mnemonic markers: "&Open" becomes "Open" and "Q&&A" becomes "Q&A". A lone "&" at the end
// disappears.
QString MenuModel::PlainText(const QString& text)
{
    QString plain;
    plain.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            // "&&" stands for one literal "&".
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
                plain.append(QLatin1Char('&'));
                ++i;
            }
            continue;
        }
        plain.append(text[i]);
    }
    return plain.trimmed();
}

// Both sides are reduced first, so a path may say "file" for a menu titled "&File".
static bool SameName(const QString& text, const QString& component)
{
    return MenuModel::PlainText(text).compare(MenuModel::PlainText(component), Qt::CaseInsensitive) == 0;
}

QMenu* MenuModel::AddTopMenu(const QString& title, int order)
{
    if (!bar_) {
        return nullptr;
    }
    auto* menu = new QMenu(title, bar_);
    OrderedActions::Of(bar_)->Insert(menu->menuAction(), order);
    return menu;
}

QMenu* MenuModel::TopMenu(const QString& component, bool create, int priority) const
{
    // A menu created here gets the fixed kCreatedTopOrder, whatever priority the action that
    // caused it has.
    Q_UNUSED(priority);
    if (!bar_) {
        return nullptr;
    }
    for (QAction* action : bar_->actions()) {
        if (action->menu() && SameName(action->text(), component)) {
            return action->menu();
        }
    }
    if (!create) {
        return nullptr;
    }
    auto* menu = new QMenu(component, bar_);
    OrderedActions::Of(bar_)->Insert(menu->menuAction(), kCreatedTopOrder);
    return menu;
}

QMenu* MenuModel::SubMenu(QMenu* parent, const QString& component, bool create, int priority) const
{
    for (QAction* action : parent->actions()) {
        if (action->isSeparator() || !SameName(action->text(), component)) {
            continue;
        }
        if (action->menu()) {
            return action->menu();
        }
        // A plain action of that name ends a pure lookup: only a creating call may turn it into a
        // submenu.
        if (!create) {
            return nullptr;
        }
        // A plain action of that name becomes the submenu, keeping its place.
        auto* menu = new QMenu(action->text(), parent);
        action->setMenu(menu);
        return menu;
    }
    if (!create) {
        return nullptr;
    }
    auto* menu = new QMenu(component, parent);
    // The first action that needs the submenu fixes its place with its own priority; later ones
    // find it by name and leave it there.
    OrderedActions::Of(parent)->Insert(menu->menuAction(), priority);
    return menu;
}

bool MenuModel::AddAction(const QString& path, QAction* action, int priority)
{
    const QStringList components = SplitPath(path);
    if (!action || components.isEmpty() || !bar_) {
        return false;
    }
    QMenu* menu = TopMenu(components.first(), true, priority);
    for (int i = 1; i < components.size() && menu; ++i) {
        menu = SubMenu(menu, components[i], true, priority);
    }
    if (!menu) {
        return false;
    }
    OrderedActions::Of(menu)->Insert(action, priority);
    return true;
}

QMenu* MenuModel::FindMenu(const QString& path) const
{
    const QStringList components = SplitPath(path);
    if (components.isEmpty()) {
        return nullptr;
    }
    QMenu* menu = TopMenu(components.first(), false, 0);
    for (int i = 1; i < components.size() && menu; ++i) {
        menu = SubMenu(menu, components[i], false, 0);
    }
    return menu;
}
