/*
 * Builds the row of buttons under a finished picture and handles what they do. Log and Share
 * toggle a secondary panel: ClosePanel first removes whatever is open, then OpenPanel wraps the
 * new content in a frame and gives it to the holder. The state of an open panel is spread over
 * openPanel_, the visible callout and the button's caption, and these have to change together. A
 * panel may be closed by its button or vanish by itself, in which case onPanelDestroyed restores
 * the row. Saving and copying work on the image reference held since construction.
 */
#include "panel_done.h"

#include "panel_holder.h"
#include "panel_share.h"
#include "render_steps_context.h"

#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Images.h>
#include <vorta/UserInterface.h>
#include <vortaui/Widgets.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QGridLayout>
#include <QIcon>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QVBoxLayout>

#include <memory>

namespace {

const char* const kCloseIcon = ":/render-ui-close.png";
const char* const kShareIcon = ":/render-ui-share.png";

} // namespace

PanelDone::PanelDone(IUserInterface* userInterface, IImage* image, IPanelHolder* holder,
                     const QStringList* logLines, bool draft)
    : QFrame(nullptr), userInterface_(userInterface), resultImage_(image), holder_(holder),
      logLines_(logLines)
{
    // Balanced by Release() in the destructor, so the image outlives the caller's own reference.
    if (resultImage_)
        resultImage_->AddRef();

    // Row 1 holds the buttons and row 0 the callouts, each in the column of its button. The
    // stretching columns 1 and 4 keep Save and More in the middle.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    logButton_ = new Button(QString(), this);
    logButton_->setObjectName(QStringLiteral("log"));
    logButton_->setIconSize(QSize(24, 24));
    logButton_->setCheckable(true);
    connect(logButton_, &QPushButton::clicked, this, &PanelDone::onLog);
    grid->addWidget(logButton_, 1, 0);
    grid->setColumnStretch(1, 1);

    saveButton_ = new Button(QStringLiteral("Save"), this);
    saveButton_->setObjectName(QStringLiteral("save"));
    connect(saveButton_, &QPushButton::clicked, this, &PanelDone::onSave);
    grid->addWidget(saveButton_, 1, 2);

    auto* copy = new QAction(QStringLiteral("Copy to Clipboard"), this);
    connect(copy, &QAction::triggered, this, &PanelDone::onCopy);
    auto* production = new QAction(QStringLiteral("Render at Production Quality"), this);
    connect(production, &QAction::triggered, this, &PanelDone::onRenderProduct);
    menu_ = new QMenu(QStringLiteral("More"), this);
    menu_->addAction(copy);
    menu_->addSeparator();
    menu_->addAction(production);
    moreButton_ = new Button(QStringLiteral("More"), this);
    moreButton_->setObjectName(QStringLiteral("more"));
    moreButton_->setMenu(menu_);
    // Only a draft can be repeated at production quality; after a production rendering the entry
    // stays visible but disabled.
    production->setEnabled(draft);
    IApplicationContext* context = RenderStepsContext();
    if (context && context->JobManager()) {
        auto* later = new QAction(QStringLiteral("Render Later at Production"), this);
        connect(later, &QAction::triggered, this, &PanelDone::onRenderLater);
        menu_->addAction(later);
        later->setEnabled(draft);
    }
    grid->addWidget(moreButton_, 1, 3);
    grid->setColumnStretch(4, 1);

    shareButton_ = new Button(QString(), this);
    shareButton_->setIconSize(QSize(24, 24));
    shareButton_->setObjectName(QStringLiteral("share"));
    shareButton_->setCheckable(true);
    connect(shareButton_, &QPushButton::clicked, this, &PanelDone::onShare);
    grid->addWidget(shareButton_, 1, 5);
    // Reserves the callout row even while both callouts are hidden, so that showing one of up to
    // this height does not push the buttons down.
    grid->setRowMinimumHeight(0, 25);

    logCallout_ = new Label(QString(), this);
    logCallout_->setObjectName(QStringLiteral("callout1"));
    grid->addWidget(logCallout_, 0, 0);
    shareCallout_ = new Label(QString(), this);
    shareCallout_->setObjectName(QStringLiteral("callout2"));
    grid->addWidget(shareCallout_, 0, 5);

    // SetButtonState uses both buttons, so this has to come after they are created.
    SetButtonState(true, false);
    SetButtonState(false, false);
    // Hidden explicitly, because Qt would otherwise show these children together with the panel.
    // ClosePanel also takes a callout that is not hidden as the sign of an open panel.
    logCallout_->hide();
    shareCallout_->hide();
}

PanelDone::~PanelDone()
{
    // The open panel belongs to the dialog; it must not call back into a panel that is gone.
    if (openPanel_) {
        // Adding the content to the layout made it a child of the frame, so this loop reaches it.
        // The layout is a child too, but has no such connection.
        for (QObject* child : openPanel_->children())
            disconnect(child, &QObject::destroyed, this, &PanelDone::onPanelDestroyed);
    }
    if (resultImage_)
        resultImage_->Release();
}

// The panel is constructed without a parent, so there is no dialog yet whose default button Save
// could become; by the time it is shown it can be inside one.
void PanelDone::showEvent(QShowEvent* event)
{
    saveButton_->setDefault(true);
    QFrame::showEvent(event);
}

// Opening leaves the checked state alone, since the click that opened the panel has already
// checked the button. Closing unchecks it, also when the panel was closed by other means.
void PanelDone::SetButtonState(bool log, bool open)
{
    Button* button = log ? logButton_ : shareButton_;
    if (open) {
        button->setText(QStringLiteral("Close"));
        button->setIcon(QIcon(QString::fromLatin1(kCloseIcon)));
        return;
    }
    if (log) {
        button->setText(QStringLiteral("Log"));
        button->setIcon(QIcon());
    } else {
        button->setText(QStringLiteral("Share"));
        button->setIcon(QIcon(QString::fromLatin1(kShareIcon)));
    }
    button->setChecked(false);
}

void PanelDone::DeleteOpenHolder()
{
    // Cleared first, so that the content's destroyed() finds no open panel to tidy up.
    QFrame* frame = openPanel_;
    openPanel_ = nullptr;
    delete frame;
}

// The result tells the click handlers whether to stop. With the share panel open, a click on Share
// closes it and returns true, so nothing opens; a click on Log closes it too but returns false,
// and onLog goes on to open the list. A null callout closes either panel and returns false.
bool PanelDone::ClosePanel(Label* callout)
{
    // isHidden() reports the callout's own flag, whereas isVisible() would also be false whenever
    // a parent is not shown.
    if (callout && !callout->isHidden()) {
        SetButtonState(callout == logCallout_, false);
        DeleteOpenHolder();
        callout->hide();
        saveButton_->setAutoDefault(true);
        saveButton_->setDefault(true);
        saveButton_->setFocus();
        return true;
    }
    if (!logCallout_->isHidden()) {
        SetButtonState(true, false);
        DeleteOpenHolder();
        logCallout_->hide();
        logButton_->setChecked(false);
        return false;
    }
    if (!shareCallout_->isHidden()) {
        SetButtonState(false, false);
        DeleteOpenHolder();
        shareCallout_->hide();
        shareButton_->setChecked(false);
        return false;
    }
    return false;
}

// Callers run ClosePanel first: openPanel_ holds a single frame, and opening over another would
// lose track of it. The content becomes a child of the frame and is deleted with it. If the holder
// refuses the frame, the content is gone too when the exception reaches the caller.
void PanelDone::OpenPanel(Label* callout, QWidget* content)
{
    connect(content, &QObject::destroyed, this, &PanelDone::onPanelDestroyed);
    const bool log = callout == logCallout_;
    SetButtonState(log, true);
    callout->show();
    auto* frame = new QFrame(nullptr);
    frame->setObjectName(QStringLiteral("panelHolder"));
    auto* layout = new QVBoxLayout(frame);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    // Set before installing, so that the failure path below can delete the frame through
    // DeleteOpenHolder.
    openPanel_ = frame;
    try {
        holder_->InstallPanel(frame);
    } catch (const Exception&) {
        // Undoes the steps above, then passes the exception on to onLog or onShare, which shows
        // the message.
        disconnect(content, &QObject::destroyed, this, &PanelDone::onPanelDestroyed);
        DeleteOpenHolder();
        callout->hide();
        SetButtonState(log, false);
        throw;
    }
}

void PanelDone::onLog()
{
    try {
        if (ClosePanel(logCallout_))
            return;
        auto* list = new QListWidget(nullptr);
        list->setObjectName(QStringLiteral("log"));
        list->setSelectionMode(QAbstractItemView::NoSelection);
        list->setFocusPolicy(Qt::StrongFocus);
        list->setAttribute(Qt::WA_MacShowFocusRect, false);
        list->setAttribute(Qt::WA_LayoutUsesWidgetRect, true);
        // The lines are copied into the list as it opens; lines logged afterwards appear only when
        // it is opened again.
        if (logLines_)
            list->addItems(*logLines_);
        OpenPanel(logCallout_, list);
    } catch (const Exception& e) {
        if (userInterface_)
            userInterface_->ShowMessage(e.GetMessage(), this);
    }
}

void PanelDone::onShare()
{
    try {
        if (ClosePanel(shareCallout_))
            return;
        auto* share = new PanelShare(userInterface_, resultImage_, shareButton_);
        OpenPanel(shareCallout_, share);
    } catch (const Exception& e) {
        if (userInterface_)
            userInterface_->ShowMessage(e.GetMessage(), this);
    }
}

// Runs when the content goes away by itself. By then only its QObject part is left, so the pointer
// serves for nothing but the disconnect. During DeleteOpenHolder openPanel_ is already null and
// this returns at once.
void PanelDone::onPanelDestroyed(QObject* content)
{
    if (!openPanel_)
        return;
    disconnect(content, &QObject::destroyed, this, &PanelDone::onPanelDestroyed);
    QFrame* frame = openPanel_;
    openPanel_ = nullptr;
    // Deferred, because the content is still being destroyed and the frame is its parent.
    frame->deleteLater();
    logCallout_->hide();
    shareCallout_->hide();
    logButton_->setChecked(false);
    shareButton_->setChecked(false);
    SetButtonState(false, false);
    SetButtonState(true, false);
    saveButton_->setAutoDefault(true);
    saveButton_->setDefault(true);
    saveButton_->setFocus();
}

// Leaves quietly when no dialog is available or no path comes back; other failures are thrown and
// end in the message below.
void PanelDone::onSave()
{
    IApplicationContext* context = RenderStepsContext();
    std::unique_ptr<ISaveDialog> dialog;
    try {
        IImageManager* images = context ? context->ImageManager() : nullptr;
        const QList<ImageSavingFormat> formats =
            images ? images->GetSavingFormats() : QList<ImageSavingFormat>();
        // A missing image manager also gives an empty list, so past this check images is not null.
        if (formats.isEmpty())
            throw Exception(QStringLiteral("Can't save image: no saving plugins found"));
        if (!userInterface_)
            return;
        dialog.reset(userInterface_->CreateSaveDialog(2, this));
        if (!dialog)
            return;
        for (const ImageSavingFormat& format : formats)
            dialog->AddType(format.name, format.ext);
        const QString path = dialog->Show(QStringLiteral("Save Image"), QString(), QString());
        if (path.isEmpty())
            return;
        const QString suffix = QFileInfo(path).suffix();
        const ImageSavingFormat* chosen = nullptr;
        // The suffix is what follows the last dot, compared without case: "Photo.PNG" finds the
        // format with the extension "png". A name without a dot has an empty suffix. chosen points
        // into formats, which has to live until the saver is done.
        for (const ImageSavingFormat& format : formats) {
            if (format.ext.compare(suffix, Qt::CaseInsensitive) == 0) {
                chosen = &format;
                break;
            }
        }
        if (!chosen)
            throw Exception(
                QStringLiteral("Can't find an image saving plugin for extension '%1'").arg(suffix));
        std::unique_ptr<IImageSaver> saver(images->CreateSaver(chosen->mime));
        if (!saver)
            throw Exception(QStringLiteral("Can't create image saving plugin instance for mime type '%1' and "
                                           "extension '%2'")
                                .arg(chosen->mime, suffix));
        const QByteArray bytes = saver->Save(resultImage_);
        // Savers answer an encoding failure with no bytes; an empty file would look like a save.
        if (bytes.isEmpty())
            throw Exception(QStringLiteral("Can't encode the image as '%1'").arg(chosen->mime));
        SaveDataToFile(path, bytes);
    } catch (const Exception& e) {
        if (userInterface_)
            userInterface_->ShowMessage(e.GetMessage(), this);
    }
}

void PanelDone::onCopy()
{
    if (!resultImage_)
        return;
    IImage* display = resultImage_->Convert(0);
    if (!display)
        return;
    // QImage only wraps the bytes, so display must stay referenced until the pixmap is made. Rows
    // are taken as four bytes per pixel without padding: 800 pixels make 3200 bytes.
    const QImage picture(display->GetBytes(), display->GetWidth(), display->GetHeight(),
                         display->GetWidth() * 4, QImage::Format_ARGB32);
    // fromImage copies the pixels, so the display image can go at once.
    const QPixmap pixmap = QPixmap::fromImage(picture);
    display->Release();
    QApplication::clipboard()->setPixmap(pixmap, QClipboard::Clipboard);
}

// The false asks for a rendering that is not a draft; the panel only emits the request and leaves
// the work to the receiver.
void PanelDone::onRenderProduct()
{
    emit repeat(false);
}

void PanelDone::onRenderLater()
{
    emit repeatLater(false);
}
