// The small window that renders one job file, or the whole queue, with a progress bar over
// all tasks and a Cancel button; it closes itself after the last task.
#pragma once

#include "job_runner.h"

#include <vorta/UserInterface.h>

#include <QMainWindow>

class Button;
class QProgressBar;
class QVBoxLayout;

class JobManagerSimpleWindow : public QMainWindow, public IMainWindow
{
    Q_OBJECT
    Q_INTERFACES(IMainWindow)
public:
    // Loads the runner's job files.
    JobManagerSimpleWindow(QWidget* parent, JobRunner* runner);

    QString GetTitle() const override;
    QString GetFilePath() const override;

    JobRunner* Runner() const { return runner; }

public slots:
    void onRenderAll();

private slots:
    void onCancel();
    void onCurTaskProgress(const QString& jobName, const QString& taskName, const QString& folderName,
                           int percent);
    void onCurTaskDone(const QString& jobName, const QString& taskName, const QString& folderName);
    void onLogMessage(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    JobRunner* runner;
    Button* cancelButton = nullptr;
    QVBoxLayout* layout = nullptr;
    int taskCount = 0;
    int currentTask = 0;
    QProgressBar* progressBar = nullptr;
    QList<JobEntry> jobs;
};

// A log line of the job windows: "hh:mm:ss: text".
QString JobLogLine(const QString& text);
