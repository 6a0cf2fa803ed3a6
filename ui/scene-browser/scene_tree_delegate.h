// The tree's inline rename editor.
#pragma once

#include <QStyledItemDelegate>

class SceneTreeDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The base class chooses the editor; only its look and object name are changed, and null is
    // passed on.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
};
