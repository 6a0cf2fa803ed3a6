/*
 * Runs the crop dialog, in which the spin boxes hold the crop in picture pixels and the label
 * holds the same crop as a frame in displayed pixels. A dragged frame arrives through frameResize
 * and is converted into spin box values; a typed value goes through the set...Rect slots and the
 * value...Changed signals to the label. Zooming changes only the label's side, which is rebuilt
 * from the spin boxes, and Commit reads the spin boxes too. The window also holds the converted
 * picture that the label paints from, and stores its own geometry in the settings.
 */
#include "crop_window.h"

#include "crop_image_label.h"
#include "plugin_context.h"

#include <vorta/Functions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Images.h>
#include <vorta/Settings.h>
#include <vortaui/Widgets.h>

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSizeGrip>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>

const char* const CropWindow::kFrameSettingsKey = "SceneBrowser/CropWindowFrame";

namespace {

// Null without a plugin context; the constructor and destructor both test for that and then skip
// the saved geometry.
ISettings* Settings()
{
    IApplicationContext* context = SceneBrowserContext();
    return context ? context->Settings() : nullptr;
}

QSpinBox* SpinBox(const char* name, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    return box;
}

// The captions of the four edges carry the same object names as their spin boxes, so a lookup by
// name must also give the type.
Label* NamedLabel(const QString& text, const char* name, QWidget* parent)
{
    auto* label = new Label(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

// Widgets and connections come first, because SetImage and SetCrop write to the label and the spin
// boxes. SetCrop runs last, as it needs the picture's size and displayed size.
CropWindow::CropWindow(const QRectF& crop, IImage* image, QWidget* parent) : QDialog(parent)
{
    auto* topFrame = new QFrame(this);
    topFrame->setObjectName("frmTop");
    auto* topLayout = new QHBoxLayout(topFrame);
    topLayout->setContentsMargins(15, 0, 15, 0);
    topLayout->setSpacing(3);
    Label* cropLabel = NamedLabel("Crop area", "crop", topFrame);
    cropLabel->setStyleSheet("margin-top: 4px;");
    topLayout->addWidget(cropLabel);
    left = SpinBox("left", topFrame);
    right = SpinBox("right", topFrame);
    top = SpinBox("top", topFrame);
    bottom = SpinBox("bottom", topFrame);
    topLayout->addWidget(NamedLabel("Left", "left", topFrame));
    topLayout->addWidget(left);
    topLayout->addWidget(NamedLabel("Right", "right", topFrame));
    topLayout->addWidget(right);
    topLayout->addWidget(NamedLabel("Top", "top", topFrame));
    topLayout->addWidget(top);
    topLayout->addWidget(NamedLabel("Bottom", "bottom", topFrame));
    topLayout->addWidget(bottom);
    topLayout->addStretch();
    topLayout->addWidget(NamedLabel("Zoom", "zoom", topFrame));
    minusButton = new QPushButton(topFrame);
    minusButton->setObjectName("valMinus");
    topLayout->addWidget(minusButton);
    zoomLabel = NamedLabel("100%", "valZoom", topFrame);
    zoomLabel->setAlignment(Qt::AlignCenter);
    topLayout->addWidget(zoomLabel);
    plusButton = new QPushButton(topFrame);
    plusButton->setObjectName("valPlus");
    topLayout->addWidget(plusButton);

    scrollArea = new QScrollArea(this);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scrollArea->setWidgetResizable(true);
    scrollArea->setAlignment(Qt::AlignCenter);
    scrollArea->setCornerWidget(new QSizeGrip(this));
    auto* scrolled = new QWidget;
    scrolled->setObjectName("scroll");
    scrolled->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    auto* scrolledLayout = new QVBoxLayout(scrolled);
    scrolledLayout->setAlignment(Qt::AlignCenter);
    scrolledLayout->setContentsMargins(10, 10, 10, 10);
    label = new CropImageLabel(this);
    label->setAlignment(Qt::AlignCenter);
    // Without tracking, moves arrive only while a button is held; the cursor would not follow the
    // edges, and a press would take the wrong resize mode from it.
    label->setMouseTracking(true);
    scrolledLayout->addWidget(label);
    scrollArea->setWidget(scrolled);
    auto* pictureLayout = new QHBoxLayout;
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    pictureLayout->addWidget(scrollArea);

    auto* bottomFrame = new QFrame(this);
    bottomFrame->setObjectName("frmBottom");
    auto* bottomLayout = new QHBoxLayout(bottomFrame);
    bottomLayout->setAlignment(Qt::AlignCenter);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QDialogButtonBox(Qt::Horizontal, bottomFrame);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setCenterButtons(true);
    buttons->layout()->setSpacing(6);
    cancelButton = new Button("Cancel", buttons);
    commitButton = new Button("Commit", buttons);
    buttons->addButton(cancelButton, QDialogButtonBox::RejectRole);
    buttons->addButton(commitButton, QDialogButtonBox::AcceptRole);
    bottomLayout->addWidget(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(topFrame);
    layout->addLayout(pictureLayout);
    layout->addWidget(bottomFrame);

    setWindowTitle("Crop Image");
    setWindowFlags(Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setMinimumSize(crop::kMinimumWindowSize);
    if (ISettings* settings = Settings()) {
        const QRect saved = settings->Value(kFrameSettingsKey, QRect()).toRect();
        // With nothing saved the default QRect comes back, which is not valid, and the window
        // keeps its default place.
        if (saved.isValid())
            setGeometry(AdjustWindowRectToScreens(saved));
    }

    // The zoom controls act on press and wheel events in eventFilter; their clicked signal is not
    // connected.
    minusButton->installEventFilter(this);
    zoomLabel->installEventFilter(this);
    plusButton->installEventFilter(this);

    connect(commitButton, &QPushButton::clicked, this, &CropWindow::commitCrop);
    // Cancel only hides the window, so fireGetRect is not emitted.
    connect(cancelButton, &QPushButton::clicked, this, &QWidget::hide);
    connect(label, &CropImageLabel::frameResize, this, &CropWindow::onFrameResize);
    connect(label, &CropImageLabel::needVisible, this, &CropWindow::setPosVisible);
    connect(this, &CropWindow::incDecZoom, label, &CropImageLabel::incDecZoom);

    SetImage(image);
    SetCrop(crop);
}

CropWindow::~CropWindow()
{
    if (ISettings* settings = Settings())
        settings->SetValue(kFrameSettingsKey, geometry());
    // The QImage uses the bytes of converted without copying them, so it has to let go of them
    // before Release.
    picture = QImage();
    if (converted)
        converted->Release();
}

void CropWindow::ShowZoom()
{
    zoomLabel->setText(QString("%1%").arg(zoom));
}

// Opens the picture at its fitting zoom with the whole of it selected. A null image or a failed
// conversion leaves picture empty, and the spin boxes then range from 0 to 0.
void CropWindow::SetImage(IImage* image)
{
    converted = image ? image->Convert(0) : nullptr;
    if (converted)
        picture = QImage(converted->GetBytes(), converted->GetWidth(), converted->GetHeight(),
                         QImage::Format_ARGB32);
    const crop::ZoomState fit = crop::FitZoom(picture.size());
    zoomStep = fit.step;
    zoom = fit.zoom;
    ShowZoom();
    // The label gets the zoom before ResetFrame, so that incDecZoom sees no change of zoom and
    // does not rebuild the frame from spin boxes that are not filled yet.
    label->SetZoom(zoom);
    label->ResetFrame();
    const QSize shown = crop::DisplayedSize(picture.size(), zoom);
    label->SetImageSize(shown.width(), shown.height());
    // The ranges precede the values, because a QSpinBox clamps to its range, which is 0 to 99 by
    // default.
    left->setRange(0, picture.width());
    right->setRange(0, picture.width());
    top->setRange(0, picture.height());
    bottom->setRange(0, picture.height());
    ConnectTypedValues(false);
    UpdateSpinBoxes(QRect(QPoint(0, 0), shown));
    ConnectTypedValues(true);
}

// Sets the frame and the spin boxes separately from the same relative crop. For a 400 by 200
// picture, a crop at x 0.25 with width 0.5 gives left 100 and right 300, whatever the zoom.
// setValue does not emit editingFinished, so nothing comes back as typed input.
void CropWindow::SetCrop(const QRectF& crop)
{
    const QRectF relative = crop::NormalisedCrop(crop);
    label->SetRelativeFrame(relative);
    const crop::Edges edges = crop::EdgesFromCrop(relative, picture.size());
    left->setValue(edges.left);
    top->setValue(edges.top);
    right->setValue(edges.right);
    bottom->setValue(edges.bottom);
}

crop::Edges CropWindow::SpinEdges() const
{
    return {left->value(), top->value(), right->value(), bottom->value()};
}

// Cuts or restores both halves of the path from a typed value to the label: editingFinished to
// this window, and this window's signals to the label. It is cut while the spin boxes are filled
// from a frame, so those values cannot move the frame in turn.
void CropWindow::ConnectTypedValues(bool connected)
{
    if (!connected) {
        disconnect(this, &CropWindow::valueLeftChanged, label, &CropImageLabel::setLeftRect);
        disconnect(this, &CropWindow::valueRightChanged, label, &CropImageLabel::setRightRect);
        disconnect(this, &CropWindow::valueTopChanged, label, &CropImageLabel::setTopRect);
        disconnect(this, &CropWindow::valueBottomChanged, label, &CropImageLabel::setBottomRect);
        disconnect(left, &QSpinBox::editingFinished, this, &CropWindow::setLeftRect);
        disconnect(right, &QSpinBox::editingFinished, this, &CropWindow::setRightRect);
        disconnect(top, &QSpinBox::editingFinished, this, &CropWindow::setTopRect);
        disconnect(bottom, &QSpinBox::editingFinished, this, &CropWindow::setBottomRect);
        return;
    }
    // Restoring may happen when the links already exist; UniqueConnection keeps a slot from then
    // running twice for one signal.
    connect(this, &CropWindow::valueLeftChanged, label, &CropImageLabel::setLeftRect, Qt::UniqueConnection);
    connect(this, &CropWindow::valueRightChanged, label, &CropImageLabel::setRightRect, Qt::UniqueConnection);
    connect(this, &CropWindow::valueTopChanged, label, &CropImageLabel::setTopRect, Qt::UniqueConnection);
    connect(this, &CropWindow::valueBottomChanged, label, &CropImageLabel::setBottomRect,
            Qt::UniqueConnection);
    connect(left, &QSpinBox::editingFinished, this, &CropWindow::setLeftRect, Qt::UniqueConnection);
    connect(right, &QSpinBox::editingFinished, this, &CropWindow::setRightRect, Qt::UniqueConnection);
    connect(top, &QSpinBox::editingFinished, this, &CropWindow::setTopRect, Qt::UniqueConnection);
    connect(bottom, &QSpinBox::editingFinished, this, &CropWindow::setBottomRect, Qt::UniqueConnection);
}

void CropWindow::UpdateSpinBoxes(const QRect& rect)
{
    // Stored even when the spin boxes are left alone, since the set...Rect slots fall back on it
    // when a typed value is refused.
    lastFrame = rect;
    // Set by StepZoom for a single report: converting the rescaled frame back into picture pixels
    // would round the user's values a little at each zoom step.
    if (keepSpinValues) {
        keepSpinValues = false;
        return;
    }
    const crop::Edges edges = crop::EdgesFromFrame(rect, zoom, picture.size());
    left->setValue(edges.left);
    top->setValue(edges.top);
    right->setValue(edges.right);
    bottom->setValue(edges.bottom);
}

void CropWindow::onFrameResize(const QRect& rect)
{
    ConnectTypedValues(false);
    UpdateSpinBoxes(rect);
    ConnectTypedValues(true);
}

// Moves one ladder step and resizes the label, then lets incDecZoom rebuild the frame. The spin
// boxes keep their values throughout, and the view keeps its centre.
void CropWindow::StepZoom(bool in)
{
    const crop::ZoomState next = crop::StepZoom(zoomStep, in);
    zoomStep = next.step;
    zoom = next.zoom;
    ShowZoom();
    const QSize shown = crop::DisplayedSize(picture.size(), zoom);
    label->SetImageSize(shown.width(), shown.height());
    lastFrame = QRect(QPoint(0, 0), shown);

    QScrollBar* horizontal = scrollArea->horizontalScrollBar();
    QScrollBar* vertical = scrollArea->verticalScrollBar();
    const double vw = scrollArea->viewport()->width();
    const double vh = scrollArea->viewport()->height();
    const double hv = horizontal->value();
    const double vv = vertical->value();
    // The label still has the old zoom here, so the ratio must be taken before incDecZoom is
    // emitted. From 100 to 125 with scroll value 200 and a viewport of 800, the centre moves from
    // 600 to 750 and the new value is 350.
    const double f = static_cast<double>(zoom) / label->Zoom();

    keepSpinValues = true;
    emit incDecZoom(zoom);
    // At a zoom bound the label sees no change and emits no frameResize, so the flag would stay
    // set and swallow the next drag.
    keepSpinValues = false;

    // Keep the view centred on the same point of the picture.
    horizontal->setValue(static_cast<int>(hv * f + (vw * f - vw) * 0.5));
    vertical->setValue(static_cast<int>(vv * f + (vh * f - vh) * 0.5));
}

// A wheel turn over the buttons or the zoom label steps in for a positive delta and out otherwise,
// and is consumed. A press steps as well but is passed on, so the button still reacts to it.
bool CropWindow::eventFilter(QObject* object, QEvent* event)
{
    const bool zoomControl = object == minusButton || object == zoomLabel || object == plusButton;
    if (zoomControl && event->type() == QEvent::Wheel) {
        StepZoom(static_cast<QWheelEvent*>(event)->angleDelta().y() >= 1);
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        if (object == minusButton)
            StepZoom(false);
        else if (object == plusButton)
            StepZoom(true);
    }
    return QDialog::eventFilter(object, event);
}

void CropWindow::setPosVisible(const QRect& rect)
{
    const QPoint centre = rect.center();
    // Margins of half the scroll area bring the point towards the middle of the view, not just
    // inside its border.
    scrollArea->ensureVisible(centre.x(), centre.y(), scrollArea->width() / 2, scrollArea->height() / 2);
}

// Converts a typed left edge to displayed pixels, rounding down. A value not below the right edge
// is refused: the x of the last reported frame is sent instead.
void CropWindow::setLeftRect()
{
    const int v = left->value();
    if (v < right->value())
        emit valueLeftChanged(v * zoom / 100);
    else
        emit valueLeftChanged(lastFrame.x());
}

void CropWindow::setTopRect()
{
    const int v = top->value();
    if (v < bottom->value())
        emit valueTopChanged(v * zoom / 100);
    else
        emit valueTopChanged(lastFrame.y());
}

// Rounds to the nearest pixel where the left edge rounds down: 35 at zoom 125 is 43.75, giving 44
// here and 43 there. Dividing by 100.0 keeps the fraction for Nearest. A value not above the left
// edge or beyond the picture sends the last frame's right edge.
void CropWindow::setRightRect()
{
    const int v = right->value();
    if (v > left->value() && v <= picture.width())
        emit valueRightChanged(crop::Nearest(v * zoom / 100.0));
    else
        emit valueRightChanged(lastFrame.x() + lastFrame.width());
}

void CropWindow::setBottomRect()
{
    const int v = bottom->value();
    if (v > top->value() && v <= picture.height())
        emit valueBottomChanged(crop::Nearest(v * zoom / 100.0));
    else
        emit valueBottomChanged(lastFrame.y() + lastFrame.height());
}

// Reads the spin boxes and not the frame, so the reported crop does not depend on the zoom or its
// rounding.
void CropWindow::commitCrop()
{
    emit fireGetRect(crop::CommittedCrop(SpinEdges(), picture.size()));
    hide();
}

// Subtracts, so the picture follows the pointer: a drag 10 to the right lowers the scroll value by
// 10. The scroll bars clamp at their ends.
void CropWindow::ScrollBy(int dx, int dy)
{
    scrollArea->horizontalScrollBar()->setValue(scrollArea->horizontalScrollBar()->value() - dx);
    scrollArea->verticalScrollBar()->setValue(scrollArea->verticalScrollBar()->value() - dy);
}
