/*
 * Lets the user pick two snapshots by name and shows the thumbnail of each. Both boxes are filled
 * in the order of the snapshot manager's list, so a row number serves directly as a position in
 * that list. Selections made by the user or by the constructor arrive in onIndexChanged, which
 * stores the row and redraws the matching picture. The slot must therefore be connected, and both
 * picture labels must exist, before the first item is added.
 */
#include "trans_snaps_first_panel.h"

#include <vorta/Scene.h>
#include <vortaui/Widgets.h>

#include <QComboBox>
#include <QGridLayout>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

// Both the initial size of the picture labels and the limit above which thumbnails are scaled
// down.
const QSize kThumbnailArea(280, 205);

QComboBox* MakeChoice(const QString& name, QWidget* parent)
{
    auto* choice = new QComboBox(parent);
    choice->setObjectName(name);
    choice->setView(new QListView(choice));
    choice->setMouseTracking(true);
    choice->setAttribute(Qt::WA_LayoutUsesWidgetRect, true);
    choice->setAttribute(Qt::WA_MacShowFocusRect, false);
    return choice;
}

QLabel* MakeThumbnail(QWidget* parent)
{
    auto* label = new Label(parent);
    label->setObjectName(QStringLiteral("pixmap"));
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(kThumbnailArea);
    // ShowThumbnail gives the label the size of its pixmap, so this scaling does not distort the
    // picture.
    label->setScaledContents(true);
    return label;
}

} // namespace

TransSnapsFirstPanel::TransSnapsFirstPanel(ISnapshotManager* snapshots, IScene* scene, QWidget* parent)
    : IRenderingWizardPanel(parent), scene_(scene), snapshots_(snapshots)
{
    setWindowTitle(QStringLiteral("Snapshots Selection"));
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);

    auto* title = new Label(QStringLiteral("Select snapshots for transition"), this);
    title->setObjectName(QStringLiteral("title"));
    title->setAlignment(Qt::AlignCenter);

    left_ = MakeChoice(QStringLiteral("leftSnap"), this);
    right_ = MakeChoice(QStringLiteral("rightSnap"), this);
    // Connected before the boxes are filled: the selection caused by the first addItem is what
    // moves fromIndex_ and toIndex_ from -1 to 0.
    connect(left_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &TransSnapsFirstPanel::onIndexChanged);
    connect(right_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &TransSnapsFirstPanel::onIndexChanged);
    leftPixmap_ = MakeThumbnail(this);
    rightPixmap_ = MakeThumbnail(this);
    auto* arrow = new Label(this);
    arrow->setPixmap(QPixmap(QStringLiteral(":/arrow.png")));
    arrow->setAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    layout->addSpacing(40);
    layout->addWidget(title);
    layout->addSpacing(10);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(0);
    grid->setContentsMargins(0, 12, 0, 0);
    grid->setAlignment(Qt::AlignCenter);
    grid->addWidget(left_, 0, 0);
    grid->addWidget(right_, 0, 2);
    grid->setRowMinimumHeight(1, 10);
    // Keeps the row at full height when ShowThumbnail shrinks a label to a small picture, so the
    // page does not jump.
    grid->setRowMinimumHeight(2, kThumbnailArea.height());
    grid->addWidget(leftPixmap_, 2, 0, Qt::AlignCenter);
    grid->addWidget(arrow, 2, 1, Qt::AlignCenter);
    grid->addWidget(rightPixmap_, 2, 2, Qt::AlignCenter);
    layout->addLayout(grid);

    // The first item added selects itself in each box, which shows its thumbnail.
    for (ISnapshot* snapshot : snapshots_->GetSnapshots()) {
        left_->addItem(snapshot->GetName());
        right_->addItem(snapshot->GetName());
    }
    const QString from = scene_->GetMetadata(QStringLiteral("render.trans_anim_from"), QString()).toString();
    const QString to = scene_->GetMetadata(QStringLiteral("render.trans_anim_to"), QString()).toString();
    // The scene stores names, not positions, so a choice survives a reordered list. With duplicate
    // names the first match wins; no match gives -1.
    const int fromItem = left_->findText(from, Qt::MatchExactly | Qt::MatchCaseSensitive);
    const int toItem = right_->findText(to, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Without a stored match the flight goes from the first snapshot to the second. Selecting the
    // row that is already current emits no signal, but the filling above has handled row 0 by
    // then.
    left_->setCurrentIndex(fromItem >= 0 ? fromItem : 0);
    right_->setCurrentIndex(toItem >= 0 ? toItem : 1);
}

QString TransSnapsFirstPanel::GetFromName() const
{
    // Uses the stored index rather than the box's current text, so name and index always describe
    // the same choice. An index of -1 gives an empty string.
    return left_->itemText(fromIndex_);
}

QString TransSnapsFirstPanel::GetToName() const
{
    return right_->itemText(toIndex_);
}

void TransSnapsFirstPanel::onIndexChanged(int index)
{
    // A box reports -1 when nothing is selected; the last valid index and its picture are then
    // kept.
    if (index < 0)
        return;
    const QList<ISnapshot*> list = snapshots_->GetSnapshots();
    // The list is fetched anew on each change. A row beyond its end gives a null pixmap, which is
    // drawn as the white frame.
    const QPixmap thumbnail = index < list.size() ? list.at(index)->GetThumbnail() : QPixmap();
    // sender() is set only while a signal is being delivered; a direct call to this slot would
    // count as a change of the right box.
    if (sender() == left_) {
        fromIndex_ = index;
        ShowThumbnail(leftPixmap_, thumbnail);
    } else {
        toIndex_ = index;
        ShowThumbnail(rightPixmap_, thumbnail);
    }
}

void TransSnapsFirstPanel::ShowThumbnail(QLabel* label, const QPixmap& thumbnail)
{
    QPixmap picture = thumbnail;
    if (picture.isNull()) {
        // A snapshot without a thumbnail shows an empty white frame.
        picture = QPixmap(kThumbnailArea);
        picture.fill(Qt::white);
    } else if (picture.width() >= kThumbnailArea.width() + 1 ||
               picture.height() >= kThumbnailArea.height() + 1) {
        // The aspect ratio is kept, so a 400 x 400 thumbnail becomes 205 x 205. One of exactly 280
        // x 205 does not get here.
        picture = picture.scaled(kThumbnailArea, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    label->setFixedSize(picture.size());
    // Painting on an opaque white pixmap makes transparent parts of a thumbnail appear white.
    QPixmap shown(label->size());
    shown.fill(QColor(255, 255, 255));
    QPainter painter(&shown);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap((label->width() - picture.width()) / 2, (label->height() - picture.height()) / 2,
                       picture);
    // The painter has to let go of the pixmap before the label takes it.
    painter.end();
    label->setPixmap(shown);
}
