/*
 * Drives a JobRunner through one run behind a single progress bar. The constructor connects to the
 * runner, loads its jobs and keeps a snapshot of them; onRenderAll counts the unfinished tasks in
 * that snapshot and starts the run. The runner's progress and done signals then move the bar, with
 * taskCount and currentTask as the shared state, until the last done signal closes the window.
 * Closing cancels the runner and schedules its deletion.
 */
#include "job_manager_simple_window.h"

#include "jobs_context.h"

#include <vorta/IApplicationContext.h>
#include <vorta/Logging.h>
#include <vortaui/Widgets.h>

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

QString JobLogLine(const QString& text)
{
    return QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(": ") + text;
}

JobManagerSimpleWindow::JobManagerSimpleWindow(QWidget* parent, JobRunner* jobRunner)
    : QMainWindow(parent), runner(jobRunner)
{
    auto* frame = new QFrame;
    frame->setObjectName(QStringLiteral("topPanel"));
    layout = new QVBoxLayout(frame);
    cancelButton = new Button(QStringLiteral("Cancel"));
    cancelButton->setObjectName(QStringLiteral("cancel"));
    progressBar = new QProgressBar;
    progressBar->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    progressBar->setTextVisible(false);
    auto* row = new QHBoxLayout;
    row->setAlignment(Qt::AlignCenter);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(cancelButton);
    layout->addWidget(progressBar);
    layout->addLayout(row);
    setCentralWidget(frame);

    setWindowTitle(QStringLiteral("Rendering Job File"));
    setFixedSize(500, 97);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    connect(cancelButton, &QPushButton::clicked, this, &JobManagerSimpleWindow::onCancel);
    connect(runner, &JobRunner::logMessage, this, &JobManagerSimpleWindow::onLogMessage);
    connect(runner, &JobRunner::curTaskProgress, this, &JobManagerSimpleWindow::onCurTaskProgress);
    // Queued, so that the window closes from the event loop and not inside the runner's own
    // emission of the signal.
    connect(runner, &JobRunner::curTaskDone, this, &JobManagerSimpleWindow::onCurTaskDone,
            Qt::QueuedConnection);

    // Loading comes after the connections, so that its warnings already reach onLogMessage.
    runner->LoadJobs();
    jobs = runner->GetJobs();
}

QString JobManagerSimpleWindow::GetTitle() const
{
    // baseName stops at the first dot: a job file "scene.v2.xml" gives the title "Job: scene".
    const QStringList files = runner->GetJobFiles();
    if (runner->IsSingleFile() && !files.isEmpty())
        return QStringLiteral("Job: %1").arg(QFileInfo(files.first()).baseName());
    return QStringLiteral("Queued Renderings");
}

QString JobManagerSimpleWindow::GetFilePath() const
{
    const QStringList files = runner->GetJobFiles();
    if (runner->IsSingleFile() && !files.isEmpty())
        return QDir::toNativeSeparators(QFileInfo(files.first()).absoluteFilePath());
    return QString();
}

void JobManagerSimpleWindow::onRenderAll()
{
    taskCount = 0;
    for (const JobEntry& job : jobs) {
        for (const QString& task : job.second) {
            if (!runner->IsTaskDone(job.first.second, job.first.first, task))
                ++taskCount;
            else
                onLogMessage(QStringLiteral("Task \"%1\" is ignored because it is already done").arg(task));
        }
    }
    if (jobs.isEmpty())
        return;
    currentTask = 1;
    progressBar->setMinimum(0);
    if (taskCount == 0) {
        // Nothing is left to render: the bar shows 1 of 1, and the close waits for the event loop
        // instead of happening inside this call.
        progressBar->setMaximum(1);
        progressBar->setValue(1);
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    // Each task is worth 100 steps: with 3 tasks the bar runs to 300, and task 2 at 40 percent
    // stands at (2 - 1) * 100 + 40 = 140.
    progressBar->setMaximum(taskCount * 100);
    progressBar->setValue(0);
    runner->RenderAll();
}

void JobManagerSimpleWindow::onCancel()
{
    // closeEvent cancels again, so JobRunner::Cancel has to bear a second call.
    runner->Cancel();
    close();
}

void JobManagerSimpleWindow::onCurTaskProgress(const QString&, const QString&, const QString&, int percent)
{
    progressBar->setValue((currentTask - 1) * 100 + percent);
}

void JobManagerSimpleWindow::onCurTaskDone(const QString&, const QString&, const QString&)
{
    // Fills this task's share even if its last progress report stayed below 100.
    progressBar->setValue(currentTask * 100);
    if (currentTask == taskCount)
        close();
    ++currentTask;
}

void JobManagerSimpleWindow::onLogMessage(const QString& text)
{
    IApplicationContext* context = JobsContext();
    if (context && context->Logger())
        context->Logger()->Info(JobLogLine(text));
}

void JobManagerSimpleWindow::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    runner->Cancel();
    // Deferred, because a call into the runner may still be on the stack when the window closes.
    runner->deleteLater();
}
