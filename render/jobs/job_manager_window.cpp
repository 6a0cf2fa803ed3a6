/*
 * Shows the runner's jobs as list rows and keeps them in step with the runner. itemsByJob maps a
 * job name to its rows, the job's own row as well as its task rows; TaskItem::Dir tells apart jobs
 * that share a name. onRenderAll and onRenderSelected mark rows as waiting and set totalTasks and
 * currentTask before they call the runner. The runner's signals then update rows and counters, and
 * SetRunning(false) ends the run when the counters meet, when no task remains or on cancelling.
 * Button states are worked out anew from the rows, the selection and the output files on disk.
 */
#include "job_manager_window.h"

#include "job_manager_simple_window.h"
#include "jobs_context.h"
#include "my_delegate.h"

#include <vorta/Functions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Logging.h>
#include <vortaui/Widgets.h>

#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMap>
#include <QMenuBar>
#include <QSet>
#include <QUrl>
#include <QVBoxLayout>

JobManagerWindow::JobManagerWindow(QWidget* parent, JobRunner* jobRunner)
    : QMainWindow(parent), runner(jobRunner)
{
    IApplicationContext* context = JobsContext();
    auto* bar = new QMenuBar;
    setMenuBar(bar);
    QMenu* file = bar->addMenu(QStringLiteral("File"));
    QMenu* window = bar->addMenu(QStringLiteral("Window"));
    QMenu* help = bar->addMenu(QStringLiteral("Help"));
    if (context && context->Documents()) {
        context->Documents()->FillFileMenu(file, this);
        context->Documents()->FillWindowMenu(window, this);
        context->Documents()->FillHelpMenu(help);
    }

    auto* central = new QWidget;
    mainLayout = new QVBoxLayout(central);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    setCentralWidget(central);

    renderAllButton = new Button(QStringLiteral("Render All"));
    renderAllButton->setObjectName(QStringLiteral("renderAll"));
    renderSelectedButton = new Button(QStringLiteral("Render Selected"));
    renderSelectedButton->setObjectName(QStringLiteral("renderSelected"));
    openButton = new Button(QIcon(QStringLiteral(":/job_manager/open.png")), QStringLiteral("Open Folder"));
    openButton->setObjectName(QStringLiteral("open"));
    deleteButton = new Button(QIcon(QStringLiteral(":/job_manager/delete.png")), QStringLiteral("Delete"));
    deleteButton->setObjectName(QStringLiteral("delete"));
    cancelButton = new Button(QStringLiteral("Cancel"));
    cancelButton->setObjectName(QStringLiteral("cancel"));
    // Nothing is selected yet, so there is nothing to delete or open; onSelectedChanged decides
    // about both buttons later.
    deleteButton->setEnabled(false);
    openButton->setEnabled(false);
    cancelButton->hide();

    auto* top = new QFrame;
    top->setObjectName(QStringLiteral("topPanel"));
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(20, 15, 20, 15);
    topLayout->setSpacing(10);
    topLayout->addWidget(openButton);
    topLayout->addWidget(deleteButton);
    topLayout->addStretch();
    topLayout->addWidget(renderAllButton);
    topLayout->addWidget(renderSelectedButton);
    topLayout->addWidget(cancelButton);
    mainLayout->addWidget(top);

    tasksList = new QListWidget;
    tasksList->setObjectName(QStringLiteral("tasks"));
    tasksList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tasksList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tasksList->setItemDelegate(new MyDelegate(tasksList, true));
    tasksList->setAttribute(Qt::WA_MacShowFocusRect, false);
    mainLayout->addWidget(tasksList);

    logList = new QListWidget;
    logList->setObjectName(QStringLiteral("log"));
    logList->setSelectionMode(QAbstractItemView::NoSelection);
    logList->setFocusPolicy(Qt::StrongFocus);
    logList->setAttribute(Qt::WA_MacShowFocusRect, false);
    logList->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    auto* holder = new QFrame;
    holder->setObjectName(QStringLiteral("panelHolder"));
    holder->setFixedHeight(170);
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->setSpacing(0);
    holderLayout->addWidget(logList);
    mainLayout->addWidget(holder);

    const QStringList files = runner->GetJobFiles();
    const QString name = runner->IsSingleFile() && !files.isEmpty() ? QFileInfo(files.first()).baseName()
                                                                    : QStringLiteral("Queued Renderings");
    setWindowTitle(name + QStringLiteral(" %1 Cartana Job Manager").arg(QChar(0x2014)));
    setMinimumSize(700, 400);
    setAttribute(Qt::WA_DeleteOnClose);

    connect(renderAllButton, &QPushButton::clicked, this, &JobManagerWindow::onRenderAll);
    connect(renderSelectedButton, &QPushButton::clicked, this, &JobManagerWindow::onRenderSelected);
    connect(openButton, &QPushButton::clicked, this, &JobManagerWindow::onOpen);
    connect(deleteButton, &QPushButton::clicked, this, &JobManagerWindow::onDelete);
    connect(cancelButton, &QPushButton::clicked, this, &JobManagerWindow::onCancel);
    connect(tasksList, &QListWidget::itemSelectionChanged, this, &JobManagerWindow::onSelectedChanged);
    connect(runner, &JobRunner::logMessage, this, &JobManagerWindow::onLogMessage);
    connect(runner, &JobRunner::curTaskProgress, this, &JobManagerWindow::onCurTaskProgress);
    // Queued, unlike the other runner signals here: the row is marked done, and the run possibly
    // ended, only after the runner has returned from emitting.
    connect(runner, &JobRunner::curTaskDone, this, &JobManagerWindow::onCurTaskDone, Qt::QueuedConnection);
    connect(runner, &JobRunner::curTaskCancel, this, &JobManagerWindow::onCurTaskCancel);
    connect(runner, &JobRunner::jobAdded, this, &JobManagerWindow::onJobAdded);
    connect(runner, &JobRunner::jobRemoved, this, &JobManagerWindow::onJobRemoved);

    // Loading comes after the connections so that its warnings show up in the log list. LoadJobs
    // does not announce the jobs through jobAdded, so their rows are added from GetJobs.
    runner->LoadJobs();
    for (const JobEntry& job : runner->GetJobs())
        AddJob(tasksList, itemsByJob, runner, job);
    UpdateRenderButtons();
}

QString JobManagerWindow::GetTitle() const
{
    const QStringList files = runner->GetJobFiles();
    if (runner->IsSingleFile() && !files.isEmpty())
        return QStringLiteral("Job: %1").arg(QFileInfo(files.first()).baseName());
    return QStringLiteral("Queued Renderings");
}

// Empty for the queue, which has no single file behind it.
QString JobManagerWindow::GetFilePath() const
{
    const QStringList files = runner->GetJobFiles();
    if (runner->IsSingleFile() && !files.isEmpty())
        return SimplifyFilename(files.first());
    return QString();
}

void JobManagerWindow::onLogMessage(const QString& text)
{
    // Formatted once, so that the list and the application log carry the same time stamp.
    const QString line = JobLogLine(text);
    logList->addItem(line);
    IApplicationContext* context = JobsContext();
    if (context && context->Logger())
        context->Logger()->Info(line);
}

// Switches both buttons off and lets the rows switch them on again. One unfinished task is enough
// for Render All; Render Selected also needs that task to be selected and not in TASK_ERROR.
void JobManagerWindow::UpdateRenderButtons()
{
    renderAllButton->setEnabled(false);
    renderSelectedButton->setEnabled(false);
    for (QListWidgetItem* item : itemsByJob) {
        if (!TaskItem::IsTask(item) ||
            runner->IsTaskDone(TaskItem::Dir(item), itemsByJob.key(item), TaskItem::Name(item)))
            continue;
        renderAllButton->setEnabled(true);
        if (TaskItem::Selected(item) && TaskItem::Status(item) != TASK_ERROR)
            renderSelectedButton->setEnabled(true);
        // No further row can change the result. Each IsTaskDone call looks at the disk, so
        // stopping early saves file checks.
        if (renderAllButton->isEnabled() && renderSelectedButton->isEnabled())
            break;
    }
}

// Deleting needs at least one selected job and a runner on the queue, not on a single file. One
// waiting or rendering task in a selected job blocks it for the whole selection.
void JobManagerWindow::UpdateDeleteButton(int selectedJobs)
{
    if (selectedJobs < 1 || runner->IsSingleFile()) {
        deleteButton->setEnabled(false);
        return;
    }
    for (QListWidgetItem* selected : tasksList->selectedItems()) {
        if (TaskItem::IsTask(selected))
            continue;
        // Jobs in different folders may share a name, so the rows found by name are narrowed down
        // by folder.
        for (QListWidgetItem* row : itemsByJob.values(TaskItem::Name(selected))) {
            const int status = TaskItem::Status(row);
            if (TaskItem::Dir(row) == TaskItem::Dir(selected) &&
                (status == TASK_WAITING || status == TASK_RENDERING)) {
                deleteButton->setEnabled(false);
                return;
            }
        }
    }
    deleteButton->setEnabled(true);
}

// Swaps the two render buttons for Cancel and back. Starting a run switches Delete off, but ending
// one does not switch it on again: that is left to UpdateDeleteButton, which looks at the
// selection and the row states.
void JobManagerWindow::SetRunning(bool running)
{
    isRunning = running;
    renderAllButton->setVisible(!running);
    renderSelectedButton->setVisible(!running);
    cancelButton->setVisible(running);
    if (running)
        deleteButton->setEnabled(false);
}

int JobManagerWindow::CountSelected(bool tasks) const
{
    int count = 0;
    for (QListWidgetItem* item : tasksList->selectedItems()) {
        if (TaskItem::IsTask(item) == tasks)
            ++count;
    }
    return count;
}

void JobManagerWindow::onSelectedChanged()
{
    // The marks come first, because UpdateRenderButtons below reads TaskItem::Selected and not the
    // list's own selection.
    UpdateSelectionMarks(tasksList, itemsByJob);
    int jobs = 0;
    int tasks = 0;
    QListWidgetItem* lastTask = nullptr;
    for (QListWidgetItem* item : tasksList->selectedItems()) {
        if (TaskItem::IsTask(item)) {
            ++tasks;
            lastTask = item;
        } else {
            ++jobs;
        }
    }
    UpdateDeleteButton(jobs);
    // The Open button has two meanings: the folder of one selected job, or the picture of one
    // selected task. A mixed or larger selection, such as a job together with one of its tasks,
    // disables it.
    if (jobs == 1 && tasks == 0) {
        openButton->setText(QStringLiteral("Open Folder"));
        openButton->setEnabled(true);
    } else if (jobs == 0 && tasks == 1) {
        openButton->setText(QStringLiteral("Open"));
        // A task can be opened only once its output file exists. The row of a task holds the
        // task's name, so the job's name is looked up backwards through itemsByJob.
        openButton->setEnabled(
            runner->IsTaskDone(TaskItem::Dir(lastTask), itemsByJob.key(lastTask), TaskItem::Name(lastTask)));
    } else {
        openButton->setEnabled(false);
    }
    UpdateRenderButtons();
}

void JobManagerWindow::onOpen()
{
    QListWidgetItem* task = nullptr;
    int tasks = 0;
    for (QListWidgetItem* item : tasksList->selectedItems()) {
        // The first job row met in the selection wins: its folder is opened and any selected tasks
        // are ignored.
        if (!TaskItem::IsTask(item)) {
            const QString folder = runner->GetJobFolder(itemsByJob.key(item), TaskItem::Dir(item));
            if (!folder.isEmpty())
                QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
            return;
        }
        ++tasks;
        task = item;
    }
    // Also covers an empty selection, where task is still null.
    if (tasks != 1)
        return;
    const QString output =
        runner->GetTaskOutput(TaskItem::Dir(task), itemsByJob.key(task), TaskItem::Name(task));
    if (!output.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::toNativeSeparators(output)));
}

void JobManagerWindow::onDelete()
{
    if (itemsByJob.isEmpty())
        return;
    // Keyed by folder and not by job name, so that two selected jobs with the same name in
    // different folders both stay in the map.
    QMap<QString, QString> selectedJobs;
    for (QListWidgetItem* item : tasksList->selectedItems()) {
        if (!TaskItem::IsTask(item))
            selectedJobs.insert(TaskItem::Dir(item), TaskItem::Name(item));
    }
    if (!selectedJobs.isEmpty()) {
        const QString message =
            QStringLiteral("You are about to delete: %0")
                .arg(QStringList(selectedJobs.values()).join(QStringLiteral(", "))) +
            QStringLiteral(
                "\nThis will delete all the rendered images and the operation cannot be undone. Please make "
                "sure "
                "you have copied the result to another place.\n\nAre you sure you want to delete?");
        IApplicationContext* context = JobsContext();
        // Only the answer 2 deletes. Without a context or its document manager nobody can be
        // asked, and the 1 used instead leaves everything as it is.
        const int answer =
            context && context->Documents() ? context->Documents()->AskQuestion(message, this) : 1;
        if (answer == 2) {
            for (auto it = selectedJobs.constBegin(); it != selectedJobs.constEnd(); ++it) {
                const QString folder = it.key();
                const QString jobName = it.value();
                runner->DeleteJob(jobName, folder);
                // The rows are looked up after DeleteJob: if the runner reports the job as removed
                // during that call, onJobRemoved has already deleted its rows, and pointers
                // fetched earlier would dangle.
                for (QListWidgetItem* row : itemsByJob.values(jobName)) {
                    if (TaskItem::Dir(row) != folder)
                        continue;
                    // The row leaves the map and currentItem before it is deleted. Deleting takes
                    // it out of the list widget, which can trigger onSelectedChanged, and that
                    // walks itemsByJob.
                    itemsByJob.remove(jobName, row);
                    if (currentItem == row)
                        currentItem = nullptr;
                    delete row;
                }
            }
        }
    }
    if (itemsByJob.isEmpty()) {
        openButton->setEnabled(false);
        deleteButton->setEnabled(false);
        UpdateRenderButtons();
    }
}

void JobManagerWindow::onRenderAll()
{
    totalTasks = 0;
    // JobRunner::RenderAll does not clear an earlier cancel request, while RenderTasks does, so
    // only this path has to reset it.
    runner->ResetCancel();
    if (itemsByJob.isEmpty())
        return;
    for (QListWidgetItem* item : itemsByJob) {
        if (!TaskItem::IsTask(item))
            continue;
        TaskItem::ResetStatus(item);
        // Only tasks without an output file are counted. With 5 tasks of which 2 have their
        // pictures, totalTasks becomes 3 and three rows wait.
        if (!runner->IsTaskDone(TaskItem::Dir(item), itemsByJob.key(item), TaskItem::Name(item))) {
            TaskItem::SetStatus(item, TASK_WAITING);
            ++totalTasks;
        }
    }
    currentTask = 1;
    // Counters and running state are set before the runner is called, because its progress and
    // cancel signals are not queued by this window and may arrive during that call.
    SetRunning(true);
    finishedMs = 0;
    runner->RenderAll();
}

void JobManagerWindow::onRenderSelected()
{
    // All rows lose the status of the previous run, also those not selected now, so that old
    // errors and cancellations do not mix with the new run.
    for (QListWidgetItem* item : itemsByJob)
        TaskItem::ResetStatus(item);
    totalTasks = 0;
    TaskSelection selection;
    for (const QString& jobName : itemsByJob.uniqueKeys()) {
        // Pairs of task name and folder. Job "a" in folders "1" and "2", each with a selected task
        // "t", gives (t, 1) and (t, 2) under the one key "a" and adds 2 to totalTasks.
        QSet<QPair<QString, QString>> tasks;
        for (QListWidgetItem* item : itemsByJob.values(jobName)) {
            if (!TaskItem::IsTask(item) || !TaskItem::Selected(item) ||
                runner->IsTaskDone(TaskItem::Dir(item), jobName, TaskItem::Name(item)))
                continue;
            tasks.insert({TaskItem::Name(item), TaskItem::Dir(item)});
            TaskItem::SetStatus(item, TASK_WAITING);
        }
        if (!tasks.isEmpty()) {
            selection.insert(jobName, tasks);
            totalTasks += tasks.size();
        }
    }
    currentTask = 1;
    SetRunning(true);
    finishedMs = 0;
    runner->RenderTasks(selection);
}

void JobManagerWindow::onCancel()
{
    int jobs = 0;
    for (QListWidgetItem* item : itemsByJob) {
        if (!TaskItem::IsTask(item) && TaskItem::Selected(item))
            ++jobs;
        const int status = TaskItem::Status(item);
        // Marked before runner->Cancel(): signals that arrive during that call then find
        // TASK_CANCELLED, so onCurTaskProgress ignores them and onCurTaskCancel neither lowers
        // totalTasks nor turns the row into an error.
        if (status == TASK_WAITING || status == TASK_RENDERING) {
            TaskItem::SetStatus(item, TASK_CANCELLED);
            item->setToolTip(item->text());
        }
    }
    runner->Cancel();
    // A cancelled row left here would make onCurTaskProgress drop the progress of the next run.
    currentItem = nullptr;
    SetRunning(false);
    UpdateDeleteButton(jobs);
}

void JobManagerWindow::Progress(QListWidgetItem* item, int percent)
{
    TaskItem::SetProgress(item, percent);
    TaskItem::SetStatus(item, TASK_RENDERING);
    // The tip is built from the time of the finished tasks, the running task's time so far, and
    // its place in the run.
    item->setToolTip(ProgressToolTip(finishedMs, runner->ElapsedMs(), totalTasks, currentTask, percent));
}

void JobManagerWindow::onCurTaskProgress(const QString& jobName, const QString& taskName,
                                         const QString& folderName, int percent)
{
    // currentItem remembers the row of the last report, which spares a search on each percent.
    // When the next task starts, name or folder no longer match and the loop below finds the new
    // row.
    if (currentItem) {
        if (TaskItem::Status(currentItem) == TASK_CANCELLED)
            return;
        if (TaskItem::Name(currentItem) == taskName && TaskItem::Dir(currentItem) == folderName) {
            Progress(currentItem, percent);
            return;
        }
    }
    for (QListWidgetItem* item : itemsByJob.values(jobName)) {
        if (TaskItem::IsTask(item) && TaskItem::Name(item) == taskName && TaskItem::Dir(item) == folderName) {
            Progress(item, percent);
            currentItem = item;
            return;
        }
    }
}

void JobManagerWindow::onCurTaskDone(const QString& jobName, const QString& taskName,
                                     const QString& folderName)
{
    // Sums up the clock as it reads when the queued signal is handled; ProgressToolTip gets this
    // sum as the time of the earlier tasks.
    finishedMs += runner->ElapsedMs();
    for (QListWidgetItem* item : itemsByJob.values(jobName)) {
        if (TaskItem::IsTask(item) && TaskItem::Name(item) == taskName && TaskItem::Dir(item) == folderName) {
            TaskItem::SetStatus(item, TASK_DONE);
            item->setToolTip(item->text());
        }
    }
    // currentTask counts from 1 and is raised below, after the test: with totalTasks 3 the third
    // signal finds 3 == 3 and ends the run.
    if (totalTasks == currentTask) {
        SetRunning(false);
        const int jobs = CountSelected(false);
        const int tasks = CountSelected(true);
        if (jobs == 0 && tasks == 1)
            openButton->setEnabled(true);
        UpdateDeleteButton(jobs);
        UpdateRenderButtons();
    }
    ++currentTask;
}

// The arguments come as folder, job, task, whereas the progress and done signals send job, task,
// folder. All are strings, so the compiler does not notice a mix-up.
void JobManagerWindow::onCurTaskCancel(const QString& folderName, const QString& jobName,
                                       const QString& taskName)
{
    int jobs = 0;
    for (QListWidgetItem* item : tasksList->selectedItems()) {
        if (!TaskItem::IsTask(item) && TaskItem::Dir(item) == folderName)
            ++jobs;
    }
    for (QListWidgetItem* item : itemsByJob.values(jobName)) {
        const int status = TaskItem::Status(item);
        // Only rows still waiting or rendering count as lost. A row the user has cancelled keeps
        // its status, and a row already in TASK_ERROR is not subtracted twice.
        if (TaskItem::IsTask(item) && TaskItem::Dir(item) == folderName &&
            (status == TASK_WAITING || status == TASK_RENDERING) &&
            TaskItem::Name(item).compare(taskName, Qt::CaseInsensitive) == 0) {
            --totalTasks;
            TaskItem::SetStatus(item, TASK_ERROR);
        }
    }
    // A run whose only task fails goes from 1 to 0 here. No done signal would follow to end it, so
    // it is ended now.
    if (totalTasks <= 0 && isRunning)
        SetRunning(false);
    UpdateDeleteButton(jobs);
    UpdateRenderButtons();
}

// A job that arrives during a run gets its rows but does not raise totalTasks; its tasks are not
// marked as waiting.
void JobManagerWindow::onJobAdded(const JobEntry& job)
{
    AddJob(tasksList, itemsByJob, runner, job);
    UpdateRenderButtons();
}

void JobManagerWindow::onJobRemoved(const QString& jobName)
{
    // A job of the same name in another folder is still loaded and keeps its rows.
    QSet<QString> kept;
    for (const JobEntry& job : runner->GetJobs()) {
        if (job.first.first == jobName)
            kept.insert(job.first.second);
    }
    QList<QListWidgetItem*> rows;
    for (QListWidgetItem* row : itemsByJob.values(jobName)) {
        if (!kept.contains(TaskItem::Dir(row)))
            rows.append(row);
    }
    // Only the rows still counted into a run leave the count.
    const bool running = isRunning;
    // First pass, with all rows still alive and in the map: setSelected(false) can trigger
    // onSelectedChanged, which walks itemsByJob. Deleting in the same loop would mix those walks
    // with half-removed jobs.
    for (QListWidgetItem* row : rows) {
        row->setSelected(false);
        const int status = TaskItem::Status(row);
        // Finished tasks stay counted, as currentTask has already moved past them. With 5 tasks,
        // removing a job with 1 done and 2 waiting leaves 3; currentTask is 2, and the two
        // remaining tasks end the run at 3.
        if (running && TaskItem::IsTask(row) && (status == TASK_WAITING || status == TASK_RENDERING))
            --totalTasks;
    }
    for (QListWidgetItem* row : rows) {
        // Taken out of the map before the delete, so that no handler can reach a freed row through
        // it.
        itemsByJob.remove(jobName, row);
        if (currentItem == row)
            currentItem = nullptr;
        delete row;
    }
    // Without any task left no done signal will come to end the run.
    if (running && totalTasks <= 0)
        SetRunning(false);
    UpdateRenderButtons();
}

void JobManagerWindow::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    if (isRunning)
        runner->Cancel();
    // The window disposes of the runner, but not at once, since a call into the runner may still
    // be on the stack.
    runner->deleteLater();
}
