/*
 * Lays two tool buttons over the right end of a line edit and shows one of them at a time. Text
 * changes decide which: the search mark for an empty field, the clear button otherwise. Clearing
 * empties the text, and the resulting change signal swaps the buttons back. Both share one
 * position, recomputed on every resize.
 */
#include "filter_edit.h"

#include <QIcon>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

namespace {

QToolButton* MakeButton(QWidget* parent, const char* name, const char* icon)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    // Without its own cursor the button would take over the text cursor of the line edit it lies
    // in.
    button->setCursor(Qt::ArrowCursor);
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setAutoRaise(true);
    // Keeps the keyboard focus in the field when a button is clicked, so typing can go on.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

FilterEdit::FilterEdit(QWidget* parent) : QLineEdit(parent)
{
    clear_ = MakeButton(this, "clear", ":/objectcreator/clear.png");
    clear_->hide();
    connect(clear_, &QToolButton::clicked, this, &QLineEdit::clear);
    search_ = MakeButton(this, "search", ":/objectcreator/search.png");
    search_->show();
    connect(this, &QLineEdit::textChanged, this, &FilterEdit::update);

    frame_ = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const int h = clear_->sizeHint().height();
    const QSize hint = minimumSizeHint();
    // Leaves room for the button, the frame on both sides and 2 pixels more: a height of 20 and a
    // frame of 2 ask for at least 26.
    setMinimumSize(std::max(hint.width(), h + 2 * frame_ + 2), std::max(hint.height(), h + 2 * frame_ + 2));
}

FilterEdit::~FilterEdit() = default;

void FilterEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    const QSize hint = clear_->sizeHint();
    // For a field of 200 by 25, a frame of 2 and a 20 by 20 button this gives x = 177 and y = 3;
    // the + 1 rounds an odd gap up.
    const QPoint at(width() - 1 - frame_ - hint.width(), (height() + 1 - hint.height()) / 2);
    clear_->move(at);
    search_->move(at);
}

// Hides the update functions of QWidget within this class, so a plain repaint request needs the
// QWidget:: prefix.
void FilterEdit::update(const QString& text)
{
    clear_->setVisible(!text.isEmpty());
    search_->setVisible(text.isEmpty());
}
