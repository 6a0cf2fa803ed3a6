// The rows of the queue window's task list: a header row per job followed by its task rows,
// each carrying a record of named values under Qt::UserRole, and an index by job name.
#pragma once

#include "job_runner.h"

#include <QDateTime>
#include <QMultiHash>
#include <QVariantHash>

class QListWidget;
class QListWidgetItem;

enum eTaskStatus
{
    TASK_NOT_DONE = 0,
    TASK_WAITING = 1,
    TASK_RENDERING = 2,
    TASK_DONE = 3,
    TASK_ERROR = 4,
    TASK_CANCELLED = 5
};

typedef QMultiHash<QString, QListWidgetItem*> ItemsByJob;

namespace TaskItem {

QVariantHash Record(const QListWidgetItem* item);
void SetRecord(QListWidgetItem* item, const QVariantHash& record);
QString Name(const QListWidgetItem* item);
QString Dir(const QListWidgetItem* item);
bool IsTask(const QListWidgetItem* item);
int Status(const QListWidgetItem* item);
void SetStatus(QListWidgetItem* item, int status);
// 5 (cancelled) becomes 0; other codes stay.
void ResetStatus(QListWidgetItem* item);
bool Selected(const QListWidgetItem* item);
void SetSelected(QListWidgetItem* item, bool selected);
void SetProgress(QListWidgetItem* item, int percent);

} // namespace TaskItem

// The time stamp at the start of a job folder's name (invalid when it has none).
QDateTime JobFolderDateTime(const QString& folderName);
// The row at which a job row with this record goes: before the first older job, newest first.
int InsertRowFor(const QListWidget* list, const QVariantHash& record);
// Inserts the job's header and task rows; the task states come from the runner.
void AddJob(QListWidget* list, ItemsByJob& index, const JobRunner* runner, const JobEntry& job);
// Recomputes the "Selected" marks from the list's selection.
void UpdateSelectionMarks(QListWidget* list, const ItemsByJob& index);
// The tool tip of a rendering task.
QString ProgressToolTip(quint64 finishedMs, quint64 elapsedMs, int totalTasks, int currentTask, int percent);
