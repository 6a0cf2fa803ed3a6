/*
 * Builds a one-row page with a labelled combo box and ties it to a stored setting. The constructor
 * makes the widgets without touching settings; Load then keeps the settings pointer, selects the
 * stored choice and starts listening. From there a change of text goes straight to SetValue.
 */
#include "props_page.h"

#include <vorta/Settings.h>

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QListView>

PropsPage::PropsPage() : QWidget(nullptr)
{
    setWindowTitle(QStringLiteral("Advanced GL"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    combo_ = new QComboBox(this);
    combo_->setAttribute(Qt::WA_MacShowFocusRect, false);
    combo_->setAttribute(Qt::WA_LayoutUsesWidgetRect, true);
    // The visible texts are also the stored values, so rewording an entry would orphan settings
    // saved under the old text.
    combo_->addItem(QStringLiteral("Simple"));
    combo_->addItem(QStringLiteral("Screen Space"));
    combo_->setView(new QListView(combo_));
    combo_->installEventFilter(this);
    layout->addWidget(new QLabel(QStringLiteral("Skylight"), this), 0, 0);
    layout->addWidget(combo_, 0, 1);
    layout->setColumnStretch(1, 1);
}

void PropsPage::Load(ISettings* settings)
{
    settings_ = settings;
    const QString value = settings_
                              ? settings_->Value(QStringLiteral("AdvancedGL/Skylight"), QVariant()).toString()
                              : QString();
    // Exact, case-sensitive match on the text: a stored "screen space" gives -1 and falls back to
    // entry 0, as does an unset value.
    const int index = combo_->findData(value, Qt::DisplayRole, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    combo_->setCurrentIndex(index >= 0 ? index : 0);
    // Connected after the selection, so loading never writes the setting.
    connect(combo_, &QComboBox::currentTextChanged, this, &PropsPage::onSkylightChanged);
}

bool PropsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == combo_ && event->type() == QEvent::Wheel) {
        // The wheel scrolls whatever holds the page instead of changing the choice.
        event->ignore();
        return true;
    }
    return false;
}

void PropsPage::onSkylightChanged(const QString& text)
{
    if (settings_) {
        settings_->SetValue(QStringLiteral("AdvancedGL/Skylight"), QVariant(text));
    }
}
