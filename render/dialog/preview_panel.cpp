/*
 * Shows a placeholder, then a picture that is either fitted into the panel or shown at its own
 * size inside a scroll area. SetImage stores a full-size copy, and UpdatePicture derives the shown
 * one from it according to the current mode. The viewer is created once and moves between the
 * layout and a scroll area; clicks on it come in through the event filter and switch the mode.
 */
#include "preview_panel.h"

#include <vortaui/Widgets.h>

#include <QEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <limits>

PreviewPanel::PreviewPanel(QWidget* parent) : QFrame(parent)
{
    placeholderLabel_ = new Label(QStringLiteral("Rendering, please wait"), this);
    placeholderLabel_->setAlignment(Qt::AlignCenter);
    placeholderLabel_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    placeholderLabel_->setObjectName(QStringLiteral("nopreview"));
    layout_ = new QVBoxLayout(this);
    layout_->setSpacing(0);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setAlignment(Qt::AlignCenter);
    layout_->addWidget(placeholderLabel_);
}

void PreviewPanel::SetImage(const QImage& image)
{
    // Only the first picture swaps the placeholder for the viewer; later ones reuse the viewer in
    // whichever mode it is.
    if (!viewer_) {
        layout_->removeWidget(placeholderLabel_);
        placeholderLabel_->hide();
        placeholderLabel_->deleteLater();
        placeholderLabel_ = nullptr;
        viewer_ = new ImageViewer(this);
        viewer_->setObjectName(QStringLiteral("picture"));
        viewer_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        viewer_->installEventFilter(this);
        layout_->addWidget(viewer_);
    }
    currentImage_ = image.copy();
    UpdatePicture();
}

void PreviewPanel::UpdatePicture()
{
    if (!viewer_)
        return;
    const QSize target = actualSize_ ? currentImage_.size() : size();
    QImage shown = currentImage_;
    // Pictures are only made smaller: 1600x1200 in an 800x450 area becomes 600x450, while 400x300
    // stays as it is. At actual size the target equals the picture, so no scaling happens.
    if (shown.width() > target.width() || shown.height() > target.height())
        shown = currentImage_.scaled(target, Qt::KeepAspectRatio, Qt::FastTransformation);
    if (viewer_->size() != shown.size())
        viewer_->setFixedSize(shown.size());
    viewer_->setImage(shown);
}

bool PreviewPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (viewer_ && watched == viewer_) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton)
                pressPosition_ = mouse->pos();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Only a click without movement toggles; a drag does not.
            if (mouse->button() == Qt::LeftButton && mouse->pos() == pressPosition_) {
                const int far = std::numeric_limits<int>::max();
                // A far-off position that no real release matches, so the next toggle needs a new
                // press.
                pressPosition_ = QPoint(far, far);
                ToggleActualSize();
            }
        }
    }
    return QFrame::eventFilter(watched, event);
}

void PreviewPanel::ToggleActualSize()
{
    if (!viewer_)
        return;
    if (actualSize_) {
        QLayoutItem* item = layout_->itemAt(0);
        if (auto* area = item ? qobject_cast<QScrollArea*>(item->widget()) : nullptr) {
            // The viewer stays with the panel; only the scroll area goes.
            area->takeWidget();
            // Taken out of the scroll area, the viewer has no parent until this line gives it one
            // again.
            viewer_->setParent(this);
            layout_->removeWidget(area);
            area->hide();
            area->deleteLater();
        }
    } else {
        layout_->removeWidget(viewer_);
    }
    // UpdatePicture reads the mode, so the flag flips first; the viewer then has its new size
    // before it goes into the scroll area or the layout.
    actualSize_ = !actualSize_;
    UpdatePicture();
    if (actualSize_) {
        auto* area = new QScrollArea(this);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        area->setAlignment(Qt::AlignCenter);
        area->setFrameShape(QFrame::NoFrame);
        area->setWidget(viewer_);
        auto* corner = new QFrame(area);
        corner->setObjectName(QStringLiteral("corner"));
        area->setCornerWidget(corner);
        layout_->addWidget(area);
    } else {
        layout_->addWidget(viewer_);
        // Changing the parent hid the viewer, so it has to be shown again.
        viewer_->show();
    }
}
