// The rendering wizard with pages that count what the wizard tells them: step labels, Back and
// Next, Validate holding a page, enter and leave calls, and exactly one ok.
#include "rendering_wizard.h"

#include <vortaui/Widgets.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// A page whose answers the tests steer through its public fields. Each counter rises by one per
// call, so an extra or missing call by the wizard shows up as a wrong number.
class CountingPage : public IRenderingWizardPanel
{
public:
    // The window title is what the wizard numbers for its step label: "Snapshots Selection" on the
    // second page becomes "2. Snapshots Selection".
    explicit CountingPage(const QString& title, const QString& buttonText = QString()) : text(buttonText)
    {
        setWindowTitle(title);
    }
    void OnEnter() override { ++entered; }
    bool Validate() override
    {
        ++validated;
        return valid;
    }
    void OnLeave() override { ++left; }
    QString GetButtonText() override { return text; }

    // The text is stored before the signal goes out, because a directly connected receiver that
    // asks GetButtonText during the emit would otherwise still read the old value.
    void SetText(const QString& value)
    {
        text = value;
        emit buttonTextChanged();
    }
    void EnableNext(bool enabled) { emit buttonNextEnabled(enabled); }

    QString text;
    bool valid = true;
    int entered = 0;
    int left = 0;
    int validated = 0;
};

// A wizard filled with counting pages, plus lookups that reach its widgets by object name, text or
// layout position. AddPanel makes the wizard the parent of the pages, so the list holds plain
// pointers that are good only while the wizard lives.
struct Wizard
{
    explicit Wizard(int pages)
    {
        const char* titles[] = {"Rotation Parameters", "Snapshots Selection", "Rendering Options"};
        for (int i = 0; i < pages; ++i) {
            // The titles repeat after three pages: index 3 would take titles[0] again. With up to
            // three pages every title is distinct.
            auto* page = new CountingPage(QString::fromLatin1(titles[i % 3]));
            // The constructor's parameter has the same name as the list and hides it, hence the
            // this->.
            this->pages.append(page);
            wizard.AddPanel(page);
        }
    }

    // Gives the first button with exactly this text, or nullptr if there is none. The tests use
    // the result without a check, so a changed caption has to be changed here too.
    QPushButton* ButtonWithText(const QString& text) const
    {
        for (QPushButton* button : wizard.findChildren<QPushButton*>()) {
            if (button->text() == text)
                return button;
        }
        return nullptr;
    }
    // Found by object name and not by text, since the page shown decides what this button reads,
    // such as "Start" or "Enqueue".
    QPushButton* Next() const { return wizard.findChild<QPushButton*>(QStringLiteral("next")); }
    QPushButton* Back() const { return ButtonWithText(QStringLiteral("Back")); }
    QWidget* TopFrame() const { return wizard.findChild<QWidget*>(QStringLiteral("topFrame")); }

    // The step labels in their order in the top row.
    QList<TopLabel*> Labels() const
    {
        QList<TopLabel*> labels;
        auto* layout = qobject_cast<QHBoxLayout*>(TopFrame()->layout());
        for (int i = 0; i < layout->count(); ++i) {
            // The trailing stretch is an item without a widget. Casting its null pointer gives
            // null again, which keeps it out of the list.
            if (auto* label = qobject_cast<TopLabel*>(layout->itemAt(i)->widget()))
                labels.append(label);
        }
        return labels;
    }

    // The page in the main area.
    CountingPage* Shown() const
    {
        // isHidden reports the page's own hidden state, so the answer does not depend on whether
        // the window around it is visible.
        for (CountingPage* page : pages) {
            if (!page->isHidden())
                return page;
        }
        return nullptr;
    }

    RenderingWizard wizard;
    QList<CountingPage*> pages;
};

TEST(RenderingWizard, OnePageHasNoStepsNoBackAndAcceptsAtOnce)
{
    Wizard w(1);
    // Set before show and without buttonTextChanged, so the "Start" on the button can only come
    // from the wizard asking the page itself.
    w.pages[0]->text = QStringLiteral("Start");
    QSignalSpy ok(&w.wizard, &RenderingWizard::ok);
    w.wizard.show();

    EXPECT_TRUE(w.TopFrame()->isHidden());
    ASSERT_EQ(w.Labels().size(), 1);
    EXPECT_EQ(w.Labels()[0]->text(), "1. Rotation Parameters");
    EXPECT_TRUE(w.Back()->isHidden());
    EXPECT_FALSE(w.Next()->isHidden());
    EXPECT_EQ(w.Next()->text(), "Start");
    EXPECT_EQ(w.pages[0]->entered, 1);

    w.Next()->click();
    ASSERT_EQ(ok.count(), 1);
    EXPECT_EQ(ok.at(0).at(0).value<RenderingWizard*>(), &w.wizard);
    EXPECT_EQ(w.wizard.result(), QDialog::Accepted);
    // Accepting on a page does not leave it.
    EXPECT_EQ(w.pages[0]->left, 0);
}

TEST(RenderingWizard, ThreePagesAreNumberedAndWalkedWithBackAndNext)
{
    Wizard w(3);
    QSignalSpy ok(&w.wizard, &RenderingWizard::ok);
    w.wizard.show();

    EXPECT_FALSE(w.TopFrame()->isHidden());
    const QList<TopLabel*> labels = w.Labels();
    ASSERT_EQ(labels.size(), 3);
    EXPECT_EQ(labels[0]->text(), "1. Rotation Parameters");
    EXPECT_EQ(labels[1]->text(), "2. Snapshots Selection");
    EXPECT_EQ(labels[2]->text(), "3. Rendering Options");
    // The step labels sit before the row's trailing stretch.
    auto* top = qobject_cast<QHBoxLayout*>(w.TopFrame()->layout());
    // Three labels and one stretch make four items, which puts the stretch at index 3.
    EXPECT_EQ(top->count(), 4);
    EXPECT_TRUE(top->itemAt(3)->spacerItem());

    struct Step
    {
        int page;
        bool backEnabled;
    };
    // Each state is checked before the click that ends it. The clicks on pages 0 and 1 move on and
    // the one on page 2 accepts, so ok is counted after the loop.
    const Step walk[] = {{0, false}, {1, true}, {2, true}};
    for (const Step& step : walk) {
        SCOPED_TRACE(step.page);
        EXPECT_EQ(w.Shown(), w.pages[step.page]);
        EXPECT_FALSE(w.Back()->isHidden());
        EXPECT_EQ(w.Back()->isEnabled(), step.backEnabled);
        EXPECT_EQ(w.Next()->text(), "Next");
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(labels[i]->property("selected").toBool(), i == step.page) << i;
        }
        w.Next()->click();
    }
    EXPECT_EQ(ok.count(), 1);
    EXPECT_EQ(w.pages[0]->entered, 1);
    EXPECT_EQ(w.pages[0]->left, 1);
    EXPECT_EQ(w.pages[1]->left, 1);
    EXPECT_EQ(w.pages[2]->entered, 1);
    EXPECT_EQ(w.pages[2]->left, 0);
}

TEST(RenderingWizard, BackLeavesThePageAndEntersThePreviousOneAgain)
{
    Wizard w(3);
    w.wizard.show();
    w.Next()->click();
    ASSERT_EQ(w.Shown(), w.pages[1]);
    w.Back()->click();
    EXPECT_EQ(w.Shown(), w.pages[0]);
    EXPECT_EQ(w.pages[1]->entered, 1);
    EXPECT_EQ(w.pages[1]->left, 1);
    // Page 0 is entered once by show and once more by Back, but it was left only once, by Next.
    EXPECT_EQ(w.pages[0]->entered, 2);
    EXPECT_EQ(w.pages[0]->left, 1);
    EXPECT_FALSE(w.Back()->isEnabled());
}

TEST(RenderingWizard, AFailingValidateHoldsThePageForNextAndBack)
{
    Wizard w(3);
    QSignalSpy ok(&w.wizard, &RenderingWizard::ok);
    w.wizard.show();
    w.Next()->click();
    w.pages[1]->valid = false;
    w.Next()->click();
    EXPECT_EQ(w.Shown(), w.pages[1]);
    w.Back()->click();
    EXPECT_EQ(w.Shown(), w.pages[1]);
    // The refused Next and the refused Back asked Validate once each, which makes 2, and neither
    // of them called OnLeave.
    EXPECT_EQ(w.pages[1]->validated, 2);
    EXPECT_EQ(w.pages[1]->left, 0);

    // On the last page it holds the accept as well.
    w.pages[1]->valid = true;
    w.Next()->click();
    w.pages[2]->valid = false;
    w.Next()->click();
    EXPECT_EQ(ok.count(), 0);
    EXPECT_NE(w.wizard.result(), QDialog::Accepted);
}

TEST(RenderingWizard, PagesDriveTheNextButton)
{
    Wizard w(2);
    w.wizard.show();
    w.pages[0]->EnableNext(false);
    EXPECT_FALSE(w.Next()->isEnabled());
    w.pages[0]->EnableNext(true);
    EXPECT_TRUE(w.Next()->isEnabled());

    w.pages[0]->SetText(QStringLiteral("Enqueue"));
    EXPECT_EQ(w.Next()->text(), "Enqueue");
    // The text always comes from the current page, whoever signals.
    w.pages[1]->text = QStringLiteral("Other");
    emit w.pages[1]->buttonTextChanged();
    EXPECT_EQ(w.Next()->text(), "Enqueue");
    // A page without a text of its own gets the standard "Next" back, also when it had another
    // text before.
    w.pages[0]->SetText(QString());
    EXPECT_EQ(w.Next()->text(), "Next");
}

TEST(RenderingWizard, CancelRejectsWithoutOkOrLeave)
{
    Wizard w(2);
    QSignalSpy ok(&w.wizard, &RenderingWizard::ok);
    w.wizard.show();
    w.ButtonWithText(QStringLiteral("Cancel"))->click();
    EXPECT_EQ(w.wizard.result(), QDialog::Rejected);
    EXPECT_EQ(ok.count(), 0);
    EXPECT_EQ(w.pages[0]->left, 0);
}

TEST(RenderingWizard, PanelLookupAndButtonSetUp)
{
    // The wizard is not shown in this test, so the checks see the state that the constructor and
    // AddPanel leave behind.
    Wizard w(2);
    EXPECT_EQ(w.wizard.GetPanelCount(), 2);
    EXPECT_EQ(w.wizard.GetPanel(0), w.pages[0]);
    EXPECT_EQ(w.wizard.GetPanel(1), w.pages[1]);
    EXPECT_EQ(w.wizard.GetPanel(2), nullptr);
    EXPECT_EQ(w.wizard.GetPanel(-1), nullptr);
    EXPECT_EQ(w.pages[0]->parent(), &w.wizard);
    // Built: nothing shown yet, Next and Back hidden, Cancel there.
    EXPECT_TRUE(w.Next()->isHidden());
    EXPECT_TRUE(w.Back()->isHidden());
    EXPECT_FALSE(w.ButtonWithText(QStringLiteral("Cancel"))->isHidden());
    EXPECT_TRUE(w.Next()->isDefault());
    // An autoDefault button acts as the default one while it has the focus. With this off for
    // Back, focus there does not take the Enter key away from Next.
    EXPECT_FALSE(w.Next()->autoDefault());
    EXPECT_FALSE(w.Back()->autoDefault());
    EXPECT_TRUE(w.wizard.windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
    EXPECT_FALSE(w.wizard.windowFlags() & Qt::WindowContextHelpButtonHint);
    EXPECT_EQ(w.wizard.findChild<QWidget*>(QStringLiteral("main"))->parent(), &w.wizard);
    EXPECT_NE(w.wizard.findChild<QFrame*>(QStringLiteral("bottom")), nullptr);
    // The "selected" property cannot be written from outside.
    TopLabel* label = w.wizard.findChild<TopLabel*>();
    ASSERT_TRUE(label);
    EXPECT_FALSE(label->setProperty("selected", true));
}

TEST(RenderingWizard, TheFirstFocusableChildOfAPageTakesTheFocus)
{
    RenderingWizard wizard;
    auto* page = new CountingPage(QStringLiteral("Fields"));
    // The label is both the first child and the first in the layout, so a wizard that took the
    // first child without looking at its focus policy would pick the wrong widget.
    auto* label = new Label(QStringLiteral("no focus"), page);
    label->setFocusPolicy(Qt::NoFocus);
    auto* first = new QLineEdit(page);
    new QLineEdit(page);
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(label);
    layout->addWidget(first);
    wizard.AddPanel(page);
    wizard.show();
    wizard.activateWindow();
    // focusWidget names the child chosen for the focus even if the window system has not made the
    // window active, which hasFocus would require.
    EXPECT_EQ(wizard.focusWidget(), first);
}

} // namespace
