/*
 * Edits the angles of a camera turntable, previews them on the scene's own camera and fills job
 * tasks with them. Getters parse the edits; setters check the range, keep the last good value and
 * write it back. onPreview and OnLeave turn the edits into positions_, which the preview consumes
 * from the front and FillTaskCamera reads by index, so OnLeave has to build it afresh. The camera
 * state saved in the constructor is put back when a preview stops.
 */
#include "animation_parameters_panel.h"

#include <vorta/Exceptions.h>
#include <vorta/Jobs.h>
#include <vorta/Scene.h>
#include <vortaui/Widgets.h>

#include <QEvent>
#include <QGridLayout>
#include <QLineEdit>

namespace {

const int kPreviewIntervalMs = 1000;

// Six significant digits without trailing zeros: 360.0f becomes "360", 12.5f becomes "12.5".
// Because the getters parse this text, finer digits are lost.
QString AngleText(float angle)
{
    return QString::number(angle, 'g', 6);
}

Label* MakeLabel(const QString& text, QWidget* parent)
{
    return new Label(text, parent);
}

} // namespace

AnimationParametersPanel::AnimationParametersPanel(IScene* scene, QWidget* parent)
    : IRenderingWizardPanel(parent), scene_(scene), timer_(this)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setWindowTitle(QStringLiteral("Rotation Parameters"));

    preview_ = new Button(QStringLiteral("Preview"), this);
    preview_->setCheckable(true);
    preview_->setObjectName(QStringLiteral("preview"));
    // Keeps Enter in one of the edits from pressing Preview when the page sits in a dialog.
    preview_->setAutoDefault(false);
    preview_->setDefault(false);
    // clicked, unlike toggled, is not emitted by setChecked(), so code that unchecks the button
    // has to call onPreview itself or reset the text.
    connect(preview_, &Button::clicked, this, &AnimationParametersPanel::onPreview);

    // Holds the addresses of the members, so one loop can create the edits, assign them and have
    // eventFilter watch them.
    QLineEdit** edits[] = {&hStart_, &hEnd_, &hSteps_, &vStart_, &vEnd_, &vSteps_};
    for (QLineEdit** edit : edits) {
        *edit = new QLineEdit(this);
        (*edit)->setAttribute(Qt::WA_MacShowFocusRect, false);
        (*edit)->installEventFilter(this);
    }

    auto* title = new Label(QStringLiteral("Rotation Parameters"), this);
    title->setObjectName(QStringLiteral("title"));
    title->setAlignment(Qt::AlignLeft);
    title->setWordWrap(false);

    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(7);
    grid->setVerticalSpacing(10);
    grid->setContentsMargins(0, 40, 0, 0);
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(title, 0, 0, Qt::AlignLeft);
    grid->addWidget(MakeLabel(QStringLiteral("Horizontal range:"), this), 0, 1, Qt::AlignRight);
    grid->addWidget(hStart_, 0, 2, Qt::AlignLeft);
    grid->addWidget(MakeLabel(QStringLiteral(".."), this), 0, 3, Qt::AlignCenter);
    grid->addWidget(hEnd_, 0, 4, Qt::AlignLeft);
    grid->addWidget(MakeLabel(QStringLiteral("Horizontal steps:"), this), 1, 1, Qt::AlignRight);
    grid->addWidget(hSteps_, 1, 2, Qt::AlignLeft);
    grid->addWidget(MakeLabel(QStringLiteral("Vertical range:"), this), 2, 1, Qt::AlignRight);
    grid->addWidget(vStart_, 2, 2, Qt::AlignLeft);
    grid->addWidget(MakeLabel(QStringLiteral(".."), this), 2, 3, Qt::AlignCenter);
    grid->addWidget(vEnd_, 2, 4, Qt::AlignLeft);
    grid->addWidget(MakeLabel(QStringLiteral("Vertical steps:"), this), 3, 1, Qt::AlignRight);
    grid->addWidget(vSteps_, 3, 2, Qt::AlignLeft);
    grid->setRowMinimumHeight(4, 15);
    grid->addWidget(preview_, 5, 2, 1, 3, Qt::AlignLeft);

    IFreeCamera* camera = scene_->GetCamera();
    const float cameraVAngle = camera->GetVAngle();
    // Must be taken before a preview can move the camera, as RestoreCamera returns to this state
    // for the life of the page.
    savedCamera_ = camera->SaveState();
    // Set before the setters run: a stored vertical angle of 120 is refused, and the edit then
    // shows the camera's angle.
    keptVStart_ = cameraVAngle;
    keptVEnd_ = cameraVAngle;

    // The stored grid goes through the setters, so that an entry refused later falls back to
    // what the page showed, not to the defaults; a stored value out of range shows the default.
    SetHSteps(scene_->GetMetadata(QStringLiteral("render.h_steps"), 16).toInt());
    SetHStartAngle(scene_->GetMetadata(QStringLiteral("render.h_start_angle"), 0.0f).toFloat());
    SetHEndAngle(scene_->GetMetadata(QStringLiteral("render.h_end_angle"), 360.0f).toFloat());
    SetVSteps(scene_->GetMetadata(QStringLiteral("render.v_steps"), 1).toInt());
    SetVStartAngle(scene_->GetMetadata(QStringLiteral("render.v_start_angle"), cameraVAngle).toFloat());
    SetVEndAngle(scene_->GetMetadata(QStringLiteral("render.v_end_angle"), cameraVAngle).toFloat());

    timer_.setInterval(kPreviewIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &AnimationParametersPanel::onStartCamera);

    setTabOrder(hStart_, hEnd_);
    setTabOrder(hEnd_, hSteps_);
    setTabOrder(hSteps_, vStart_);
    setTabOrder(vStart_, vEnd_);
    setTabOrder(vEnd_, vSteps_);
    setTabOrder(vSteps_, preview_);
}

AnimationParametersPanel::~AnimationParametersPanel()
{
    // The timer stops first, so no further step follows the restore. The scene must still exist
    // here, since the restore goes through its camera.
    timer_.stop();
    RestoreCamera();
}

int AnimationParametersPanel::GetHSteps() const
{
    return hSteps_->text().toInt();
}

float AnimationParametersPanel::GetHStartAngle() const
{
    return hStart_->text().toFloat();
}

float AnimationParametersPanel::GetHEndAngle() const
{
    return hEnd_->text().toFloat();
}

int AnimationParametersPanel::GetVSteps() const
{
    return vSteps_->text().toInt();
}

float AnimationParametersPanel::GetVStartAngle() const
{
    return vStart_->text().toFloat();
}

float AnimationParametersPanel::GetVEndAngle() const
{
    return vEnd_->text().toFloat();
}

void AnimationParametersPanel::SetHSteps(int steps)
{
    if (steps >= 1 && steps <= 1000)
        keptHSteps_ = steps;
    hSteps_->setText(QString::number(keptHSteps_));
}

void AnimationParametersPanel::SetHStartAngle(float angle)
{
    // NaN fails both comparisons and is refused like an angle out of range. Nothing compares start
    // with end, so a range may run backwards.
    if (angle >= -360.0f && angle <= 360.0f)
        keptHStart_ = angle;
    hStart_->setText(AngleText(keptHStart_));
}

void AnimationParametersPanel::SetHEndAngle(float angle)
{
    if (angle >= -360.0f && angle <= 360.0f)
        keptHEnd_ = angle;
    hEnd_->setText(AngleText(keptHEnd_));
}

void AnimationParametersPanel::SetVSteps(int steps)
{
    if (steps >= 1 && steps <= 1000)
        keptVSteps_ = steps;
    vSteps_->setText(QString::number(keptVSteps_));
}

void AnimationParametersPanel::SetVStartAngle(float angle)
{
    if (angle >= -90.0f && angle <= 90.0f)
        keptVStart_ = angle;
    vStart_->setText(AngleText(keptVStart_));
}

void AnimationParametersPanel::SetVEndAngle(float angle)
{
    if (angle >= -90.0f && angle <= 90.0f)
        keptVEnd_ = angle;
    vEnd_->setText(AngleText(keptVEnd_));
}

// Sends the edits through their getters and setters. A step count of 5000 is replaced by the last
// accepted one. Text that is no number parses as 0, so a count falls back as well, while an angle
// becomes 0.
void AnimationParametersPanel::NormalizeEdits()
{
    SetHSteps(GetHSteps());
    SetHStartAngle(GetHStartAngle());
    SetHEndAngle(GetHEndAngle());
    SetVSteps(GetVSteps());
    SetVStartAngle(GetVStartAngle());
    SetVEndAngle(GetVEndAngle());
}

// When one edit loses the focus, all six are normalised. The event still goes on to the base
// class, so the edit can handle it too.
bool AnimationParametersPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && qobject_cast<QLineEdit*>(watched))
        NormalizeEdits();
    return IRenderingWizardPanel::eventFilter(watched, event);
}

// Reads the text of the edits, not the kept values, so an entry that has not been normalised goes
// in as typed.
QList<CameraPosition> AnimationParametersPanel::ComputeGrid() const
{
    return ComputeCameraPositions(GetHSteps(), GetVSteps(), GetHStartAngle(), GetHEndAngle(),
                                  GetVStartAngle(), GetVEndAngle(), scene_->GetCamera()->GetDistance());
}

void AnimationParametersPanel::RestoreCamera()
{
    scene_->GetCamera()->RestoreState(savedCamera_, true);
}

void AnimationParametersPanel::OnEnter()
{
    timer_.stop();
    RestoreCamera();
}

void AnimationParametersPanel::OnLeave()
{
    // Next or Back pressed with the keyboard leaves an edit without losing its focus: the
    // values are normalised here as well, so that the grid never sees a count below 1.
    NormalizeEdits();
    // A preview has removed positions from the front of the list, and task indices would be
    // shifted without a new one.
    positions_ = ComputeGrid();
    preview_->setChecked(false);
    // With the button unchecked this stops the timer, restores the camera and returns before it
    // touches positions_, so the grid just computed survives.
    onPreview();
}

void AnimationParametersPanel::onPreview()
{
    // Every click starts from rest: an old timer must not step into the new list, and the grid
    // takes its distance from the restored camera.
    timer_.stop();
    RestoreCamera();
    if (!preview_->isChecked()) {
        preview_->setText(QStringLiteral("Preview"));
        return;
    }
    preview_->setText(QStringLiteral("Stop"));
    NormalizeEdits();
    positions_ = ComputeGrid();
    // The flag is set for this direct call only, so the first position goes through MoveTo and the
    // timer's steps through SetAll.
    firstStep_ = true;
    onStartCamera();
    firstStep_ = false;
    timer_.start();
}

// Takes one position per call. With 16 in the list, the first shows at once and the last about 15
// seconds later; the next tick finds the list empty and ends the preview.
void AnimationParametersPanel::onStartCamera()
{
    IFreeCamera* camera = scene_->GetCamera();
    if (positions_.isEmpty()) {
        firstStep_ = true;
        timer_.stop();
        preview_->setChecked(false);
        preview_->setText(QStringLiteral("Preview"));
        RestoreCamera();
        return;
    }
    const CameraPosition position = positions_.takeFirst();
    // Only the angles move; the distance is the camera's own, not the one of the grid.
    const TVec3<float> center = camera->GetCenter();
    const float distance = camera->GetDistance();
    const float fov = camera->GetFov();
    const float aspect = camera->GetAspect();
    const bool depthOfField = camera->GetDepthOfField();
    const float aperture = camera->GetApertureSize();
    const float focal = camera->GetFocalDistance();
    if (firstStep_)
        camera->MoveTo(center, depthOfField, distance, position.hAngle, position.vAngle, fov, aspect,
                       aperture, focal);
    else
        camera->SetAll(center, depthOfField, distance, position.hAngle, position.vAngle, fov, aspect,
                       aperture, focal);
}

void AnimationParametersPanel::onResetCamera()
{
    timer_.stop();
    RestoreCamera();
}

// Lens settings and centre come from the scene's camera, rotation and distance from the grid
// position, whereas the preview keeps the camera's own distance.
void AnimationParametersPanel::FillTaskCamera(int index, QSharedPointer<IJobTask> task)
{
    IFreeCamera* camera = scene_->GetCamera();
    task->SetHasCamera(true);
    task->SetDepthOfField(camera->GetDepthOfField());
    task->SetFocalDistance(camera->GetFocalDistance());
    task->SetApertureSize(camera->GetApertureSize());
    task->SetCenter(camera->GetCenter());
    task->SetFov(camera->GetFov());
    task->SetAspect(camera->GetAspect());
    // OnLeave normally leaves a full list; an empty one is computed here from the current edits.
    if (positions_.isEmpty())
        positions_ = ComputeGrid();
    // Indices count from 0 but the message from 1: index 16 in a list of 16 is reported as
    // position 17.
    if (index < 0 || index >= positions_.size())
        throw LogicException(QStringLiteral("The turntable has no camera position %1").arg(index + 1));
    const CameraPosition& position = positions_.at(index);
    task->SetRotation(position.hAngle, position.vAngle);
    task->SetDistance(position.distance);
}
