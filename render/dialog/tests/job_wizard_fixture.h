// Runs the job commands of a window (turntable, transition, batch) with the recording job
// manager: the test drives the wizard's pages, and the job handed over is kept for checks.
#pragma once

#include "job_conventions.h"
#include "listener.h"
#include "rendering_parameters_panel.h"
#include "rendering_wizard.h"
#include "rendersteps_fixture.h"

#include <vortaui/Widgets.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

class JobWizardTest : public RenderStepsTest
{
protected:
    void SetUp() override
    {
        StartHost(true);
        listener = new Listener(document);
        listener->setParent(scene);
        settings->SetValue(QStringLiteral("Render/Program"), QStringLiteral("renderer.test.sync"));
        SetJobClock([] { return QDateTime(QDate(2015, 3, 3), QTime(14, 5, 9)); });
    }
    void TearDown() override
    {
        SetJobClock({});
        RenderStepsTest::TearDown();
    }

    // Triggers the command; drive gets the shown wizard (its first page current) and goes
    // through it. Returns whether a wizard was run.
    bool Run(const QString& command, const std::function<void(RenderingWizard*)>& drive)
    {
        bool ran = false;
        ui->execCallback = [&](QDialog* dialog) {
            auto* wizard = qobject_cast<RenderingWizard*>(dialog);
            if (!wizard)
                return int(QDialog::Rejected);
            ran = true;
            wizardTitle = wizard->windowTitle();
            wizard->show();
            if (drive)
                drive(wizard);
            return int(wizard->result());
        };
        QAction* action = ui->FindAction(command);
        EXPECT_TRUE(action) << command.toStdString();
        if (action)
            action->trigger();
        return ran;
    }

    static void Next(RenderingWizard* wizard)
    {
        wizard->findChild<QPushButton*>(QStringLiteral("next"))->click();
    }
    static bool NextEnabled(RenderingWizard* wizard)
    {
        return wizard->findChild<QPushButton*>(QStringLiteral("next"))->isEnabled();
    }
    // Fills the options page (the last one) and finishes the wizard.
    static void FinishOptions(RenderingWizard* wizard, int width, int height, bool draft,
                              const QString& jobName = QString(), const QString& dpi = QStringLiteral("150"))
    {
        auto* options =
            qobject_cast<RenderingParametersPanel*>(wizard->GetPanel(wizard->GetPanelCount() - 1));
        ASSERT_TRUE(options);
        options->findChild<QLineEdit*>(QStringLiteral("width"))->setText(QString::number(width));
        options->findChild<QLineEdit*>(QStringLiteral("height"))->setText(QString::number(height));
        options->findChild<QLineEdit*>(QStringLiteral("dpi"))->setText(dpi);
        options->findChild<QLineEdit*>(QStringLiteral("jobName"))->setText(jobName);
        options->findChild<CheckBox*>(QStringLiteral("quality"))->setChecked(draft);
        Next(wizard);
    }

    const FakeJobManager::EnqueuedJob& OnlyJob()
    {
        static const FakeJobManager::EnqueuedJob none;
        EXPECT_EQ(Jobs()->enqueued.size(), 1u);
        return Jobs()->enqueued.empty() ? none : Jobs()->enqueued[0];
    }

    Listener* listener = nullptr;
    QString wizardTitle;
};
