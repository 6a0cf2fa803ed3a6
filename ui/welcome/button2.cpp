/*
 * Shows the button's text in a child Label laid out edge to edge, while the base button gets an
 * empty text. When hover colours are asked for, the button watches its own events and recolours
 * that label.
 */
#include "button2.h"

#include <QEvent>
#include <QVBoxLayout>

Button2::Button2(const QString& text, bool hoverColours, QWidget* parent)
    : Button(QString(), parent), label(nullptr), hoverColours(hoverColours), selected(false)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    label = new Label(text, this);
    layout->addWidget(label);
    if (hoverColours) {
        // Hover events reach a widget only when it asks for them.
        setAttribute(Qt::WA_Hover, true);
        installEventFilter(this);
    }
}

Button2::~Button2() = default;

bool Button2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this) {
        if (event->type() == QEvent::HoverEnter)
            label->setStyleSheet(QStringLiteral("Label { color: #fff; }"));
        else if (event->type() == QEvent::HoverLeave)
            label->setStyleSheet(QStringLiteral("Label { color: #000; }"));
    }
    // Nothing is consumed, so the button still handles its hover events itself.
    return false;
}
