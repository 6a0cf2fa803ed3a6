/*
 * Fills two panels that differ only in the word in their label, title and object name.
 * BuildPlaceholder creates the widgets and hands back the two buttons; each constructor then
 * connects them to its slots, which ask the wizard to go back or to close. The wizard is borrowed
 * and must exist whenever a button is clicked.
 */
#include "placeholder_panels.h"

#include "i_wizard.h"

#include <vortaui/Widgets.h>

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Lays out a placeholder panel named after its number ("One", "Two"); returns its buttons.
void BuildPlaceholder(QWidget* panel, const QString& number, Button** back, Button** ok)
{
    auto* layout = new QVBoxLayout(panel);
    // The stretches above and below keep the label in the middle and push the buttons to the
    // bottom edge.
    layout->addStretch();
    auto* label = new Label(QStringLiteral("Panel %1").arg(number), panel);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    layout->addStretch();
    // Created without a parent; addLayout below gives it to the panel's layout.
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    *back = new Button(QStringLiteral("Back"), panel);
    (*back)->setObjectName(QStringLiteral("back"));
    buttons->addWidget(*back);
    buttons->addStretch();
    *ok = new Button(QStringLiteral("OK"), panel);
    (*ok)->setObjectName(QStringLiteral("ok"));
    buttons->addWidget(*ok);
    layout->addLayout(buttons);
    panel->setObjectName(QStringLiteral("panel") + number);
    panel->setMinimumSize(300, 200);
    panel->setWindowTitle(QStringLiteral("Welcome to Cartana : Panel %1").arg(number));
}

} // namespace

PanelOne::PanelOne(IWizard* wizard, QWidget* parent) : QWidget(parent), wizard(wizard)
{
    Button* back = nullptr;
    Button* ok = nullptr;
    // Sets both pointers, so it must come before the connects; the panel owns the buttons as their
    // parent.
    BuildPlaceholder(this, QStringLiteral("One"), &back, &ok);
    connect(back, &QPushButton::clicked, this, &PanelOne::onBack);
    connect(ok, &QPushButton::clicked, this, &PanelOne::onOk);
}

PanelOne::~PanelOne() = default;

void PanelOne::onBack()
{
    wizard->Back();
}

void PanelOne::onOk()
{
    wizard->Close();
}

PanelTwo::PanelTwo(IWizard* wizard, QWidget* parent) : QWidget(parent), wizard(wizard)
{
    Button* back = nullptr;
    Button* ok = nullptr;
    BuildPlaceholder(this, QStringLiteral("Two"), &back, &ok);
    connect(back, &QPushButton::clicked, this, &PanelTwo::onBack);
    connect(ok, &QPushButton::clicked, this, &PanelTwo::onOk);
}

PanelTwo::~PanelTwo() = default;

void PanelTwo::onBack()
{
    wizard->Back();
}

void PanelTwo::onOk()
{
    wizard->Close();
}
