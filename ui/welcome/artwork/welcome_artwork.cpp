// Draws the committed pictures of the welcome dialog into a resources folder:
//   welcomer-artwork <ui/welcome/resources>
// File-kind icons, the logo, the button and background pictures, the loading pictures and the
// quick start guide's step pictures (a sketch of the window for each step).
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace {

// Orange marks the action of a guide step and the button under the pointer; red marks a pressed
// button and the loading error.
const QColor kOrange(0xf6, 0x8d, 0x1f);
const QColor kRed(0xda, 0x43, 0x16);
const QColor kGrey(0xb6, 0xb6, 0xb6);

// Writes PNG whatever the file name says. A failure is reported on stderr with its path and
// returned, so that main can carry on and still end with an error code.
bool Save(const QImage& image, const QString& path)
{
    if (!image.save(path, "PNG")) {
        QTextStream(stderr) << "cannot write " << path << '\n';
        return false;
    }
    return true;
}

// A new QImage has undefined pixels, so the fill is needed before anything is painted over it.
QImage Blank(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// A sheet with a folded corner and a coloured band carrying a short tag.
QImage FileIcon(const QColor& colour, const QString& tag)
{
    QImage image = Blank(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath sheet;
    sheet.moveTo(6, 2);
    sheet.lineTo(21, 2);
    sheet.lineTo(27, 8);
    sheet.lineTo(27, 30);
    sheet.lineTo(6, 30);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.setBrush(QColor(220, 220, 220));
    // The fold: this triangle lies inside the corner that the sheet's outline cuts off between
    // (21, 2) and (27, 8).
    p.drawPolygon(QPolygonF({QPointF(21, 2), QPointF(21, 8), QPointF(27, 8)}));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // The band starts at x = 3, three pixels left of the sheet, and ends at the sheet's right
    // edge, x = 27. The tag is centred in the same rectangle.
    p.drawRect(QRectF(3, 16, 24, 10));
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels keeps the tag inside the 10 pixel band whatever the resolution of the
    // screen; a size in points would depend on it.
    font.setPixelSize(8);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(3, 16, 24, 10), Qt::AlignCenter, tag);
    return image;
}

// An open carton seen from the front, the application's mark.
void DrawCarton(QPainter& p, const QPointF& origin, double size, const QColor& colour)
{
    // All corners are fractions of the size, which is the carton's width. It reaches from 0.15 to
    // 1.1 sizes below the origin, so a size of 110 at (30, 20) covers x 30 to 140 and y 36.5 to
    // 141.
    const double s = size;
    const QPointF o = origin;
    p.setPen(QPen(colour.darker(140), s * 0.03));
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({o + QPointF(0, s * 0.35), o + QPointF(s * 0.5, s * 0.55),
                             o + QPointF(s * 0.5, s * 1.1), o + QPointF(0, s * 0.9)}));
    // The right face is darker and the top lighter than the left one, which gives the flat
    // polygons their depth. Neighbouring faces share their corner points, so no gaps open between
    // them.
    p.setBrush(colour.darker(115));
    p.drawPolygon(QPolygonF({o + QPointF(s * 0.5, s * 0.55), o + QPointF(s, s * 0.35),
                             o + QPointF(s, s * 0.9), o + QPointF(s * 0.5, s * 1.1)}));
    p.setBrush(colour.lighter(125));
    p.drawPolygon(QPolygonF({o + QPointF(0, s * 0.35), o + QPointF(s * 0.5, s * 0.15),
                             o + QPointF(s, s * 0.35), o + QPointF(s * 0.5, s * 0.55)}));
}

// The carton ends at x = 140, and the name starts at 150 beside it.
QImage Logo()
{
    QImage image = Blank(343, 170);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    DrawCarton(p, QPointF(30, 20), 110, kOrange);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(38);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(60, 60, 60));
    p.drawText(QRect(150, 40, 190, 90), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Cartana"));
    return image;
}

// One pixel wide, because the colour changes only from row to row. The height must be at least 2,
// as the rows are divided by height - 1.
QImage Gradient(int height, const QColor& top, const QColor& bottom)
{
    QImage image(1, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        // Runs from 0 in the first row to exactly 1 in the last: with a height of 260, row 259
        // gives 259 / 259, the pure bottom colour.
        const double t = double(y) / (height - 1);
        image.setPixelColor(0, y,
                            QColor::fromRgbF(top.redF() + (bottom.redF() - top.redF()) * t,
                                             top.greenF() + (bottom.greenF() - top.greenF()) * t,
                                             top.blueF() + (bottom.blueF() - top.blueF()) * t));
    }
    return image;
}

// The pictograms of the four start buttons: a new sheet, a gallery, a book, a film strip.
void DrawPictogram(QPainter& p, int which, const QRectF& box, const QColor& ink)
{
    p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Every shape is placed relative to the centre of the box, so moving the box moves the
    // pictogram without changing its size.
    const QPointF c = box.center();
    switch (which) {
    case 0:
        p.drawRect(QRectF(c.x() - 12, c.y() - 16, 24, 32));
        p.drawLine(QPointF(c.x(), c.y() - 7), QPointF(c.x(), c.y() + 7));
        p.drawLine(QPointF(c.x() - 7, c.y()), QPointF(c.x() + 7, c.y()));
        break;
    case 1:
        // i % 2 picks the column and i / 2 the row. The columns cover -17 to -2 and 2 to 17 around
        // the centre, the rows -15 to -2 and 2 to 15, so the four frames sit evenly about it.
        for (int i = 0; i < 4; ++i)
            p.drawRect(QRectF(c.x() - 17 + (i % 2) * 19, c.y() - 15 + (i / 2) * 17, 15, 13));
        break;
    case 2:
        p.drawLine(QPointF(c.x(), c.y() - 12), QPointF(c.x(), c.y() + 14));
        // The outline of both pages ends at its starting point, the top of the spine, because a
        // polyline doesn't close itself.
        p.drawPolyline(QPolygonF({QPointF(c.x(), c.y() - 12), QPointF(c.x() - 18, c.y() - 16),
                                  QPointF(c.x() - 18, c.y() + 10), QPointF(c.x(), c.y() + 14),
                                  QPointF(c.x() + 18, c.y() + 10), QPointF(c.x() + 18, c.y() - 16),
                                  QPointF(c.x(), c.y() - 12)}));
        break;
    default:
        p.drawRect(QRectF(c.x() - 18, c.y() - 13, 36, 26));
        // Set only after the frame is drawn: the frame stays hollow and the play triangle is
        // filled.
        p.setBrush(ink);
        p.drawPolygon(QPolygonF(
            {QPointF(c.x() - 5, c.y() - 7), QPointF(c.x() + 8, c.y()), QPointF(c.x() - 5, c.y() + 7)}));
        break;
    }
}

// State 0 normal, 1 under the pointer, 2 pressed.
QImage ButtonPicture(int which, int width, int state)
{
    // The state indexes the fill colours, so it must be 0, 1 or 2. The normal picture stays
    // transparent and has a dark pictogram; the other two are filled and have a white one.
    QImage image(width, 61, QImage::Format_ARGB32);
    const QColor fills[] = {QColor(0xe0, 0xe0, 0xe0), kOrange, kRed};
    image.fill(state == 0 ? Qt::transparent : fills[state]);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The text starts at 160 pixels: the pictogram sits in the space left of it.
    const QRectF box(100, 0, 56, 61);
    DrawPictogram(p, which, box, state == 0 ? QColor(80, 80, 80) : Qt::white);
    return image;
}

QImage FolderIcon()
{
    QImage image = Blank(18, 21);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x77, 0x76, 0x71), 1));
    p.setBrush(QColor(0xf6, 0xc3, 0x6b));
    // The top edge steps down from y = 6 to y = 8 after the first few pixels, which forms the
    // folder's tab.
    p.drawPolygon(QPolygonF(
        {QPointF(1, 6), QPointF(6, 6), QPointF(8, 8), QPointF(17, 8), QPointF(17, 17), QPointF(1, 17)}));
    return image;
}

QImage Loading()
{
    QImage image = Blank(48, 48);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 8; ++i) {
        // Saving and restoring makes each turn start from the unrotated state. Without it the
        // angles would add up, and the third dot would land at 135 degrees instead of 90.
        p.save();
        p.translate(24, 24);
        p.rotate(i * 45.0);
        p.setPen(Qt::NoPen);
        // The opacity rises with each dot from 60 to 60 + 7 * 24 = 228, below the limit of 255, so
        // the ring fades like a turning spinner.
        p.setBrush(QColor(120, 120, 120, 60 + i * 24));
        // The dot's centre is 16 pixels above the rotated origin and its radius is 4, so the ring
        // reaches 20 pixels from the middle and fits the 24 available.
        p.drawEllipse(QRectF(-4, -20, 8, 8));
        p.restore();
    }
    return image;
}

QImage LoadingError()
{
    QImage image = Blank(11, 11);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kRed, 2, Qt::SolidLine, Qt::RoundCap));
    // The ends at 2 and 9 leave room for the round caps, which reach one pixel further, inside the
    // 11 pixel image.
    p.drawLine(QPointF(2, 2), QPointF(9, 9));
    p.drawLine(QPointF(9, 2), QPointF(2, 9));
    return image;
}

// A sketch of the application window: shapes panel on the left, the 3D view in the middle,
// the parameters on the right, with the step's action marked in orange.
QImage GuideStepPicture(int step)
{
    // The pictures build on each other: the window is the same in each, and the comparisons with
    // step below add the box, its colour, the render button and the result as the guide advances.
    // Later parts are painted over earlier ones, so the order of the blocks matters.
    QImage image(800, 463, QImage::Format_ARGB32);
    image.fill(QColor(0xf9, 0xf9, 0xf9));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect window(40, 20, 720, 423);
    p.setPen(QPen(kGrey, 1));
    p.setBrush(Qt::white);
    p.drawRect(window);
    p.setBrush(QColor(235, 235, 235));
    p.drawRect(QRect(window.left(), window.top(), window.width(), 28));
    const QRect shapes(window.left() + 8, window.top() + 36, 150, window.height() - 44);
    // QRect::right() is left + width - 1. The shapes panel covers x 48 to 197, the view 205 to 596
    // and the parameters 604 to 750, the last taking what width is left.
    const QRect view(shapes.right() + 8, shapes.top(), 392, shapes.height());
    const QRect params(view.right() + 8, shapes.top(), window.right() - view.right() - 16, shapes.height());
    p.setBrush(QColor(245, 245, 245));
    p.drawRect(shapes);
    p.drawRect(params);
    p.setBrush(QColor(214, 220, 228));
    p.drawRect(view);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(QColor(90, 90, 90));
    p.drawText(QRect(shapes.left(), shapes.top() + 4, shapes.width(), 16), Qt::AlignCenter,
               QStringLiteral("Shapes"));
    const QStringList names = {QStringLiteral("Box: Simple"), QStringLiteral("Box: Rounded"),
                               QStringLiteral("Book"), QStringLiteral("Pharma: Bottle")};
    for (int i = 0; i < names.size(); ++i) {
        const QRect row(shapes.left() + 6, shapes.top() + 26 + i * 30, shapes.width() - 12, 24);
        // The first shape is the one that steps 1 and 2 pick and drag; from step 3 on no row is
        // highlighted.
        const bool marked = step <= 2 && i == 0;
        p.setPen(QPen(marked ? kOrange : kGrey, marked ? 2 : 1));
        p.setBrush(marked ? QColor(253, 232, 208) : Qt::white);
        p.drawRect(row);
        p.setPen(QColor(70, 70, 70));
        p.drawText(row.adjusted(6, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, names[i]);
    }
    // The box appears pale in step 2, once it has been dragged in, and is blue from step 3 on,
    // with a white stroke on its left face.
    const bool hasBox = step >= 2;
    if (hasBox) {
        DrawCarton(p, QPointF(view.center().x() - 70, view.center().y() - 90), 140,
                   step >= 3 ? QColor(70, 140, 200) : QColor(235, 235, 235));
        if (step >= 3) {
            p.setPen(QPen(Qt::white, 3));
            p.drawLine(QPointF(view.center().x() - 55, view.center().y() - 20),
                       QPointF(view.center().x() - 15, view.center().y()));
        }
    }
    auto arrow = [&p](const QPointF& from, const QPointF& to) {
        p.setPen(QPen(kOrange, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(from, to);
        // A unit vector along the arrow. The lower bound of 1 avoids a division by zero when both
        // ends coincide.
        const QPointF d = (to - from) / std::max(1.0, std::hypot((to - from).x(), (to - from).y()));
        const QPointF n(-d.y(), d.x());
        p.setBrush(kOrange);
        // The head has its tip at the target and its base 14 pixels back, 8 pixels to either side
        // along the normal. For an arrow pointing right, d is (1, 0) and n is (0, 1).
        p.drawPolygon(QPolygonF({to, to - d * 14 + n * 8, to - d * 14 - n * 8}));
    };
    switch (step) {
    case 1:
        arrow(QPointF(shapes.right() + 60, shapes.top() + 120),
              QPointF(shapes.right() - 4, shapes.top() + 40));
        break;
    case 2:
        arrow(QPointF(shapes.right() - 20, shapes.top() + 38),
              QPointF(view.center().x() - 80, view.center().y()));
        break;
    case 3: {
        // The picture being dragged has the same blue as the box in this step, which ties the two
        // together.
        const QRect picture(view.left() + 20, view.bottom() - 90, 90, 70);
        p.setPen(QPen(kGrey, 1));
        p.setBrush(QColor(70, 140, 200));
        p.drawRect(picture);
        arrow(picture.center(), QPointF(view.center().x() - 20, view.center().y()));
        break;
    }
    case 4:
        for (int i = 0; i < 5; ++i) {
            const int y = params.top() + 30 + i * 40;
            p.setPen(QPen(kGrey, 2));
            p.drawLine(params.left() + 10, y, params.right() - 10, y);
            p.setPen(Qt::NoPen);
            p.setBrush(kOrange);
            // The remainder scatters the slider knobs while keeping them on their lines. The panel
            // is 147 pixels wide, so the offsets modulo 107 are 0, 37, 74, 4 and 41.
            p.drawEllipse(QPointF(params.left() + 20 + (i * 37) % (params.width() - 40), y), 6, 6);
        }
        break;
    default:
        break;
    }
    // The render button stays from step 5 onwards but is orange only in step 5, when it is the
    // action to take.
    if (step >= 5) {
        const QRect render(window.right() - 110, window.top() + 4, 100, 20);
        p.setPen(QPen(step == 5 ? kOrange : kGrey, step == 5 ? 2 : 1));
        p.setBrush(step == 5 ? kOrange : Qt::white);
        p.drawRect(render);
        p.setPen(step == 5 ? Qt::white : QColor(70, 70, 70));
        p.drawText(render, Qt::AlignCenter, QStringLiteral("Render"));
    }
    // The white result window is painted over the view and hides most of what earlier blocks drew
    // there.
    if (step >= 6) {
        const QRect result(view.left() + 40, view.top() + 40, view.width() - 80, view.height() - 80);
        p.setPen(QPen(kGrey, 1));
        p.setBrush(Qt::white);
        p.drawRect(result);
        DrawCarton(p, QPointF(result.center().x() - 50, result.top() + 30), 100, QColor(70, 140, 200));
        // Rendering is still under way in step 6 and complete from step 7 on.
        const int done = step == 6 ? 60 : 100;
        const QRect bar(result.left() + 20, result.bottom() - 30, result.width() - 40, 12);
        p.setBrush(QColor(230, 230, 230));
        p.drawRect(bar);
        p.setBrush(kOrange);
        // Multiplying before dividing matters in whole numbers: 272 * 60 / 100 gives 163 pixels,
        // while 60 / 100 first would give 0.
        p.drawRect(QRect(bar.left(), bar.top(), bar.width() * done / 100, bar.height()));
        if (step >= 7) {
            const QRect save(result.right() - 80, result.top() + 8, 70, 22);
            p.setPen(QPen(step == 7 ? kOrange : kGrey, 2));
            p.setBrush(step == 7 ? kOrange : Qt::white);
            p.drawRect(save);
            p.setPen(step == 7 ? Qt::white : QColor(70, 70, 70));
            p.drawText(save, Qt::AlignCenter, QStringLiteral("Save"));
        }
        // The last step has no control left to highlight, so a green tick is drawn over the
        // finished result.
        if (step == 8) {
            p.setPen(QPen(QColor(60, 170, 80), 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPolyline(QPolygonF({QPointF(result.right() - 90, result.bottom() - 80),
                                      QPointF(result.right() - 65, result.bottom() - 55),
                                      QPointF(result.right() - 20, result.bottom() - 110)}));
        }
    }
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the application object, which picks its platform when constructed. The
    // offscreen platform lets the program run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Drawing text needs a QGuiApplication for its fonts, even though no window opens.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: welcomer-artwork <resources folder>\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // Also creates missing parent folders, and so the resources folder itself. If that fails, the
    // saves below fail and report it.
    out.mkpath(QStringLiteral("quickstart"));
    // The &= operator evaluates its right side even when ok is already false, so one failed
    // picture doesn't stop the others. With && the rest would be skipped.
    bool ok = true;
    ok &= Save(FileIcon(kOrange, QStringLiteral("CAR")), out.filePath(QStringLiteral("cartana.png")));
    ok &= Save(FileIcon(QColor(60, 130, 200), QStringLiteral("JS")),
               out.filePath(QStringLiteral("cartanajs.png")));
    ok &= Save(FileIcon(QColor(90, 160, 80), QStringLiteral("JOB")),
               out.filePath(QStringLiteral("cartanajob.png")));
    ok &= Save(FileIcon(QColor(140, 140, 140), QStringLiteral("OLD")),
               out.filePath(QStringLiteral("oldcart.png")));
    ok &= Save(Logo(), out.filePath(QStringLiteral("logo.png")));
    ok &= Save(Gradient(260, QColor(0xf4, 0xf4, 0xf4), Qt::white),
               out.filePath(QStringLiteral("gradient1.png")));
    ok &= Save(Gradient(415, QColor(0xf0, 0xf0, 0xf0), QColor(0xd8, 0xd8, 0xd8)),
               out.filePath(QStringLiteral("gradient2.png")));
    // Widths of the normal pictures only; the highlighted and pressed ones are all 495 pixels
    // wide. The first button gives icon1.png, icon1h.png and icon1s.png.
    const int widths[] = {143, 145, 495, 148};
    for (int i = 0; i < 4; ++i) {
        const QString stem = QStringLiteral("icon%1").arg(i + 1);
        ok &= Save(ButtonPicture(i, widths[i], 0), out.filePath(stem + QStringLiteral(".png")));
        ok &= Save(ButtonPicture(i, 495, 1), out.filePath(stem + QStringLiteral("h.png")));
        ok &= Save(ButtonPicture(i, 495, 2), out.filePath(stem + QStringLiteral("s.png")));
    }
    ok &= Save(FolderIcon(), out.filePath(QStringLiteral("iconfolder.png")));
    ok &= Save(Loading(), out.filePath(QStringLiteral("wizard-loading.png")));
    ok &= Save(LoadingError(), out.filePath(QStringLiteral("wizard-loading-error.png")));
    for (int step = 1; step <= 8; ++step)
        ok &= Save(GuideStepPicture(step), out.filePath(QStringLiteral("quickstart/step-%1.png").arg(step)));
    // The exit code is 1 if any picture could not be written; 2 is kept for wrong arguments.
    return ok ? 0 : 1;
}
