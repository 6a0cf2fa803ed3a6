/*
 * Keeps the ordered list of pictures from which the batch job makes its tasks. The "+" button and
 * a drop both end in AddImage after a duplicate check; each row shows the file name and keeps the
 * full path in its tooltip, which Images later reads back. Adding and removing rows report whether
 * Next may be pressed, and the current row decides whether "-" is enabled. The two fitting options
 * start from the scene's metadata and then follow the check boxes.
 */
#include "batch_second_panel.h"

#include "batch_list_widget.h"
#include "file_reference_url.h"
#include "render_steps_context.h"

#include <vorta/Functions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Scene.h>
#include <vorta/UserInterface.h>
#include <vortaui/Widgets.h>

#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QMimeData>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace {

IImageManager* ImageManager()
{
    IApplicationContext* context = RenderStepsContext();
    return context ? context->ImageManager() : nullptr;
}

QString SortKey(const QString& path)
{
    // The key ends at the file name's first dot and is compared as text, not as a number:
    // "img10.png" comes before "img2.png". Files such as "a.png" and "a.jpg" have equal keys and
    // may come out in either order.
    return QFileInfo(path).baseName().toLower();
}

bool LessByBaseName(const QString& a, const QString& b)
{
    return SortKey(a) < SortKey(b);
}

BatchSecondPanel::ImageChooser& Chooser()
{
    // One chooser shared by all pages of this type. It starts as an empty function, which makes
    // onAdd use the open dialog.
    static BatchSecondPanel::ImageChooser chooser;
    return chooser;
}

} // namespace

BatchSecondPanel::BatchSecondPanel(IScene* scene, IDocumentContext* document, QWidget* parent)
    : IRenderingWizardPanel(parent), scene_(scene), document_(document)
{
    setWindowTitle(QStringLiteral("Images Selection"));
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);

    auto* title = new Label(QStringLiteral(" Select images for rendering"), this);
    title->setObjectName(QStringLiteral("title"));
    title->setAlignment(Qt::AlignLeft);

    // Created without a parent, as its constructor takes none; the page becomes its parent and
    // owner when the layouts that hold it are joined to the page's layout.
    list_ = new ListWidget;
    list_->setObjectName(QStringLiteral("list"));
    list_->setDragEnabled(true);
    list_->setDragDropMode(QAbstractItemView::DragDrop);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setFocusPolicy(Qt::StrongFocus);
    list_->setAttribute(Qt::WA_MacShowFocusRect, false);
    list_->setAttribute(Qt::WA_LayoutUsesWidgetRect, true);
    connect(list_, &QListWidget::currentRowChanged, this, &BatchSecondPanel::onMtlSelected);
    connect(list_, &ListWidget::startDrag, this, &BatchSecondPanel::onStartDrag);
    connect(list_, &ListWidget::startDrop, this, &BatchSecondPanel::onStartDrop);

    auto* add = new Button(QStringLiteral("+"), this);
    remove_ = new Button(QStringLiteral("-"), this);
    for (Button* button : {add, remove_}) {
        // Keeps the Enter key in the dialog from pressing "+" or "-".
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(add, &Button::clicked, this, &BatchSecondPanel::onAdd);
    connect(remove_, &Button::clicked, this, &BatchSecondPanel::onRemove);
    // The list starts without a current row; onMtlSelected enables the button once there is one.
    remove_->setEnabled(false);
    auto* info = new Label(QStringLiteral("Drag and drop images to the list above"), this);
    info->setObjectName(QStringLiteral("info"));
    info->setAlignment(Qt::AlignLeft);
    info->setWordWrap(false);

    auto* buttons = new QFrame(this);
    buttons->setObjectName(QStringLiteral("buttons"));
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(10, 10, 10, 10);
    buttonRow->setSpacing(10);
    buttonRow->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    buttonRow->addWidget(add);
    buttonRow->addWidget(remove_);
    buttonRow->addSpacing(10);
    buttonRow->addWidget(info);

    // Read into the members directly, because setChecked does not emit clicked and the slots below
    // run only when the user clicks.
    fitToImages_ = scene_->GetMetadata(QStringLiteral("render.batch_fit_to_images"), false).toBool();
    fitToView_ = scene_->GetMetadata(QStringLiteral("render.batch_fit_to_view"), false).toBool();
    auto* fitImages = new CheckBox(QStringLiteral("Fit the shape to images"), 0, this);
    auto* fitView = new CheckBox(QStringLiteral("Fit the shape to view"), 0, this);
    fitImages->setChecked(fitToImages_);
    fitView->setChecked(fitToView_);
    connect(fitImages, &CheckBox::clicked, this, &BatchSecondPanel::onFitToImages);
    connect(fitView, &CheckBox::clicked, this, &BatchSecondPanel::onFitToView);

    auto* options = new Label(QStringLiteral("Options"), this);
    options->setObjectName(QStringLiteral("title"));
    options->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* right = new QFrame(this);
    right->setObjectName(QStringLiteral("right"));
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(0);
    rightColumn->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    rightColumn->addWidget(options);
    rightColumn->addWidget(fitImages);
    rightColumn->addWidget(fitView);

    auto* leftColumn = new QVBoxLayout;
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(0);
    leftColumn->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    leftColumn->addWidget(list_);
    leftColumn->addWidget(buttons);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(25);
    row->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    row->addLayout(leftColumn);
    row->addWidget(right);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 40, 30, 25);
    layout->setSpacing(10);
    layout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    layout->addWidget(title);
    layout->addLayout(row);
}

void BatchSecondPanel::OnEnter()
{
    emit buttonNextEnabled(list_->count() > 0);
}

QStringList BatchSecondPanel::Images() const
{
    QStringList paths;
    // The row's text is only a file name, so the path has to come from the tooltip. Row order
    // becomes task order.
    for (int row = 0; row < list_->count(); ++row)
        paths << list_->item(row)->data(Qt::ToolTipRole).toString();
    return paths;
}

bool BatchSecondPanel::IsListed(const QString& path) const
{
    const QFileInfo file(path);
    // The name search only narrows the candidates; comparing the paths decides. Two different
    // files called "front.png" in separate folders can therefore both be listed.
    for (QListWidgetItem* item : list_->findItems(file.fileName(), Qt::MatchFixedString)) {
        if (QFileInfo(item->data(Qt::ToolTipRole).toString()) == file)
            return true;
    }
    return false;
}

void BatchSecondPanel::AddImage(const QString& path)
{
    const QFileInfo file(path);
    auto* item = new QListWidgetItem(file.fileName());
    // The tooltip is data as well as display: Images and IsListed read the path from it, so
    // changing its text would change what the job renders.
    item->setData(Qt::ToolTipRole, ForceNativeSeparators(file.absoluteFilePath()));
    list_->addItem(item);
    emit buttonNextEnabled(list_->count() > 0);
}

void BatchSecondPanel::SetImageChooser(const ImageChooser& chooser)
{
    Chooser() = chooser;
}

void BatchSecondPanel::onAdd()
{
    IUserInterface* ui = document_ ? document_->UserInterface() : nullptr;
    const QString path = Chooser() ? Chooser()(ImageManager(), ui, QString())
                                   : ShowOpenDialogForImages(ImageManager(), ui, QString());
    if (path.isEmpty() || IsListed(path))
        return;
    AddImage(path);
}

void BatchSecondPanel::onRemove()
{
    const int row = list_->currentRow();
    // takeItem gives up the list's ownership of the row, so it must be deleted here. With no
    // current row the index is -1 and nothing is removed.
    if (row >= 0)
        delete list_->takeItem(row);
    emit buttonNextEnabled(list_->count() > 0);
}

void BatchSecondPanel::onFitToImages(bool on)
{
    fitToImages_ = on;
}

void BatchSecondPanel::onFitToView(bool on)
{
    fitToView_ = on;
}

void BatchSecondPanel::onMtlSelected(int row)
{
    remove_->setEnabled(row >= 0);
}

void BatchSecondPanel::onStartDrag() {}

void BatchSecondPanel::onStartDrop(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (!data || !data->hasUrls()) {
        event->ignore();
        return;
    }
    QStringList paths;
    // A URL that is not a local file gives an empty path, which the isFile test below drops.
    for (const QUrl& url : data->urls())
        paths << ResolveFileReferenceUrl(url).toLocalFile();
    // Makes the order of the new rows independent of the order in which the drag delivered the
    // files. Rows already in the list stay in front, unsorted.
    std::sort(paths.begin(), paths.end(), LessByBaseName);
    bool added = false;
    for (const QString& path : paths) {
        const QFileInfo file(path);
        // Folders and missing files are skipped. The duplicate check sees rows added earlier in
        // this loop, so a file that occurs twice in one drop is added once.
        if (!file.isFile() || IsListed(path))
            continue;
        const QString absolute = file.absoluteFilePath();
        // Tested for each file, since the list lets a drag in when just one of its files is
        // loadable.
        if (!CanLoadImage(absolute, ImageManager()))
            continue;
        AddImage(absolute);
        added = true;
    }
    // A drop that adds no row, for example one of pictures already listed, is reported to its
    // source as ignored.
    if (added)
        event->accept();
    else
        event->ignore();
}
