/*
 * Shows a set of pages one after another inside a dialog, with step labels above and buttons
 * below. AddPanel registers the pages in order, and each show of the dialog starts again at the
 * first. A page turn sets current_, then marks the label, swaps the page in the main layout and
 * updates the buttons. That order matters, because a page may signal a new button text while it is
 * being entered, and the slot looks the page up through current_.
 */
#include "rendering_wizard.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

TopLabel::TopLabel(const QString& text, QWidget* parent) : Label(text, parent)
{
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setWordWrap(false);
}

RenderingWizard::RenderingWizard(QWidget* parent) : QDialog(parent), defaultNextText_(QStringLiteral("Next"))
{
    main_ = new QWidget(this);
    main_->setObjectName(QStringLiteral("main"));
    mainLayout_ = new QVBoxLayout(main_);
    mainLayout_->setContentsMargins(0, 0, 0, 0);
    mainLayout_->setSpacing(0);
    mainLayout_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    next_ = new Button(defaultNextText_, this);
    next_->setObjectName(QStringLiteral("next"));
    back_ = new Button(QStringLiteral("Back"), this);
    cancel_ = new Button(QStringLiteral("Cancel"), this);
    setTabOrder(back_, next_);
    setTabOrder(next_, cancel_);
    // Without auto-default a focused Back or Cancel does not take over the Enter key, which stays
    // with Next.
    for (Button* button : {next_, back_, cancel_}) {
        button->setAttribute(Qt::WA_MacShowFocusRect, false);
        button->setAutoDefault(false);
    }
    next_->setDefault(true);
    next_->setEnabled(true);
    connect(next_, &QPushButton::clicked, this, &RenderingWizard::onNext);
    connect(back_, &QPushButton::clicked, this, &RenderingWizard::onBack);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Both stay hidden until showEvent reaches UpdateButtons, so a wizard without pages offers
    // Cancel alone.
    next_->hide();
    back_->hide();

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    buttons->addWidget(cancel_);
    buttons->addStretch();
    buttons->addWidget(back_);
    buttons->addSpacing(10);
    buttons->addWidget(next_);
    bottom_ = new QFrame(this);
    bottom_->setObjectName(QStringLiteral("bottom"));
    auto* bottomLayout = new QHBoxLayout(bottom_);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    bottomLayout->setSpacing(0);
    bottomLayout->addLayout(buttons);

    topFrame_ = new QFrame(this);
    topFrame_->setObjectName(QStringLiteral("topFrame"));
    topFrame_->hide();
    topLayout_ = new QHBoxLayout(topFrame_);
    topLayout_->setContentsMargins(0, 0, 0, 0);
    topLayout_->setSpacing(0);
    topLayout_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // This stretch stays the last item of the row: it pushes the labels to the left, and AddPanel
    // counts on it.
    topLayout_->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(topFrame_);
    layout->addWidget(main_);
    layout->addWidget(bottom_);

    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
}

void RenderingWizard::AddPanel(IRenderingWizardPanel* panel)
{
    if (!panel)
        return;
    // Taking the page as a child ties its lifetime to the dialog. It is hidden until ShowPanel
    // places it.
    panel->setParent(this);
    panel->hide();
    panels_.append(panel);
    connect(panel, &IRenderingWizardPanel::buttonTextChanged, this, &RenderingWizard::onBtnTextChanged);
    connect(panel, &IRenderingWizardPanel::buttonNextEnabled, this, &RenderingWizard::onBtnNextEnabled);
    // The count before the insertion (labels plus the trailing stretch) is the page's number.
    const int items = topLayout_->count();
    // The title is read only here, so a page must set its window title before it is added. For the
    // first page the row holds just the stretch: the count is 1, the label reads "1." and goes in
    // at position 0.
    auto* label = new TopLabel(QStringLiteral("%1. %2").arg(items).arg(panel->windowTitle()), topFrame_);
    topLayout_->insertWidget(items - 1, label);
}

IRenderingWizardPanel* RenderingWizard::GetPanel(int index) const
{
    return index >= 0 && index < panels_.size() ? panels_.at(index) : nullptr;
}

void RenderingWizard::onBtnNextEnabled(bool enabled)
{
    // Turning pages does not reset this state; it lasts until the next signal.
    next_->setEnabled(enabled);
}

void RenderingWizard::onBtnTextChanged()
{
    // Looks at the current page, not the sender, so a signal from a page in the background cannot
    // put its text on the button.
    IRenderingWizardPanel* page = GetPanel(current_);
    const QString text = page ? page->GetButtonText() : QString();
    next_->setText(text.isEmpty() ? defaultNextText_ : text);
}

IRenderingWizardPanel* RenderingWizard::CurrentPage() const
{
    // Finds the page actually in the layout. Before the first show there is none, while current_
    // is already 0.
    for (int i = 0; i < mainLayout_->count(); ++i) {
        if (auto* page = qobject_cast<IRenderingWizardPanel*>(mainLayout_->itemAt(i)->widget()))
            return page;
    }
    return nullptr;
}

void RenderingWizard::onNext()
{
    IRenderingWizardPanel* page = CurrentPage();
    if (page && !page->Validate())
        return;
    const int index = current_ + 1;
    // With two pages and current_ at 1, the index is 2 and the wizard is done. current_ is left on
    // the last page.
    if (index >= panels_.size()) {
        accept();
        emit ok(this);
        return;
    }
    current_ = index;
    SelectStep(index);
    ShowPanel(index);
    UpdateButtons(index);
}

void RenderingWizard::onBack()
{
    IRenderingWizardPanel* page = CurrentPage();
    // Going back is validated as well, so a page with bad input cannot be left in either
    // direction.
    if (page && !page->Validate())
        return;
    const int index = current_ - 1;
    if (index < 0)
        return;
    current_ = index;
    SelectStep(index);
    ShowPanel(index);
    UpdateButtons(index);
}

void RenderingWizard::showEvent(QShowEvent* event)
{
    // A single page needs no step labels.
    topFrame_->setVisible(panels_.size() > 1);
    if (!panels_.isEmpty()) {
        current_ = 0;
        SelectStep(0);
        ShowPanel(0);
        UpdateButtons(0);
    }
    QDialog::showEvent(event);
}

void RenderingWizard::ShowPanel(int index)
{
    // The old page leaves the layout before the new one enters, since CurrentPage returns the
    // first page it finds there. When the dialog is shown again the old page may be the same one,
    // which is then left and entered anew.
    if (IRenderingWizardPanel* old = CurrentPage()) {
        old->hide();
        mainLayout_->removeWidget(old);
        old->OnLeave();
    }
    IRenderingWizardPanel* page = GetPanel(index);
    if (!page)
        return;
    page->OnEnter();
    mainLayout_->addWidget(page);
    page->show();
    // Children come in order of creation, so focus goes to the widget the page created first among
    // those that accept it. Layouts are children too and drop out in the cast.
    for (QObject* child : page->children()) {
        QWidget* widget = qobject_cast<QWidget*>(child);
        if (widget && widget->focusPolicy() != Qt::NoFocus) {
            widget->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
}

void RenderingWizard::UpdateButtons(int index)
{
    IRenderingWizardPanel* page = GetPanel(index);
    const QString text = page ? page->GetButtonText() : QString();
    next_->setText(text.isEmpty() ? defaultNextText_ : text);
    next_->show();
    if (panels_.size() < 2) {
        back_->hide();
    } else {
        back_->show();
        back_->setEnabled(index > 0);
    }
}

void RenderingWizard::SelectStep(int index)
{
    for (int i = 0; i < topLayout_->count(); ++i) {
        // The trailing stretch has no widget and is skipped. Labels sit before it, so a label's
        // position equals its page's index.
        auto* label = qobject_cast<TopLabel*>(topLayout_->itemAt(i)->widget());
        if (!label)
            continue;
        label->selected_ = i == index;
        // Style sheet rules that depend on a property are not re-evaluated when it changes;
        // unpolish and polish force that.
        label->style()->unpolish(label);
        label->style()->polish(label);
    }
}
