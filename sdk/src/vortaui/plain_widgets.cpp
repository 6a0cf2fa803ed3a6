// The kit's thin subclasses: they exist so that style sheets can select on their class names.
#include <vortaui/Widgets.h>

Label::Label(QWidget* parent) : QLabel(parent) {}

Label::Label(const QString& text, QWidget* parent) : QLabel(text, parent) {}

Label::~Label() = default;

Button::Button(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

Button::Button(const QIcon& icon, const QString& text, QWidget* parent) : QPushButton(icon, text, parent) {}

Button::~Button() = default;

CheckBox::CheckBox(const QString& text, int order, QWidget* parent) : QCheckBox(text, parent), m_order(order)
{
    // The box follows the text for order 2; every other order keeps Qt's box-first layout.
    if (order == 2)
        setLayoutDirection(Qt::RightToLeft);
}

CheckBox::~CheckBox() = default;

SeparatorLine::SeparatorLine(QWidget* parent, const QString& objectName) : QFrame(parent)
{
    if (!objectName.isEmpty())
        setObjectName(objectName);
    setFrameShape(QFrame::HLine);
    setFrameShadow(QFrame::Sunken);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

SeparatorLine::~SeparatorLine() = default;
