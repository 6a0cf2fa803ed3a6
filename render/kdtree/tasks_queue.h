// A chain of tasks run one after the other, synchronously on the calling thread or
// asynchronously with a future watcher per task, with progress in units and cancelling.
#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QList>
#include <QObject>
#include <QPointer>

#include <atomic>

class ITask : public QObject
{
    Q_OBJECT
public:
    explicit ITask(QObject* parent = nullptr) : QObject(parent) {}
    ~ITask() override = default;

    // Progress units the task reports while it runs.
    virtual int GetProgressWeight() { return 1; }
    // Starts the task; it must end early once *cancel is set.
    virtual QFuture<void> Run(std::atomic<bool>* cancel) = 0;
};

class ITasksQueueProgress
{
public:
    virtual void OnProgress(quint64 done, quint64 total) = 0;

protected:
    ~ITasksQueueProgress() = default;
};

class DummyTasksQueueProgress final : public ITasksQueueProgress
{
public:
    void OnProgress(quint64, quint64) override {}
};

class TasksQueue : public QObject
{
    Q_OBJECT
public:
    explicit TasksQueue(ITasksQueueProgress* receiver = nullptr);
    ~TasksQueue() override;

    // Takes ownership; the same task twice throws InvalidParameterException.
    void AddTask(ITask* task);
    // Returns when every task has run.
    void Run();
    // Returns at once; the tasks follow each other through the event loop.
    void RunAsync();
    // Sets the (sticky) cancel flag and waits for the running task's future.
    void Cancel();

    bool IsCancelled() const { return cancelled_.load(); }
    int TaskCount() const { return tasks_.size(); }

private slots:
    void AsyncTaskFinished();
    void onTaskProgress(int value);

private:
    quint64 TotalUnits() const;

    ITasksQueueProgress* receiver_;
    DummyTasksQueueProgress dummy_;
    QList<ITask*> tasks_;
    std::atomic<bool> cancelled_{false};
    int next_ = 0;
    quint64 done_ = 0;
    quint64 total_ = 0;
    QPointer<QFutureWatcher<void>> watcher_;
};

// A future that has already finished, for tasks that do their work inside Run.
QFuture<void> FinishedFuture();
