// The window's menus as plug-ins address them: by paths such as "Scene/Create".
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;
class QMenuBar;

// Path rules: components are separated by "/", a leading "/" and empty components are ignored;
// components are matched against menu titles and action texts without their "&" markers and
// without regard to case; a missing menu is created; a component that names a plain action
// turns that action into a submenu in place. Entries of a menu are in ascending priority, equal
// priorities in call order.
class MenuModel : public QObject
{
    Q_OBJECT
public:
    // Menu bar places of the host's menus; menus that plug-ins create at the top sit between
    // View and Tools, in creation order.
    static const int kFileOrder = 0;
    static const int kEditOrder = 100;
    static const int kViewOrder = 200;
    static const int kCreatedTopOrder = 500;
    static const int kToolsOrder = 800;
    static const int kHelpOrder = 900;

    MenuModel(QMenuBar* bar, QObject* parent = nullptr);

    // A host menu on the bar, at a fixed place.
    QMenu* AddTopMenu(const QString& title, int order);
    // Adds the action to the menu at path, creating what is missing. False (nothing added)
    // for a null action or a path without components.
    bool AddAction(const QString& path, QAction* action, int priority);
    // The menu at path, or null; creates nothing.
    QMenu* FindMenu(const QString& path) const;

    static QStringList SplitPath(const QString& path);
    // The text used to match a component: "&" markers removed, trimmed.
    static QString PlainText(const QString& text);

private:
    QMenu* TopMenu(const QString& component, bool create, int priority) const;
    QMenu* SubMenu(QMenu* parent, const QString& component, bool create, int priority) const;

    QPointer<QMenuBar> bar_;
};
