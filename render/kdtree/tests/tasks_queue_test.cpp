// The task chain: progress units, synchronous and asynchronous runs, cancelling, ownership.
#include "tasks_queue.h"

#include <vorta/Exceptions.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent>

#include <atomic>
#include <utility>
#include <vector>

namespace {

using Report = std::pair<quint64, quint64>;

// Drives TasksQueue through synchronous, asynchronous and cancelled runs and compares the recorded
// progress with exact lists. The helper tasks cover work finished inside Run, a single job on a
// pool thread and a parallel map. In an asynchronous run the chain moves on through the event
// loop, so those tests turn it with RunEventsUntil, and the queue stays alive meanwhile. Tasks are
// created with new and handed over to the queue, which destroys them.
class RecordingProgress : public ITasksQueueProgress
{
public:
    std::vector<Report> reports;
    void OnProgress(quint64 done, quint64 total) override { reports.emplace_back(done, total); }
};

// Work done inside Run; records the order of runs.
class InlineTask : public ITask
{
public:
    InlineTask(std::vector<int>* order, int id) : order_(order), id_(id) {}
    // The future returned is already finished, so the work is over before the queue gets to look
    // at it.
    QFuture<void> Run(std::atomic<bool>*) override
    {
        order_->push_back(id_);
        return FinishedFuture();
    }

private:
    std::vector<int>* order_;
    int id_;
};

// A pool task that runs until released or cancelled.
class BlockingTask : public ITask
{
public:
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    std::atomic<bool> release{false};
    QFuture<void> Run(std::atomic<bool>* cancel) override
    {
        // The job uses this object and the cancel flag from a pool thread, so both must outlive
        // it. The flags are atomic because the test thread reads them meanwhile.
        return QtConcurrent::run(QThreadPool::globalInstance(), [this, cancel] {
            started = true;
            while (!release.load() && !cancel->load())
                QThread::msleep(1);
            // Leaves a gap between seeing the cancel flag and finishing. A Cancel that did not
            // wait would return within it, and the test would find finished still false.
            QThread::msleep(20);
            finished = true;
        });
    }
};

// A parallel map over n items.
class MapTask : public ITask
{
public:
    explicit MapTask(int n) : items_(n, 0) {}
    // One unit per item, so that the progress of the map can be counted in items.
    int GetProgressWeight() override { return items_.size(); }
    QFuture<void> Run(std::atomic<bool>*) override
    {
        // The map changes items_ in place from several threads, so the vector must stay alive and
        // unchanged in size until the future has finished.
        return QtConcurrent::map(items_, [](int& v) {
            QThread::msleep(2);
            v = 1;
        });
    }

private:
    QVector<int> items_;
};

// Returns silently when the time is up, so callers check the outcome again afterwards.
void RunEventsUntil(const std::function<bool()>& condition, int timeoutMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST(TasksQueue, SynchronousRunReportsBeforeEachTaskAndAtTheEnd)
{
    RecordingProgress progress;
    std::vector<int> order;
    TasksQueue queue(&progress);
    for (int i = 0; i < 3; ++i)
        queue.AddTask(new InlineTask(&order, i));
    queue.Run();
    // Each inline task counts 2 units, so three make 6. The reports 0, 2 and 4 come before the
    // tasks, 6 after the last one.
    EXPECT_EQ(progress.reports, (std::vector<Report>{{0, 6}, {2, 6}, {4, 6}, {6, 6}}));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST(TasksQueue, AsynchronousRunReportsAsTasksFinish)
{
    RecordingProgress progress;
    std::vector<int> order;
    TasksQueue queue(&progress);
    for (int i = 0; i < 3; ++i)
        queue.AddTask(new InlineTask(&order, i));
    queue.RunAsync();
    // The first report comes at once, the next task only through the event loop.
    EXPECT_EQ(progress.reports, (std::vector<Report>{{0, 6}}));
    // The first task has already run inside RunAsync itself.
    EXPECT_EQ(order, (std::vector<int>{0}));
    RunEventsUntil([&] { return progress.reports.size() == 4; });
    EXPECT_EQ(progress.reports, (std::vector<Report>{{0, 6}, {2, 6}, {4, 6}, {6, 6}}));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST(TasksQueue, ParallelMapReportsItsItemsAndEndsAtTheTotal)
{
    RecordingProgress progress;
    TasksQueue queue(&progress);
    std::vector<int> order;
    queue.AddTask(new InlineTask(&order, 0));
    queue.AddTask(new MapTask(40));
    queue.RunAsync();
    // 43 = 2 for the inline task + 41 for the map, its 40 items and one more. The emptiness test
    // comes first because back() needs an element.
    RunEventsUntil([&] { return !progress.reports.empty() && progress.reports.back().first == 43; });
    ASSERT_FALSE(progress.reports.empty());
    EXPECT_EQ(progress.reports.back(), (Report{43, 43}));
    // Monotonic, within the total; item reports lie between the map's start (2) and its end.
    for (size_t i = 1; i < progress.reports.size(); ++i) {
        EXPECT_GE(progress.reports[i].first, progress.reports[i - 1].first);
        EXPECT_EQ(progress.reports[i].second, 43u);
    }
    EXPECT_EQ(progress.reports[1], (Report{2, 43}));
}

TEST(TasksQueue, CancelWaitsForTheRunningTaskAndStopsTheChain)
{
    RecordingProgress progress;
    std::vector<int> order;
    auto* blocking = new BlockingTask;
    // A QPointer turns null when its object is deleted, so the deletion can be observed without
    // touching the freed task.
    QPointer<BlockingTask> guard(blocking);
    TasksQueue queue(&progress);
    queue.AddTask(blocking);
    queue.AddTask(new InlineTask(&order, 1));
    queue.RunAsync();
    // Cancelling before the job has begun would test a different case, so wait until it runs on
    // its pool thread.
    RunEventsUntil([&] { return blocking->started.load(); });
    ASSERT_TRUE(blocking->started.load());
    queue.Cancel();
    // Returned only after the pool task has finished.
    EXPECT_TRUE(blocking->finished.load());
    // Taken after Cancel: the events handled below must add no further report.
    const size_t reports = progress.reports.size();
    // The task is deleted through the event loop, not inside Cancel, so give it up to two seconds
    // of events.
    RunEventsUntil([&] { return guard.isNull(); }, 2000);
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(progress.reports.size(), reports);
    EXPECT_TRUE(queue.IsCancelled());
    // The finished task went with its watcher.
    EXPECT_TRUE(guard.isNull());
}

TEST(TasksQueue, SynchronousRunAfterCancelLeavesOutTheFinalReport)
{
    RecordingProgress progress;
    std::vector<int> order;
    TasksQueue queue(&progress);
    queue.AddTask(new InlineTask(&order, 0));
    queue.AddTask(new InlineTask(&order, 1));
    queue.Cancel();
    queue.Run();
    // Every task still starts (and is expected to see the flag); only the end report is missing.
    EXPECT_EQ(order, (std::vector<int>{0, 1}));
    // Two tasks make 4 units; the closing {4, 4} is the report left out.
    EXPECT_EQ(progress.reports, (std::vector<Report>{{0, 4}, {2, 4}}));
}

TEST(TasksQueue, SameTaskTwiceThrows)
{
    TasksQueue queue;
    std::vector<int> order;
    // The first AddTask hands the task over, so the test does not delete it, not even after the
    // exception.
    auto* task = new InlineTask(&order, 0);
    queue.AddTask(task);
    try {
        queue.AddTask(task);
        FAIL() << "no exception";
    } catch (const InvalidParameterException& e) {
        EXPECT_EQ(e.GetMessage(), QStringLiteral("Can't add the same task twice"));
        EXPECT_EQ(e.GetFunction(), QStringLiteral("TasksQueue::AddTask"));
        EXPECT_EQ(e.GetParameter(), QStringLiteral("pTask"));
    }
    // The refused call leaves the queue as it was, with the task held once.
    EXPECT_EQ(queue.TaskCount(), 1);
}

TEST(TasksQueue, DestroyingTheQueueDestroysTasksNotStarted)
{
    std::vector<int> order;
    QPointer<ITask> a;
    QPointer<ITask> b;
    {
        // The inner block ends the queue's life before the checks, while the order vector the
        // tasks point to still exists.
        TasksQueue queue;
        a = new InlineTask(&order, 0);
        b = new InlineTask(&order, 1);
        queue.AddTask(a);
        queue.AddTask(b);
    }
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(b.isNull());
    EXPECT_TRUE(order.empty());
}

TEST(TasksQueue, ASecondRunStartsOnlyTheTasksAddedSince)
{
    // A chain that has run leaves its entries empty; a second run, of either kind, starts the
    // tasks added since and counts only their units.
    for (const bool async : {false, true}) {
        SCOPED_TRACE(async ? "asynchronous" : "synchronous");
        RecordingProgress progress;
        std::vector<int> order;
        TasksQueue queue(&progress);
        queue.AddTask(new InlineTask(&order, 0));
        queue.Run();
        // Drops the reports of the first run, so that the list below belongs to the second run
        // alone.
        progress.reports.clear();
        queue.AddTask(new InlineTask(&order, 1));
        queue.AddTask(new InlineTask(&order, 2));
        if (async) {
            queue.RunAsync();
            // Three reports are due: one before each of the two new tasks and one at the end.
            RunEventsUntil([&] { return progress.reports.size() == 3; });
        } else {
            queue.Run();
        }
        // A single 0 shows that the first task was not started again.
        EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
        // The total is 2 x 2 = 4; counting the finished task as well would make it 6.
        EXPECT_EQ(progress.reports, (std::vector<Report>{{0, 4}, {2, 4}, {4, 4}}));
    }
}

} // namespace
