// The queue manager window: every queued job with its tasks, rendering all or some of them,
// the running task's progress, opening pictures and job folders, deleting jobs, and the log.
#pragma once

#include "job_runner.h"
#include "task_list_items.h"

#include <vorta/UserInterface.h>

#include <QMainWindow>

class Button;
class QListWidget;
class QListWidgetItem;
class QVBoxLayout;

class JobManagerWindow : public QMainWindow, public IMainWindow
{
    Q_OBJECT
    Q_INTERFACES(IMainWindow)
public:
    // Loads the runner's job files and lists them.
    JobManagerWindow(QWidget* parent, JobRunner* runner);

    QString GetTitle() const override;
    QString GetFilePath() const override;

    JobRunner* Runner() const { return runner; }
    int TotalTasks() const { return totalTasks; }
    bool IsRunning() const { return isRunning; }

public slots:
    void onLogMessage(const QString& text);

private slots:
    void onRenderAll();
    void onRenderSelected();
    void onOpen();
    void onDelete();
    void onCancel();
    void onCurTaskProgress(const QString& jobName, const QString& taskName, const QString& folderName,
                           int percent);
    void onCurTaskDone(const QString& jobName, const QString& taskName, const QString& folderName);
    void onCurTaskCancel(const QString& folderName, const QString& jobName, const QString& taskName);
    void onSelectedChanged();
    void onJobAdded(const JobEntry& job);
    void onJobRemoved(const QString& jobName);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void UpdateRenderButtons();
    void UpdateDeleteButton(int selectedJobs);
    void SetRunning(bool running);
    int CountSelected(bool tasks) const;
    void Progress(QListWidgetItem* item, int percent);

    JobRunner* runner;
    Button* renderAllButton = nullptr;
    Button* renderSelectedButton = nullptr;
    Button* openButton = nullptr;
    Button* deleteButton = nullptr;
    Button* cancelButton = nullptr;
    QListWidget* tasksList = nullptr;
    QListWidget* logList = nullptr;
    QVBoxLayout* mainLayout = nullptr;
    int totalTasks = 0;
    int currentTask = 0;
    quint64 finishedMs = 0;
    ItemsByJob itemsByJob;
    QListWidgetItem* currentItem = nullptr;
    // Between the start of a run and its end or cancelling.
    bool isRunning = false;
};
