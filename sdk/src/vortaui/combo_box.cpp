/*
 * Pairs a caption with a drop-down list and lets callers work with the selected text instead of an
 * index. Both child widgets are parented to this widget and share one box layout. Refilling the
 * list and choosing a value both search the list for the text and, when the box is editable, fall
 * back to free text.
 */
#include <vortaui/Widgets.h>

#include <QBoxLayout>
#include <QComboBox>

ComboBox::ComboBox(const QString& label, bool labelAbove, QWidget* parent)
    : QWidget(parent), m_label(new Label(label, this)), m_combo(new QComboBox(this))
{
    m_combo->setObjectName(QStringLiteral("combo"));
    auto* layout = new QBoxLayout(labelAbove ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    layout->addWidget(m_combo, 1);
    m_label->setBuddy(m_combo);
    if (label.isEmpty())
        m_label->hide();
}

ComboBox::~ComboBox() = default;

void ComboBox::setValues(const QStringList& values)
{
    const QString current = m_combo->currentText();
    // Signals stay off until the old text has been looked up in the new list. With b selected in
    // a, b, a refill with b, c moves the selection from index 1 to 0 and emits nothing, because
    // the check afterwards compares text.
    const bool blocked = m_combo->blockSignals(true);
    m_combo->clear();
    m_combo->addItems(values);
    const int index = values.indexOf(current);
    if (index >= 0)
        m_combo->setCurrentIndex(index);
    else if (m_combo->isEditable())
        m_combo->setEditText(current);
    m_combo->blockSignals(blocked);
    // Listeners hear of the new current value once, not of every intermediate state.
    if (m_combo->currentText() != current) {
        emit m_combo->currentIndexChanged(m_combo->currentIndex());
        emit m_combo->currentIndexChanged(m_combo->currentText());
        emit m_combo->currentTextChanged(m_combo->currentText());
    }
}

QString ComboBox::currentValue() const
{
    return m_combo->currentText();
}

void ComboBox::setCurrentValue(const QString& value)
{
    // A value missing from a non-editable list leaves the selection as it was.
    const int index = m_combo->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        m_combo->setCurrentIndex(index);
    else if (m_combo->isEditable())
        m_combo->setEditText(value);
}

void ComboBox::setEditable(bool editable)
{
    m_combo->setEditable(editable);
}

QComboBox* ComboBox::comboBox() const
{
    return m_combo;
}

Label* ComboBox::label() const
{
    return m_label;
}
