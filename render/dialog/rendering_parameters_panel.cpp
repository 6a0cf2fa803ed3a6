/*
 * Fills a page of widgets from the scene's metadata and the settings, and writes the user's
 * choices back to them. The constructor takes the aspect first, then the size and DPI, fills the
 * fields and only then connects the slots that keep width, height and DPI consistent during
 * editing. A wizard calls OnEnter and Validate as it turns pages and reads the text of its Next
 * button from here. SaveRenderingParameters stores the choices before a rendering, except the DPI,
 * which goes to the scene as soon as editing of its field finishes.
 */
#include "rendering_parameters_panel.h"

#include "render_steps_context.h"

#include <vorta/Functions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Render.h>
#include <vorta/Scene.h>
#include <vorta/Settings.h>
#include <vorta/UserInterface.h>
#include <vortaui/Widgets.h>

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

namespace {

const char* const kDefaultRenderer = "renderer.builtin.raytracer";
const int kMinDpi = 72;
const int kMaxDpi = 600;

// This and the next two lookups ask the context afresh on each call and give null or false without
// one. The page still opens then, with defaults, an empty renderer list or no job section.
ISettings* Settings()
{
    IApplicationContext* context = RenderStepsContext();
    return context ? context->Settings() : nullptr;
}

IRenderersRegistry* Renderers()
{
    IApplicationContext* context = RenderStepsContext();
    return context ? context->Renderers() : nullptr;
}

bool HasJobManager()
{
    IApplicationContext* context = RenderStepsContext();
    return context && context->JobManager();
}

// The height that follows a width (and the width that follows a height), in single precision.
int FollowingHeight(int width, float aspect)
{
    // Adding 0.5 before the cut to int rounds to the nearest pixel: at 4:3 a width of 1001 gives
    // 750.75, hence 751, where plain truncation would give 750. The aspect must be above 0, which
    // the callers test first.
    return int(float(width) / aspect + 0.5f);
}

int FollowingWidth(int height, float aspect)
{
    return int(float(height) * aspect + 0.5f);
}

QLineEdit* MakeField(const QString& name, QWidget* parent)
{
    // A field and its caption get the same object name, so a lookup or a style rule needs the
    // widget's type as well as the name.
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setAttribute(Qt::WA_MacShowFocusRect, false);
    field->setAttribute(Qt::WA_LayoutUsesWidgetRect, true);
    return field;
}

Label* MakeLabel(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new Label(text, parent);
    label->setObjectName(name);
    return label;
}

Label* MakeTitle(const QString& text, QWidget* parent)
{
    Label* title = MakeLabel(text, QStringLiteral("title"), parent);
    title->setWordWrap(false);
    return title;
}

} // namespace

RenderingParametersPanel::RenderingParametersPanel(IScene* scene, int mode, QWidget* parent)
    : IRenderingWizardPanel(parent), scene_(scene), mode_(mode)
{
    setWindowTitle(QStringLiteral("Rendering Options"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    ISettings* settings = Settings();
    // Without a scene or camera the page works with 4:3. This must come before the size, which is
    // adjusted to the aspect.
    aspect_ = scene && scene->GetCamera() ? scene->GetCamera()->GetAspect() : 4.0f / 3.0f;
    const QSize size = AdjustResolution(GetRenderSize(scene), aspect_, true);
    const int dpi = GetRenderDpi(scene, settings);
    const bool jobs = HasJobManager();

    auto* page = new QVBoxLayout(this);
    page->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    page->setContentsMargins(0, 40, 0, 0);
    page->setSpacing(0);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(10);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnMinimumWidth(0, 128);
    grid->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    page->addLayout(grid);

    width_ = MakeField(QStringLiteral("width"), this);
    height_ = MakeField(QStringLiteral("height"), this);
    dpi_ = MakeField(QStringLiteral("dpi"), this);
    // Grid columns: section title, caption, field, unit. Separators span eight columns so that
    // they run past the fields.
    grid->addWidget(MakeTitle(QStringLiteral("Rendering Resolution"), this), 0, 0, Qt::AlignLeft);
    grid->addWidget(MakeLabel(QStringLiteral("Width:"), QStringLiteral("width"), this), 0, 1, Qt::AlignRight);
    grid->addWidget(width_, 0, 2, Qt::AlignLeft);
    grid->addWidget(MakeLabel(QStringLiteral("px"), QStringLiteral("width_px"), this), 0, 3);
    grid->addWidget(MakeLabel(QStringLiteral("Height:"), QStringLiteral("height"), this), 1, 1,
                    Qt::AlignRight);
    grid->addWidget(height_, 1, 2, Qt::AlignLeft);
    grid->addWidget(MakeLabel(QStringLiteral("px"), QStringLiteral("height_px"), this), 1, 3);
    grid->addWidget(MakeLabel(QStringLiteral("DPI:"), QStringLiteral("dpi"), this), 2, 1, Qt::AlignRight);
    grid->addWidget(dpi_, 2, 2, Qt::AlignLeft);
    keepAspect_ = new CheckBox(QStringLiteral("Keep scene proportions"), 0, this);
    keepAspect_->setObjectName(QStringLiteral("aspect"));
    grid->addWidget(keepAspect_, 3, 2, 1, 2);
    grid->addWidget(new SeparatorLine(this, QStringLiteral("splitLine")), 4, 0, 1, 8);

    grid->addWidget(MakeTitle(QStringLiteral("Rendering Quality"), this), 5, 0, Qt::AlignLeft);
    grid->addWidget(MakeLabel(QStringLiteral("Renderer:"), QStringLiteral("renderer"), this), 5, 1,
                    Qt::AlignRight);
    renderer_ = new QComboBox(this);
    renderer_->setObjectName(QStringLiteral("renderer"));
    renderer_->setView(new QListView(renderer_));
    renderer_->setAttribute(Qt::WA_MacShowFocusRect, false);
    renderer_->setAttribute(Qt::WA_LayoutUsesWidgetRect, true);
    grid->addWidget(renderer_, 5, 2, 1, 2);
    draft_ = new CheckBox(QStringLiteral("Draft quality"), 0, this);
    draft_->setObjectName(QStringLiteral("quality"));
    grid->addWidget(draft_, 6, 2, 1, 2);

    // The renderer: the stored one when it is registered under exactly that id, else the
    // default; the first id equal to it in any letter case, else the first renderer.
    IRenderersRegistry* renderers = Renderers();
    // Ids and titles are used as parallel lists: the index found among the ids selects the title
    // in the box, and GetRendererId turns the box's index back into an id.
    const QStringList ids = renderers ? renderers->RendererIds() : QStringList();
    const QStringList titles = renderers ? renderers->RendererTitles() : QStringList();
    QString wanted =
        settings ? settings->Value(QStringLiteral("Render/Program"), QString::fromLatin1(kDefaultRenderer))
                       .toString()
                 : QString::fromLatin1(kDefaultRenderer);
    // This test is case-sensitive while the search below is not. With a stored id that differs
    // from a registered one only in case, the default is searched for, not the stored one.
    if (!ids.contains(wanted))
        wanted = QString::fromLatin1(kDefaultRenderer);
    // Stays 0, the first renderer, when the default is not registered either.
    int index = 0;
    for (int i = 0; i < ids.size(); ++i) {
        if (ids.at(i).compare(wanted, Qt::CaseInsensitive) == 0) {
            index = i;
            break;
        }
    }
    renderer_->addItems(titles);
    // With no titles the selection is -1, for which GetRendererId returns an empty id.
    renderer_->setCurrentIndex(titles.isEmpty() ? -1 : index);

    draft_->setChecked(settings && QVariantToBool(settings->Value(QStringLiteral("Render/Draft"), false)));

    // Without a job manager jobName_ and renderLater_ stay null, which is why their getters test
    // them.
    if (jobs) {
        grid->addWidget(new SeparatorLine(this, QStringLiteral("splitLine")), 7, 0, 1, 8);
        grid->addWidget(MakeTitle(QStringLiteral("Job Parameters"), this), 8, 0, Qt::AlignLeft);
        grid->addWidget(MakeLabel(QStringLiteral("Job name:"), QStringLiteral("jobName"), this), 8, 1,
                        Qt::AlignRight);
        jobName_ = MakeField(QStringLiteral("jobName"), this);
        grid->addWidget(jobName_, 8, 2, 1, 2);
        const QString stored =
            scene ? scene->GetMetadata(QStringLiteral("render.job_name"), QString()).toString() : QString();
        if (!stored.isEmpty())
            jobName_->setText(stored);
        // Only this mode offers the choice between now and later; in mode 2 the button reads
        // "Enqueue" throughout.
        if (mode == 1) {
            renderLater_ = new CheckBox(QStringLiteral("Render this job later"), 0, this);
            renderLater_->setObjectName(QStringLiteral("jobName"));
            grid->addWidget(renderLater_, 9, 2, 1, 2);
            connect(renderLater_, &QCheckBox::clicked, this, &RenderingParametersPanel::onRenderLaterClicked);
        }
    }

    // Any other mode leaves the text empty, and the wizard then shows its default. The text is
    // worked out here because setChecked does not emit clicked, so onRenderLaterClicked does not
    // run for the stored state.
    if (mode == 2) {
        buttonText_ = QStringLiteral("Enqueue");
    } else if (mode == 1) {
        if (renderLater_ && scene)
            renderLater_->setChecked(
                QVariantToBool(scene->GetMetadata(QStringLiteral("render.later"), false)));
        buttonText_ =
            renderLater_ && renderLater_->isChecked() ? QStringLiteral("Enqueue") : QStringLiteral("Start");
    }

    width_->setText(QString::number(size.width()));
    height_->setText(QString::number(size.height()));
    dpi_->setText(QString::number(dpi));
    // The box starts ticked only if the height is exactly the one the width leads to. At 4:3, 800
    // x 600 opens ticked and 800 x 601 unticked, so an odd stored size is not changed behind the
    // user's back.
    keepAspect_->setChecked(aspect_ > 0.0f && FollowingHeight(size.width(), aspect_) == size.height());

    // textEdited fires for typing but not for setText. That lets each of the two slots write the
    // other's field without the pair calling each other in a loop.
    connect(width_, &QLineEdit::textEdited, this, &RenderingParametersPanel::onWidthChanged);
    connect(height_, &QLineEdit::textEdited, this, &RenderingParametersPanel::onHeightChanged);
    connect(dpi_, &QLineEdit::editingFinished, this, &RenderingParametersPanel::onDPIChanged);
    connect(keepAspect_, &QAbstractButton::clicked, this, &RenderingParametersPanel::onAspectChanged);
}

void RenderingParametersPanel::OnEnter()
{
    // Makes the wizard fetch GetButtonText again, since "render later" may have changed it from
    // the default.
    emit buttonTextChanged();
}

bool RenderingParametersPanel::Validate()
{
    int width = 0;
    int height = 0;
    // The numbers are dropped; only the verdict and the message CheckSize may show matter here.
    // The wizard asks on Back as well as on Next.
    return CheckSize(width, height);
}

QSize RenderingParametersPanel::GetSize()
{
    int width = 0;
    int height = 0;
    CheckSize(width, height);
    return QSize(width, height);
}

bool RenderingParametersPanel::CheckSize(int& width, int& height)
{
    // toInt gives 0 for empty text, for "12.5" and for a number too large for an int, so the one
    // test below refuses all of these along with negative sizes.
    width = width_->text().toInt();
    height = height_->text().toInt();
    if (width >= 1 && height >= 1)
        return true;
    IApplicationContext* context = RenderStepsContext();
    if (context && context->Documents())
        context->Documents()->ShowMessage(
            QStringLiteral("Width and height need to be positive, non-zero values"), this);
    return false;
}

int RenderingParametersPanel::GetDpi() const
{
    // The number as it stands in the field; the 72 to 600 limits are applied by onDPIChanged when
    // editing finishes, not here.
    return dpi_->text().toInt();
}

bool RenderingParametersPanel::IsDraft() const
{
    return draft_->isChecked();
}

QString RenderingParametersPanel::GetRendererId() const
{
    // The registry is asked again, so the index is right only while its order matches the one the
    // box was filled in.
    IRenderersRegistry* renderers = Renderers();
    const QStringList ids = renderers ? renderers->RendererIds() : QStringList();
    const int index = renderer_->currentIndex();
    return index >= 0 && index < ids.size() ? ids.at(index) : QString();
}

QString RenderingParametersPanel::GetJobName() const
{
    return jobName_ ? jobName_->text() : QString();
}

bool RenderingParametersPanel::IsRenderLater() const
{
    return renderLater_ && renderLater_->isChecked();
}

float RenderingParametersPanel::GetAspect() const
{
    if (keepAspect_->isChecked())
        return aspect_;
    // Read as floats to keep the fraction: 1920 by 1080 gives about 1.78, where integer division
    // would give 1.
    return width_->text().toFloat() / height_->text().toFloat();
}

void RenderingParametersPanel::onAspectChanged()
{
    // Ticking the box keeps the width and recomputes the height, so at 4:3 a size of 1000 x 1000
    // becomes 1000 x 750. Unticking changes neither.
    if (keepAspect_->isChecked())
        onWidthChanged(width_->text());
}

void RenderingParametersPanel::onWidthChanged(const QString& text)
{
    const int value = text.toInt();
    // Runs on every keystroke: typing 800 at 4:3 sets the height to 6, 60, then 600. Text that is
    // empty or not a number leaves the height as it was.
    if (value >= 1 && keepAspect_->isChecked() && aspect_ > 0.0f)
        height_->setText(QString::number(FollowingHeight(value, aspect_)));
}

void RenderingParametersPanel::onHeightChanged(const QString& text)
{
    const int value = text.toInt();
    // The mirror case: a height of 600 at 4:3 sets the width to 800.
    if (value >= 1 && keepAspect_->isChecked() && aspect_ > 0.0f)
        width_->setText(QString::number(FollowingWidth(value, aspect_)));
}

void RenderingParametersPanel::onDPIChanged()
{
    const int dpi = NormalizeDpi(dpi_->text());
    // Stored at once because SaveRenderingParameters does not write the DPI. The value therefore
    // stays in the scene even if the wizard is cancelled afterwards.
    if (scene_)
        scene_->SetMetadata(QStringLiteral("render.dpi"), dpi);
    dpi_->setText(QString::number(dpi));
}

void RenderingParametersPanel::onRenderLaterClicked(bool checked)
{
    UpdateButtonText(checked);
}

void RenderingParametersPanel::UpdateButtonText(bool later)
{
    // The text must be set before the signal, as the wizard's slot reads it back during the emit.
    buttonText_ = later ? QStringLiteral("Enqueue") : QStringLiteral("Start");
    emit buttonTextChanged();
}

// ---- stored choices

int NormalizeDpi(const QVariant& value)
{
    // ok tells a real number from text that merely converts to 0. Results: "300" stays 300, "40"
    // and "abc" become 72, "1200" becomes 600.
    bool ok = false;
    const int dpi = value.toInt(&ok);
    if (!ok || dpi <= kMinDpi)
        return kMinDpi;
    return dpi > kMaxDpi ? kMaxDpi : dpi;
}

int GetRenderDpi(IScene* scene, ISettings* settings)
{
    // Each source serves as the default of the next, so the scene wins over the setting and the
    // setting over 72. Limits are applied last and so cover stored values too.
    QVariant dpi = kMinDpi;
    if (settings)
        dpi = settings->Value(QStringLiteral("Render/DPI"), kMinDpi);
    if (scene)
        dpi = scene->GetMetadata(QStringLiteral("render.dpi"), dpi);
    return NormalizeDpi(dpi);
}

QSize GetRenderSize(IScene* scene)
{
    if (!scene)
        return QSize(0, 0);
    return QSize(scene->GetMetadata(QStringLiteral("render.width"), 0).toInt(),
                 scene->GetMetadata(QStringLiteral("render.height"), 0).toInt());
}

void SetRenderSize(IScene* scene, const QSize& size)
{
    if (!scene)
        return;
    scene->SetMetadata(QStringLiteral("render.width"), size.width());
    scene->SetMetadata(QStringLiteral("render.height"), size.height());
}

bool SaveRenderingParameters(IScene* scene, RenderingParametersPanel* panel)
{
    if (!scene || !panel)
        return false;
    // Job name, renderer and draft are written before the size is checked, so they are kept even
    // when the result is false. The scene's old size is then left untouched.
    scene->SetMetadata(QStringLiteral("render.job_name"), panel->GetJobName());
    if (ISettings* settings = Settings()) {
        settings->SetValue(QStringLiteral("Render/Program"), panel->GetRendererId());
        settings->SetValue(QStringLiteral("Render/Draft"), panel->IsDraft());
    }
    int width = 0;
    int height = 0;
    if (!panel->CheckSize(width, height))
        return false;
    SetRenderSize(scene, QSize(width, height));
    return true;
}
