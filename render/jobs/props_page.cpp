/*
 * Edits one setting, the folder for queued jobs, through a line edit that also takes its value
 * from a folder dropped on the page. Load must come first, since it supplies the settings object
 * and connects the edit; from then on a finished edit or a drop goes through onTextChanged, which
 * writes the value. The three drag handlers share DroppedFolder, so what is accepted while
 * dragging is judged by the same rule at the drop.
 */
#include "props_page.h"

#include "file_reference_url.h"

#include <vorta/Settings.h>
#include <vortaui/Widgets.h>

#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QMimeData>

namespace jobfolio {

namespace {

const char* const kPathKey = "QueuedJobsPath";

// The dropped folder, or empty when the drag carries none.
QString DroppedFolder(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().isEmpty())
        return QString();
    // Only the first URL counts, even when several items are dragged. A URL that is not a local
    // file gives an empty path and is refused below, as is a plain file.
    const QString path = ResolveFileReferenceUrl(data->urls().first()).toLocalFile();
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return QString();
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

} // namespace

PropsPage::PropsPage()
{
    setWindowTitle(QStringLiteral("Job Manager"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // Created without a parent; adding it to the grid makes the page its owner.
    edit = new QLineEdit;
    edit->setObjectName(QStringLiteral("path"));
    edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    edit->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    grid->addWidget(new Label(QStringLiteral("Queued jobs path")), 0, 0);
    grid->addWidget(edit, 0, 1);
    auto* info = new Label(
        QStringLiteral("Use absolute path or keep empty to use the default folder. Requires restart."));
    info->setObjectName(QStringLiteral("info"));
    grid->addWidget(new QWidget, 1, 0);
    grid->addWidget(info, 1, 1);
    setAcceptDrops(true);
    setFixedWidth(462);
}

PropsPage::~PropsPage() = default;

void PropsPage::Load(ISettings* pageSettings)
{
    settings = pageSettings;
    // Load may run more than once. Without this, each call would add another connection and one
    // edit would be stored several times. On the first call there is nothing to disconnect.
    disconnect(edit, &QLineEdit::editingFinished, this, &PropsPage::onTextChanged);
    if (settings)
        edit->setText(settings->Value(QString::fromLatin1(kPathKey), QString()).toString());
    connect(edit, &QLineEdit::editingFinished, this, &PropsPage::onTextChanged);
}

void PropsPage::onTextChanged()
{
    // An empty text is stored too; the note on the page gives it the meaning of the default
    // folder.
    if (settings)
        settings->SetValue(QString::fromLatin1(kPathKey), QDir::toNativeSeparators(edit->text()));
}

void PropsPage::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedFolder(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void PropsPage::dragMoveEvent(QDragMoveEvent* event)
{
    // Answers each move by the same test as the enter event, so the cursor feedback stays
    // consistent.
    if (!DroppedFolder(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void PropsPage::dropEvent(QDropEvent* event)
{
    const QString folder = DroppedFolder(event->mimeData());
    if (folder.isEmpty()) {
        event->ignore();
        return;
    }
    edit->setText(folder);
    // setText does not emit editingFinished, so the new folder has to be stored by a direct call.
    onTextChanged();
    event->acceptProposedAction();
}

} // namespace jobfolio
