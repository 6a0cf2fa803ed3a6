#include "scene_tree_delegate.h"

QWidget* SceneTreeDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (editor) {
        editor->setAttribute(Qt::WA_LayoutUsesWidgetRect);
        editor->setAttribute(Qt::WA_MacShowFocusRect, false);
        // The host's style sheet addresses the editor by this name.
        editor->setObjectName("editor");
    }
    return editor;
}
