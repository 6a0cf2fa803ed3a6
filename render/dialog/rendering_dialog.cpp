/*
 * Runs one rendering after another in a single dialog: a renderer is created from the settings,
 * the panels are built, and a zero timer starts it once the event loop runs. Progress signals
 * refresh the picture, and the first done() closes the dialog, logs a crash or swaps the progress
 * panel for the result panel, whose repeat signal begins the cycle again with a new renderer. The
 * finished_ flag governs closing: while it is false and a renderer exists, a close only asks the
 * renderer to stop.
 */
#include "rendering_dialog.h"

#include "panel_done.h"
#include "panel_progress.h"
#include "preview_panel.h"
#include "render_steps_context.h"
#include "rendering_parameters_panel.h"

#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Images.h>
#include <vorta/Logging.h>
#include <vorta/Scene.h>
#include <vorta/Settings.h>
#include <vorta/UserInterface.h>

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QLocale>
#include <QScreen>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const char* const kDefaultRenderer = "renderer.builtin.raytracer";
// Milliseconds between two preview refreshes; this shorter interval applies to drafts started with
// the wizard's choices.
const int kWizardDraftPreviewInterval = 1000;
const int kPreviewInterval = 5000;
const int kSecondaryPanelHeight = 330;

IApplicationContext* Context()
{
    return RenderStepsContext();
}

// Null without a context; callers then fall back to their defaults.
ISettings* Settings()
{
    IApplicationContext* context = Context();
    return context ? context->Settings() : nullptr;
}

} // namespace

RenderingDialog::RenderingDialog(IScene* scene, ILogger* logger, IUserInterface* userInterface)
    : QDialog(nullptr), userInterface_(userInterface), scene_(scene), logger_(logger)
{
    Construct();
    Initialize();
}

RenderingDialog::RenderingDialog(IScene* scene, ILogger* logger, IUserInterface* userInterface,
                                 const QSize& size, const QString& rendererId, bool draft)
    : QDialog(nullptr), userInterface_(userInterface), scene_(scene), logger_(logger)
{
    Construct();
    // Must come before Initialize, which reads the renderer and the draft mode back from the
    // settings.
    ApplyWizardChoices(size, rendererId, draft);
    Initialize();
}

RenderingDialog::~RenderingDialog()
{
    DeleteRenderer();
    // Left over when the dialog goes before a done() has removed it; otherwise null, which delete
    // ignores.
    delete progressIndicator_;
}

void RenderingDialog::Construct()
{
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    finished_ = false;
    hasPreview_ = false;
    draftQuality_ = false;
    previewInterval_ = kPreviewInterval;
}

void RenderingDialog::ApplyWizardChoices(const QSize& size, const QString& rendererId, bool draft)
{
    if (ISettings* settings = Settings()) {
        settings->SetValue(QStringLiteral("Render/Program"), rendererId);
        settings->SetValue(QStringLiteral("Render/Draft"), draft);
        settings->SetValue(QStringLiteral("Render/DPI"),
                           scene_ ? scene_->GetMetadata(QStringLiteral("render.dpi"), 72) : QVariant(72));
    }
    SetRenderSize(scene_, size);
    previewInterval_ = draft ? kWizardDraftPreviewInterval : kPreviewInterval;
}

void RenderingDialog::Initialize()
{
    ISettings* settings = Settings();
    CreateRenderer(settings && QVariantToBool(settings->Value(QStringLiteral("Render/Draft"), false)));
    SetupPanels();
    // Deferred so that the constructor can return, and the caller show the dialog, before the
    // renderer starts.
    QTimer::singleShot(0, this, &RenderingDialog::internalStart);
}

void RenderingDialog::DeleteRenderer()
{
    if (!renderer_)
        return;
    // A renderer may report done() while it goes; nobody here listens to an old one.
    disconnect(renderer_, nullptr, this, nullptr);
    IRender* old = renderer_;
    // Cleared before the delete, so that code reached during the destruction sees no renderer.
    renderer_ = nullptr;
    delete old;
}

void RenderingDialog::CreateRenderer(bool draft)
{
    draftQuality_ = draft;
    // The old renderer is deleted before the new one is requested, so an exception below leaves
    // renderer_ null.
    DeleteRenderer();
    const float aspect = scene_ && scene_->GetCamera() ? scene_->GetCamera()->GetAspect() : 0.0f;
    const QSize size = AdjustResolution(GetRenderSize(scene_), aspect, false);
    ISettings* settings = Settings();
    const QString id =
        settings ? settings->Value(QStringLiteral("Render/Program"), QString::fromLatin1(kDefaultRenderer))
                       .toString()
                 : QString::fromLatin1(kDefaultRenderer);
    // internalStart reads width and height back from here to size the window.
    renderParams_.clear();
    renderParams_.insert(QStringLiteral("width"), size.width());
    renderParams_.insert(QStringLiteral("height"), size.height());
    renderParams_.insert(QStringLiteral("draft"), draftQuality_);
    if (logger_)
        logger_->Info(QStringLiteral("Rendering using engine: %1").arg(id));
    IApplicationContext* context = Context();
    if (!context || !context->Renderers())
        throw LogicException(QStringLiteral("No renderers are available"));
    renderer_ = context->Renderers()->CreateRendering(id, scene_, logger_, renderParams_);
    if (!renderer_)
        throw Exception(QStringLiteral("The renderer '%1' could not be created").arg(id));
}

void RenderingDialog::SetupPanels()
{
    // Empties the dialog for a repeat; on the first run there is nothing to remove. Direct
    // children are enough, since deeper ones go with their parents, and a secondary panel still
    // open is among them.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        layout()->removeWidget(child);
        child->hide();
        // A repeat comes from the result panel's own signal, so that panel must survive until the
        // handler returns.
        child->deleteLater();
    }
    picturePanel_ = nullptr;
    panelFrame_ = nullptr;
    bottomPanel_ = nullptr;
    setWindowTitle(QStringLiteral("Rendering..."));

    hasPreview_ = false;
    if (IRenderPreview* preview = qobject_cast<IRenderPreview*>(renderer_)) {
        previewImage_ = PreviewImage{};
        preview->GetPreview(previewImage_);
        // Only tightly packed rows of four bytes a pixel are accepted, such as 640 pixels in 2560
        // bytes, because onProgress wraps this memory directly as ARGB32.
        hasPreview_ = previewImage_.pixelFormat == 0 &&
                      previewImage_.bytesPerLine == previewImage_.pixelWidth * 4 && previewImage_.pixels &&
                      previewImage_.pixelWidth > 0 && previewImage_.pixelHeight > 0;
    }

    picturePanel_ = new PreviewPanel(this);
    picturePanel_->setObjectName(QStringLiteral("preview"));
    picturePanel_->setFocusPolicy(Qt::StrongFocus);
    panelFrame_ = new QFrame(this);
    panelFrame_->setObjectName(QStringLiteral("panel"));
    // The picture takes the room the panels leave.
    static_cast<QVBoxLayout*>(layout())->addWidget(picturePanel_, 1);
    layout()->addWidget(panelFrame_);

    auto* frameLayout = new QVBoxLayout(panelFrame_);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(0);
    // The panel keeps the address of totalTimer_, which internalStart resets just before the
    // renderer starts.
    auto* progress = new PanelProgress(renderer_, &totalTimer_);
    frameLayout->addWidget(progress);
    bottomPanel_ = progress;

    if (renderer_) {
        connect(renderer_, &IRender::done, this, &RenderingDialog::onDone);
        connect(renderer_, &IRender::progress, this, &RenderingDialog::onProgress);
        connect(renderer_, &IRender::log, this, &RenderingDialog::onLog);
    }
}

void RenderingDialog::internalStart()
{
    try {
        const QSize image(renderParams_.value(QStringLiteral("width")).toInt(),
                          renderParams_.value(QStringLiteral("height")).toInt());
        // Forces the pending layout; otherwise the bottom panel's height used below might not be
        // final.
        if (layout())
            layout()->activate();
        QSize window = GetOptimalRenderWindowSize(image, QSize(650, 450), QSize(1000, 800),
                                                  bottomPanel_ ? bottomPanel_->height() : 0);
        QScreen* screen = this->screen();
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen) {
            const int available = screen->availableGeometry().height();
            // With 760 usable pixels a window 800 high becomes 720, leaving 40 free, while one of
            // 750 stays as it is.
            if (window.height() > available)
                window.setHeight(available - 40);
        }
        setFixedSize(window);
        // Both timers start before the renderer, since progress may be reported as soon as it
        // runs.
        totalTimer_.Start();
        previewTimer_.Start();
        if (!renderer_)
            throw LogicException(QStringLiteral("There is no renderer to start"));
        renderer_->Start(true);
        if (userInterface_) {
            progressIndicator_ = userInterface_->CreateProgressIndicator();
            if (progressIndicator_) {
                progressIndicator_->SetValue(0);
                progressIndicator_->SetMaximum(100);
            }
        }
    } catch (const Exception& e) {
        // The exception may have come after the renderer started, for example from the progress
        // indicator, so it is stopped before the dialog closes.
        if (renderer_) {
            try {
                renderer_->Stop();
            } catch (const Exception&) {
                // Already failing; the first message is the one to show.
            }
        }
        if (userInterface_)
            userInterface_->ShowMessage(e.GetMessage(), this);
        // The base class is called directly: this class's reject() would only ask an unfinished
        // renderer to stop and leave the dialog open.
        QDialog::reject();
    }
}

void RenderingDialog::onProgress(int percent)
{
    if (!hasPreview_)
        return;
    if (progressIndicator_)
        progressIndicator_->SetValue(percent);
    // Below 5 percent each report refreshes the picture, after that only once the interval has
    // passed. At 40 percent, 3000 ms after the last refresh and with an interval of 5000, nothing
    // is drawn.
    if (percent >= 5 && previewTimer_.Elapsed() <= previewInterval_)
        return;
    // Wraps the preview memory without copying; the picture panel gets a deep copy, so its picture
    // does not change while the rendering goes on.
    const QImage buffer(static_cast<const uchar*>(previewImage_.pixels), int(previewImage_.pixelWidth),
                        int(previewImage_.pixelHeight), int(previewImage_.bytesPerLine),
                        QImage::Format_ARGB32);
    if (picturePanel_)
        picturePanel_->SetImage(buffer.copy());
    previewTimer_.Start();
}

void RenderingDialog::onDone(eRenderExitCode code)
{
    // Receivers act on the first done() of a rendering (a renderer may add one on Stop).
    if (finished_)
        return;
    finished_ = true;
    if (progressIndicator_) {
        progressIndicator_->SetState(0);
        delete progressIndicator_;
        progressIndicator_ = nullptr;
    }
    switch (code) {
    case RENDER_EXIT_ERROR:
    case RENDER_EXIT_CRASHED:
        // The dialog stays open with what it last showed; finished_ is already set, so the next
        // close goes through.
        if (logger_)
            logger_->Error(QStringLiteral("Render has exited unexpectedly or crashed"));
        break;
    case RENDER_EXIT_CANCELLED:
        QDialog::reject();
        break;
    case RENDER_EXIT_FINISHED:
        // On false, ShowResult has already rejected the dialog, so there is nothing to bring to
        // the front.
        if (!ShowResult())
            return;
        activateWindow();
        // A duration of zero keeps the alert up until the window becomes active.
        QApplication::alert(this, 0);
        break;
    }
}

bool RenderingDialog::ShowResult()
{
    const int dpi = GetRenderDpi(scene_, Settings());
    IImage* image = nullptr;
    try {
        image = renderer_ ? renderer_->GetResult(dpi) : nullptr;
        if (!image)
            throw Exception(QStringLiteral("The renderer gave no image"));
    } catch (const Exception& e) {
        if (userInterface_)
            userInterface_->ShowMessage(
                QStringLiteral("Failed to obtain the rendered image:\n%1").arg(e.GetMessage()), this);
        QDialog::reject();
        return false;
    }
    setWindowTitle(QStringLiteral("Rendering done"));
    // Logged before the result panel is built, so the line is already among the log lines it
    // receives.
    onLog(QStringLiteral("Elapsed time: %1")
              .arg(millisecondsToQTime(totalTimer_.Elapsed()).toString(QStringLiteral("h:mm:ss.zzz"))));

    if (bottomPanel_) {
        panelFrame_->layout()->removeWidget(bottomPanel_);
        bottomPanel_->hide();
        bottomPanel_->deleteLater();
    }
    auto* done = new PanelDone(userInterface_, image, this, &logLines_, draftQuality_);
    connect(done, &PanelDone::repeat, this, &RenderingDialog::onRepeat);
    connect(done, &PanelDone::repeatLater, this, &RenderingDialog::onRepeatLater);
    panelFrame_->layout()->addWidget(done);
    if (panelFrame_->isVisible())
        done->show();
    bottomPanel_ = done;

    // Converted before this method gives up its hold on the original, which the result panel keeps
    // for itself. If the conversion gives null, the last preview stays on screen.
    IImage* display = image->Convert(0);
    image->Release();
    if (display) {
        // This only refers to the bytes of display, so the deep copy has to be made before
        // Release.
        const QImage picture(display->GetBytes(), display->GetWidth(), display->GetHeight(),
                             display->GetWidth() * 4, QImage::Format_ARGB32);
        if (picturePanel_)
            picturePanel_->SetImage(picture.copy());
        display->Release();
    }
    return true;
}

void RenderingDialog::onLog(const QString& text)
{
    // The dialog's own lines carry the time of day; the logger gets the bare text.
    logLines_.append(QStringLiteral("%1: %2").arg(
        QLocale::system().toString(QTime::currentTime(), QLocale::ShortFormat), text));
    if (logger_)
        logger_->Info(text);
}

void RenderingDialog::onRepeat(bool draft)
{
    // Without this reset the new renderer's done() would be ignored, and a close would not stop
    // it.
    finished_ = false;
    try {
        CreateRenderer(draft);
    } catch (const Exception& e) {
        // The old renderer is gone; the result panel keeps its own picture, and the dialog
        // closes at once from here on.
        finished_ = true;
        if (userInterface_)
            userInterface_->ShowMessage(QStringLiteral("External rendering error:\n%1").arg(e.GetMessage()),
                                        this);
        return;
    }
    SetupPanels();
    QTimer::singleShot(0, this, &RenderingDialog::internalStart);
}

void RenderingDialog::onRepeatLater(bool draft)
{
    // The dialog is closed first, so receivers of the signal find it already accepted.
    accept();
    emit repeatLater(draft);
}

void RenderingDialog::reject()
{
    // Closing during a rendering is only a request: the dialog stays open until onDone receives
    // the cancelled code and closes it.
    if (renderer_ && !finished_) {
        try {
            renderer_->Stop();
        } catch (const Exception& e) {
            if (userInterface_)
                userInterface_->ShowMessage(e.GetMessage(), this);
        }
        return;
    }
    QDialog::reject();
}

void RenderingDialog::InstallPanel(QWidget* panel)
{
    if (secondaryPanel_)
        throw LogicException(QStringLiteral("Can't install secondary panel while another one is active"));
    secondaryPanel_ = panel;
    panel->setParent(this);
    QRect rect = picturePanel_ ? picturePanel_->geometry() : QRect(0, 0, width(), height());
    // The bottom of a QRect is inclusive, hence the minus one: a picture of 450 rows starting at 0
    // has its bottom at 449, so the top becomes 120 and the panel is 330 high.
    rect.setTop(rect.bottom() - (kSecondaryPanelHeight - 1));
    panel->setGeometry(rect);
    panel->setFixedSize(rect.size());
    // Changing a widget's window flags hides it, so setVisible has to come after this.
    panel->setWindowFlags(panel->windowFlags() | Qt::WindowStaysOnTopHint);
    panel->raise();
    panel->setVisible(true);
}
