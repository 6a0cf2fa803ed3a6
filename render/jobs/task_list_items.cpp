/*
 * Keeps the state of each row in a hash stored on the list item and builds the ordered list of
 * jobs from it. The TaskItem setters for single values read a copy of the hash, change one entry
 * and write the whole hash back, so the other entries survive. AddJob places a header by its time
 * stamp, puts its tasks directly below and enters all these rows in the index under the job's
 * name. Since two jobs may share a name, code that looks rows up in the index must also compare
 * the folder, as UpdateSelectionMarks does.
 */
#include "task_list_items.h"

#include <vorta/Functions.h>

#include <QListWidget>
#include <QListWidgetItem>

namespace TaskItem {

// The item must not be null. The result is a copy, so changes reach the row only through
// SetRecord; an item without data gives an empty hash, from which the getters read an empty
// string, false or 0.
QVariantHash Record(const QListWidgetItem* item)
{
    return item->data(Qt::UserRole).toHash();
}

void SetRecord(QListWidgetItem* item, const QVariantHash& record)
{
    // Replaces the whole hash, so a caller that wants to keep other values must start from Record.
    // For an item already in a list, changed data also notifies the list's model, which lets the
    // view repaint the row.
    item->setData(Qt::UserRole, record);
}

QString Name(const QListWidgetItem* item)
{
    return Record(item).value(QStringLiteral("TaskName")).toString();
}

QString Dir(const QListWidgetItem* item)
{
    return Record(item).value(QStringLiteral("TaskDir")).toString();
}

bool IsTask(const QListWidgetItem* item)
{
    return Record(item).value(QStringLiteral("IsTask")).toBool();
}

int Status(const QListWidgetItem* item)
{
    return Record(item).value(QStringLiteral("RenderingStatus")).toInt();
}

void SetStatus(QListWidgetItem* item, int status)
{
    QVariantHash record = Record(item);
    record.insert(QStringLiteral("RenderingStatus"), status);
    SetRecord(item, record);
}

void ResetStatus(QListWidgetItem* item)
{
    if (Status(item) == TASK_CANCELLED)
        SetStatus(item, TASK_NOT_DONE);
}

bool Selected(const QListWidgetItem* item)
{
    return Record(item).value(QStringLiteral("Selected")).toBool();
}

void SetSelected(QListWidgetItem* item, bool selected)
{
    QVariantHash record = Record(item);
    record.insert(QStringLiteral("Selected"), selected);
    SetRecord(item, record);
}

void SetProgress(QListWidgetItem* item, int percent)
{
    QVariantHash record = Record(item);
    // The value stays in the record when the status moves on; MyDelegate draws it only while the
    // status is TASK_RENDERING.
    record.insert(QStringLiteral("Progress"), percent);
    SetRecord(item, record);
}

} // namespace TaskItem

QDateTime JobFolderDateTime(const QString& folderName)
{
    // Only the part before the first dash is parsed, so the job name may hold dashes of its own:
    // "20240101000000000-new" gives midnight on 1 January 2024.
    const int dash = folderName.indexOf(QLatin1Char('-'));
    return QDateTime::fromString(dash < 0 ? folderName : folderName.left(dash),
                                 QStringLiteral("yyyyMMddhhmmsszzz"));
}

int InsertRowFor(const QListWidget* list, const QVariantHash& record)
{
    const QDateTime stamp = record.value(QStringLiteral("DateTime")).toDateTime();
    // Compares headers only, so the result is a header's row or the end of the list, and a job
    // cannot land among another job's tasks. With headers from March and January, one from
    // February goes in at January's row. Equal stamps do not count as older, so the newcomer goes
    // further down.
    for (int row = 0; row < list->count(); ++row) {
        const QListWidgetItem* item = list->item(row);
        if (TaskItem::IsTask(item))
            continue;
        const QDateTime other = TaskItem::Record(item).value(QStringLiteral("DateTime")).toDateTime();
        // An invalid stamp is older than every valid one.
        const bool older = stamp.isValid() ? (!other.isValid() || other < stamp) : false;
        if (older)
            return row;
    }
    return list->count();
}

void AddJob(QListWidget* list, ItemsByJob& index, const JobRunner* runner, const JobEntry& job)
{
    const QString jobName = job.first.first;
    const QString folder = job.first.second;
    QVariantHash record;
    // Name and folder together identify a job; the name alone may repeat.
    record.insert(QStringLiteral("TaskName"), jobName);
    record.insert(QStringLiteral("IsTask"), false);
    record.insert(QStringLiteral("DateTime"), JobFolderDateTime(folder));
    record.insert(QStringLiteral("TaskDir"), folder);
    int row = InsertRowFor(list, record);
    auto* header = new QListWidgetItem(jobName);
    header->setToolTip(jobName);
    // The record is set before the item enters the list, so the row is complete when the view
    // first sees it.
    TaskItem::SetRecord(header, record);
    // The list takes ownership here. The index holds bare pointers, so a row that is deleted must
    // leave the index as well.
    list->insertItem(row, header);
    index.insert(jobName, header);
    for (const QString& task : job.second) {
        QVariantHash taskRecord;
        taskRecord.insert(QStringLiteral("TaskName"), task);
        taskRecord.insert(QStringLiteral("IsTask"), true);
        taskRecord.insert(QStringLiteral("RenderingStatus"),
                          runner->IsTaskDone(folder, jobName, task) ? TASK_DONE : TASK_NOT_DONE);
        taskRecord.insert(QStringLiteral("TaskDir"), folder);
        auto* item = new QListWidgetItem(task);
        item->setToolTip(task);
        TaskItem::SetRecord(item, taskRecord);
        // Counts on from the header: with the header at row 3 the tasks take rows 4, 5 and so on,
        // in the job's order.
        list->insertItem(++row, item);
        index.insert(jobName, item);
    }
}

void UpdateSelectionMarks(QListWidget* list, const ItemsByJob& index)
{
    // Clears the old marks first, because the loop below only sets marks.
    for (int row = 0; row < list->count(); ++row)
        TaskItem::SetSelected(list->item(row), false);
    for (QListWidgetItem* item : list->selectedItems()) {
        TaskItem::SetSelected(item, true);
        if (TaskItem::IsTask(item))
            continue;
        const QString dir = TaskItem::Dir(item);
        // A selected header marks its own tasks too. The folder test leaves out rows of another
        // job with the same name; a selected task marks just itself.
        for (QListWidgetItem* row : index.values(TaskItem::Name(item))) {
            if (TaskItem::Dir(row) == dir)
                TaskItem::SetSelected(row, true);
        }
    }
}

QString ProgressToolTip(quint64 finishedMs, quint64 elapsedMs, int totalTasks, int currentTask, int percent)
{
    const sRenderingTimes times = GetRenderingTimes(finishedMs, elapsedMs, totalTasks, currentTask, percent);
    auto text = [](quint64 ms) {
        return ms ? millisecondsToQTime(qint64(ms)).toString(QStringLiteral("hh:mm:ss"))
                  : QStringLiteral("00:00:00");
    };
    // The four texts go in with a single arg call, which replaces all the placeholders in one
    // pass.
    return QStringLiteral("Task progress\n\tElapsed: %1\n\tRemaining: %2\nTotal progress:\n\tElapsed: "
                          "%3\n\tRemaining: %4")
        .arg(text(times.taskElapsed), text(times.taskRemaining), text(times.totalElapsed),
             text(times.totalRemaining));
}
