/*
 * Runs owned tasks one after another and reports their combined progress. Run blocks on each
 * future, whereas RunAsync starts the first task and lets each finished signal start the next,
 * which needs a running event loop. A started task's slot is nulled, so the list owns only tasks
 * not yet started. Cancel sets a flag shared by the queue and its tasks.
 */
#include "tasks_queue.h"

#include <vorta/Exceptions.h>

#include <QFutureInterface>

// Gives a task with nothing to wait for a future that is already complete.
QFuture<void> FinishedFuture()
{
    QFutureInterface<void> done;
    done.reportStarted();
    done.reportFinished();
    return done.future();
}

TasksQueue::TasksQueue(ITasksQueueProgress* receiver) : receiver_(receiver ? receiver : &dummy_) {}

TasksQueue::~TasksQueue()
{
    // The running task must end first, because it holds a pointer to cancelled_.
    Cancel();
    for (ITask* task : tasks_)
        delete task;
    tasks_.clear();
}

void TasksQueue::AddTask(ITask* task)
{
    // On a throw the caller keeps the task; otherwise the queue owns it.
    if (tasks_.contains(task))
        throw InvalidParameterException(QStringLiteral("TasksQueue::AddTask"), QStringLiteral("pTask"),
                                        QStringLiteral("Can't add the same task twice"));
    tasks_.append(task);
}

quint64 TasksQueue::TotalUnits() const
{
    quint64 total = 0;
    for (ITask* task : tasks_) {
        if (task)
            total += quint64(task->GetProgressWeight()) + 1;
    }
    return total;
}

void TasksQueue::Run()
{
    next_ = 0;
    done_ = 0;
    total_ = TotalUnits();
    for (int i = 0; i < tasks_.size(); ++i) {
        ITask* task = tasks_[i];
        // Cleared before running so that the destructor cannot delete the task a second time.
        tasks_[i] = nullptr;
        if (!task)
            continue;
        receiver_->OnProgress(done_, total_);
        const int weight = task->GetProgressWeight();
        QFuture<void> future = task->Run(&cancelled_);
        future.waitForFinished();
        ++next_;
        done_ += quint64(weight) + 1;
        delete task;
    }
    if (!cancelled_.load())
        receiver_->OnProgress(total_, total_);
}

void TasksQueue::RunAsync()
{
    next_ = 0;
    done_ = 0;
    total_ = TotalUnits();
    AsyncTaskFinished();
}

void TasksQueue::AsyncTaskFinished()
{
    if (cancelled_.load())
        return;
    // RunAsync's direct call normally finds no watcher and adds nothing; later calls credit the
    // finished task, 11 units for a maximum of 10.
    if (watcher_) {
        const int m = watcher_->progressMaximum();
        done_ += m > 1 ? quint64(m) + 1 : 2;
    }
    receiver_->OnProgress(done_, total_);
    // Entries of tasks started by an earlier run are empty, as the synchronous run skips them.
    while (next_ < tasks_.size() && !tasks_[next_])
        ++next_;
    if (next_ >= tasks_.size())
        return;
    ITask* task = tasks_[next_];
    tasks_[next_] = nullptr;
    // As a child of the task, the watcher is destroyed along with it.
    auto* watcher = new QFutureWatcher<void>(task);
    watcher_ = watcher;
    connect(watcher, &QFutureWatcher<void>::finished, this, &TasksQueue::AsyncTaskFinished);
    connect(watcher, &QFutureWatcher<void>::finished, task, &QObject::deleteLater);
    connect(watcher, &QFutureWatcher<void>::progressValueChanged, this, &TasksQueue::onTaskProgress);
    // Set after the connections, so the signals of a future that is already finished are not
    // missed.
    watcher->setFuture(task->Run(&cancelled_));
    ++next_;
}

void TasksQueue::onTaskProgress(int value)
{
    if (cancelled_.load())
        return;
    // Qt's watcher also announces a future's initial progress (0): only real advances count.
    const quint64 units = quint64(value) + done_;
    // The full total is never reported from here: with 4 of 10 done, value 3 reports 7 and value 6
    // is dropped.
    if (value <= 0 || units >= total_)
        return;
    receiver_->OnProgress(units, total_);
}

void TasksQueue::Cancel()
{
    // The flag goes first, so a finished signal arriving later starts no further task. Neither run
    // method clears it.
    cancelled_.store(true);
    if (watcher_) {
        watcher_->cancel();
        watcher_->waitForFinished();
        watcher_.clear();
    }
}
