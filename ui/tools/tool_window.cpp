/*
 * Lays out the shared tool dialog and settles what becomes of its live edits. A derived dialog
 * passes its object to Build, whose changed signal then refreshes the list. OK runs onAccept,
 * which sets the accepted flag, while Cancel goes straight to reject and leaves it false; the
 * object is deleted with the dialog afterwards.
 */
#include "tool_window.h"

#include "tool_implementation.h"

#include <vortaui/PropertiesList.h>
#include <vortaui/Widgets.h>

#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace stagehand {

ToolWindow::ToolWindow(IApplicationContext* application, IDocumentContext* document, QWidget* parent)
    : QDialog(parent), scene_(document->Scene()), helper_(application, document)
{
}

// Without a call to Build both pointers are null and the deletes do nothing.
ToolWindow::~ToolWindow()
{
    // The list reads the object: it goes first, then the object closes the tool's edits.
    delete list_;
    list_ = nullptr;
    delete implementation_;
}

void ToolWindow::Build(ToolImplementation* implementation, const QSize& size, const QString& title)
{
    implementation_ = implementation;
    list_ = new PropertyListWidget(implementation_, &helper_, this);

    QDialogButtonBox* buttons = new QDialogButtonBox(Qt::Horizontal, this);
    buttons->setContentsMargins(20, 25, 5, 5);
    if (buttons->layout())
        buttons->layout()->setSpacing(10);
    buttons->setCenterButtons(false);
    Button* ok = new Button(QStringLiteral("OK"), buttons);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setAutoDefault(true);
    buttons->addButton(ok, QDialogButtonBox::AcceptRole);
    Button* cancel = new Button(QStringLiteral("Cancel"), buttons);
    cancel->setObjectName(QStringLiteral("cancel"));
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);

    connect(ok, &QPushButton::clicked, this, &ToolWindow::onAccept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(implementation_, &ToolImplementation::changed, list_, &PropertyListWidget::updateAll);

    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(list_);
    layout->addWidget(buttons);

    setFixedSize(size);
    setWindowTitle(title);
    // Changing the flags hides a window that is already visible, so this belongs here, before the
    // dialog is shown.
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
}

void ToolWindow::onAccept()
{
    // Set before accept() ends the dialog, so the flag is in place when the object is destroyed.
    implementation_->SetAccepted(true);
    accept();
}

} // namespace stagehand
