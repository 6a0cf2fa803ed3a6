// The welcome dialog's frame: its size, flags and title, and the panel stack.
#include "placeholder_panels.h"
#include "start_panel.h"
#include "wizard_dialog.h"
#include "wizard_fixture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// The tests run no event loop, so deleteLater() requests would stay pending. A null receiver
// delivers them for every object.
void FlushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(WizardDlgTest, OpensOnTheStartPanelAtItsFixedSizeWithOnlyACloseButton)
{
    WizardContextScope scope;
    WizardDlg dialog(&scope.application.settings);
    EXPECT_EQ(dialog.windowTitle(), "Welcome to Cartana");
    EXPECT_EQ(dialog.minimumSize(), QSize(800, 540));
    EXPECT_EQ(dialog.maximumSize(), QSize(800, 540));
    const Qt::WindowFlags asked =
        Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint;
    // The flags are compared in two steps: the asked ones must be set, and beyond them just the
    // title and system menu hints may be.
    EXPECT_EQ(dialog.windowFlags() & asked, asked);
    // Qt adds the title bar that a close button needs, but no other button.
    EXPECT_EQ(dialog.windowFlags() & ~(asked | Qt::WindowTitleHint | Qt::WindowSystemMenuHint),
              Qt::WindowFlags());
    ASSERT_NE(qobject_cast<StartPanel*>(dialog.CurrentPanel()), nullptr);
    EXPECT_TRUE(dialog.History().isEmpty());
}

TEST(WizardDlgTest, ShowPanelHidesTheCurrentPanelAndBackBringsItAgain)
{
    WizardContextScope scope;
    WizardDlg dialog(&scope.application.settings);
    QWidget* start = dialog.CurrentPanel();
    auto* one = new PanelOne(&dialog);

    dialog.ShowPanel(one);
    EXPECT_EQ(dialog.CurrentPanel(), one);
    EXPECT_EQ(dialog.windowTitle(), "Welcome to Cartana : Panel One");
    // isHidden() tells whether the panel itself was hidden. isVisible() would be false for each
    // panel here, because the dialog is never shown.
    EXPECT_TRUE(start->isHidden());
    ASSERT_EQ(dialog.History().size(), 1);
    EXPECT_EQ(dialog.History().last(), start);

    dialog.Back();
    EXPECT_EQ(dialog.CurrentPanel(), start);
    EXPECT_EQ(dialog.windowTitle(), "Welcome to Cartana");
    EXPECT_FALSE(start->isHidden());
    EXPECT_TRUE(one->isHidden());
    // The panel left by Back waits in the history, so a second Back returns to it.
    ASSERT_EQ(dialog.History().size(), 1);
    EXPECT_EQ(dialog.History().last(), one);
    dialog.Back();
    EXPECT_EQ(dialog.CurrentPanel(), one);
}

TEST(WizardDlgTest, BackWithoutHistoryKeepsTheCurrentPanel)
{
    WizardContextScope scope;
    WizardDlg dialog(&scope.application.settings);
    QWidget* start = dialog.CurrentPanel();
    dialog.Back();
    EXPECT_EQ(dialog.CurrentPanel(), start);
    EXPECT_EQ(dialog.windowTitle(), "Welcome to Cartana");
}

TEST(WizardDlgTest, PlaceholderPanelsDriveTheDialog)
{
    WizardContextScope scope;
    WizardDlg dialog(&scope.application.settings);
    auto* one = new PanelOne(&dialog);
    dialog.ShowPanel(one);
    auto* two = new PanelTwo(&dialog);
    dialog.ShowPanel(two);
    EXPECT_EQ(dialog.windowTitle(), "Welcome to Cartana : Panel Two");
    EXPECT_EQ(two->objectName(), "panelTwo");
    EXPECT_EQ(two->minimumSize(), QSize(300, 200));

    // The history holds the start panel and then one, and Back takes the latest of them.
    two->findChild<QPushButton*>("back")->click();
    EXPECT_EQ(dialog.CurrentPanel(), one);
    EXPECT_EQ(one->objectName(), "panelOne");

    // The dialog has to be visible first, otherwise the check after the ok click would hold
    // without any effect of the button.
    dialog.show();
    ASSERT_TRUE(dialog.isVisible());
    one->findChild<QPushButton*>("ok")->click();
    EXPECT_FALSE(dialog.isVisible());
}

TEST(WizardDlgTest, DestroyingTheDialogDestroysEveryPanel)
{
    WizardContextScope scope;
    auto* dialog = new WizardDlg(&scope.application.settings);
    // QPointer turns null when its widget is destroyed, so each one reports a deletion without
    // touching freed memory.
    QPointer<QWidget> start = dialog->CurrentPanel();
    QPointer<QWidget> one = new PanelOne(dialog);
    QPointer<QWidget> two = new PanelTwo(dialog);
    // Panels made without a parent, as the start panel makes them.
    QPointer<QWidget> loose = new PanelOne(dialog);
    // Without a parent the panel is out of reach of Qt's own child deletion, so the later null
    // check shows that ShowPanel() makes the dialog responsible for it.
    loose->setParent(nullptr);
    // After these calls loose is the current panel and the other three are in the history, so the
    // deletion has to cover both places.
    dialog->ShowPanel(one);
    dialog->ShowPanel(two);
    dialog->ShowPanel(loose);
    delete dialog;
    // A panel released through deleteLater() is destroyed when its posted event is delivered.
    FlushDeletes();
    EXPECT_TRUE(start.isNull());
    EXPECT_TRUE(one.isNull());
    EXPECT_TRUE(two.isNull());
    EXPECT_TRUE(loose.isNull());
}

} // namespace
