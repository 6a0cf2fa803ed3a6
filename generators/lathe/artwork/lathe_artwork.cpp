// Draws the lathe's palette icon, the curve editor's button icons and the label pictures of the
// sample materials. The outputs are committed under resources/; run this again only to change
// the artwork:
//
//     lathe-artwork generators/lathe/resources
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <functional>

namespace {

// One colour per button state. The tables in main pair them with the state names, and kInk also
// draws the two panel icons.
const QColor kInk(0x57, 0x57, 0x57);
const QColor kHover(0x09, 0x4c, 0x9d);
const QColor kActive(0xff, 0x79, 0x00);
const QColor kDisabled(0xc8, 0xc8, 0xc8);

using Drawing = std::function<void(QPainter&, const QColor&, int)>;

// Reports a failed write and returns false instead of ending the program, so the remaining
// pictures are still drawn.
bool Save(const QImage& image, const QString& path)
{
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

QImage Canvas(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it must be cleared before anything is drawn on it.
    image.fill(Qt::transparent);
    return image;
}

// A curve with its end points, the selection tool's picture.
void DrawSelect(QPainter& p, const QColor& c, int s)
{
    // An arrow pointer as a closed outline. As in the other button drawings, coordinates are
    // fractions of the side s, so one drawing serves any size: at 26 the tip lies at (7.8, 5.2).
    QPainterPath arrow;
    arrow.moveTo(s * 0.3, s * 0.2);
    arrow.lineTo(s * 0.3, s * 0.8);
    arrow.lineTo(s * 0.45, s * 0.65);
    arrow.lineTo(s * 0.58, s * 0.85);
    arrow.lineTo(s * 0.66, s * 0.8);
    arrow.lineTo(s * 0.54, s * 0.6);
    arrow.lineTo(s * 0.72, s * 0.6);
    arrow.closeSubpath();
    p.fillPath(arrow, c);
}

void DrawCurve(QPainter& p, const QColor& c, int s)
{
    // The line grows with the picture but never gets thinner than 1.5: at size 26 it is about
    // 1.86, and below 21 the minimum applies.
    p.setPen(QPen(c, qMax(1.5, s / 14.0)));
    QPainterPath curve;
    curve.moveTo(s * 0.15, s * 0.75);
    // The control points only pull the curve upwards; it peaks at about 0.26 s, not at their
    // height of 0.1 s.
    curve.cubicTo(s * 0.3, s * 0.1, s * 0.7, s * 0.1, s * 0.85, s * 0.75);
    p.drawPath(curve);
}

void DrawAdd(QPainter& p, const QColor& c, int s)
{
    DrawCurve(p, c, s);
    p.fillRect(QRectF(s * 0.4, s * 0.28, s * 0.2, s * 0.2), c);
    // Set after DrawCurve, which leaves its own thinner pen on the painter. The two lines form a
    // plus in the upper right corner.
    p.setPen(QPen(c, qMax(1.5, s / 12.0)));
    p.drawLine(QPointF(s * 0.78, s * 0.1), QPointF(s * 0.78, s * 0.4));
    p.drawLine(QPointF(s * 0.63, s * 0.25), QPointF(s * 0.93, s * 0.25));
}

void DrawDelete(QPainter& p, const QColor& c, int s)
{
    DrawCurve(p, c, s);
    p.setPen(QPen(c, qMax(1.5, s / 12.0)));
    // The same stroke as the horizontal bar of the plus in DrawAdd, so the two buttons differ by
    // that sign and the point.
    p.drawLine(QPointF(s * 0.63, s * 0.25), QPointF(s * 0.93, s * 0.25));
}

void DrawCorner(QPainter& p, const QColor& c, int s)
{
    p.setPen(QPen(c, qMax(1.5, s / 14.0)));
    p.drawLine(QPointF(s * 0.15, s * 0.8), QPointF(s * 0.5, s * 0.2));
    p.drawLine(QPointF(s * 0.5, s * 0.2), QPointF(s * 0.85, s * 0.8));
    // Marks the vertex where the two straight lines meet, at (0.5, 0.2) of the side.
    p.fillRect(QRectF(s * 0.4, s * 0.12, s * 0.2, s * 0.2), c);
}

void DrawSmooth(QPainter& p, const QColor& c, int s)
{
    DrawCurve(p, c, s);
    p.setPen(QPen(c, 1));
    // A thin level line through the middle of the square, like a tangent with its handle, tells
    // this picture from the sharp corner.
    p.drawLine(QPointF(s * 0.15, s * 0.3), QPointF(s * 0.85, s * 0.3));
    p.fillRect(QRectF(s * 0.4, s * 0.2, s * 0.2, s * 0.2), c);
}

// Draws a surface seen from its edge with an arrowhead above it. With both set, a second arrowhead
// is mirrored about the line at half height: 0.12 becomes 0.88 and 0.32 becomes 0.68.
void DrawSides(QPainter& p, const QColor& c, int s, bool both)
{
    p.setPen(QPen(c, qMax(1.5, s / 12.0)));
    p.drawLine(QPointF(s * 0.2, s * 0.5), QPointF(s * 0.8, s * 0.5));
    QPainterPath up;
    up.moveTo(s * 0.5, s * 0.12);
    up.lineTo(s * 0.36, s * 0.32);
    up.lineTo(s * 0.64, s * 0.32);
    up.closeSubpath();
    p.fillPath(up, c);
    if (both) {
        QPainterPath down;
        down.moveTo(s * 0.5, s * 0.88);
        down.lineTo(s * 0.36, s * 0.68);
        down.lineTo(s * 0.64, s * 0.68);
        down.closeSubpath();
        p.fillPath(down, c);
    }
}

void DrawZoom(QPainter& p, const QColor& c, int s, bool plus)
{
    p.setPen(QPen(c, qMax(1.5, s / 12.0)));
    // drawEllipse fills with the current brush, so it is switched off to keep the circle an
    // outline.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(s * 0.18, s * 0.18, s * 0.64, s * 0.64));
    p.drawLine(QPointF(s * 0.35, s * 0.5), QPointF(s * 0.65, s * 0.5));
    // The minus is always there; the upright stroke turns it into a plus.
    if (plus)
        p.drawLine(QPointF(s * 0.5, s * 0.35), QPointF(s * 0.5, s * 0.65));
}

void DrawVertexPanel(QPainter& p, const QColor& c, int s)
{
    p.setPen(QPen(c, 1));
    p.drawLine(QPointF(s * 0.5, s * 0.1), QPointF(s * 0.5, s * 0.9));
    p.drawLine(QPointF(s * 0.1, s * 0.5), QPointF(s * 0.9, s * 0.5));
    p.fillRect(QRectF(s * 0.38, s * 0.38, s * 0.24, s * 0.24), c);
}

// Writes one picture per state, named from stem and state: "mode-sel" and "hover" give
// mode-sel-hover.png. The drawing is the same each time and only its colour changes.
bool DrawStates(const QDir& folder, const QString& stem, int size, const Drawing& draw,
                const QList<QPair<QString, QColor>>& states)
{
    bool ok = true;
    for (const auto& state : states) {
        QImage image = Canvas(size);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p, state.second, size);
        // The painter must finish before the image is saved, or the drawing may not be complete in
        // it.
        p.end();
        // Save stands before ok, so it runs even after an earlier failure; the other way round, &&
        // would skip the remaining files.
        ok = Save(image, folder.filePath(stem + "-" + state.first + ".png")) && ok;
    }
    return ok;
}

// A label of a sample bottle or can: a coloured band, a framed field and the product's name.
bool DrawLabel(const QDir& folder, const QString& file, const QString& title, const QColor& ground,
               const QColor& ink)
{
    QImage image(512, 256, QImage::Format_ARGB32);
    image.fill(ground);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 6));
    // The 6 pixel pen is centred on the rectangle's edge, so the frame covers about 3 pixels on
    // either side of it.
    p.drawRect(QRectF(24, 24, 464, 208));
    p.fillRect(QRectF(24, 24, 464, 40), ink);
    // Qt substitutes another font if this one is not installed, and the lettering then looks
    // different.
    QFont font(QStringLiteral("DejaVu Serif"));
    // A size in pixels keeps the lettering independent of the screen resolution, unlike a size in
    // points.
    font.setPixelSize(54);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(24, 70, 464, 120), Qt::AlignCenter, title);
    font.setPixelSize(22);
    font.setBold(false);
    // The painter holds its own copy of the font, so the smaller, lighter version has to be set
    // again.
    p.setFont(font);
    p.drawText(QRectF(24, 180, 464, 40), Qt::AlignCenter, QStringLiteral("CARTANA SAMPLE"));
    p.end();
    return Save(image, folder.filePath(file));
}

} // namespace

// Draws all pictures into the folder given as the only argument. Returns 2 for a wrong call, 1 if
// the folder cannot be made or a picture cannot be written, and 0 otherwise.
int main(int argc, char** argv)
{
    // Drawing text needs Qt's font system, which exists only once the application object does.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: lathe-artwork <resources folder>\n");
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    // Creates missing parents too, so this one call makes both the target folder and its samples
    // subfolder; it also succeeds if they exist.
    if (!folder.mkpath(QStringLiteral("samples")))
        return 1;
    bool ok = true;

    // The palette icon: a vase turned on its axis.
    {
        QImage icon = Canvas(48);
        QPainter p(&icon);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath vase;
        // The outline mirrors itself about x = 24, the middle of the 48 pixel icon: 17 pairs with
        // 31, 18 with 30 and 16 with 32. Keep the pairs adding up to 48 when changing it.
        vase.moveTo(17, 42);
        vase.cubicTo(6, 32, 8, 18, 18, 12);
        vase.lineTo(16, 6);
        vase.lineTo(32, 6);
        vase.lineTo(30, 12);
        vase.cubicTo(40, 18, 42, 32, 31, 42);
        vase.closeSubpath();
        // The shading runs only from left to right, with the light patch left of the middle, which
        // makes the flat outline look round.
        QLinearGradient shade(6, 0, 42, 0);
        shade.setColorAt(0, QColor(0x3a, 0x70, 0xb0));
        shade.setColorAt(0.4, QColor(0xa9, 0xc8, 0xec));
        shade.setColorAt(1, QColor(0x09, 0x4c, 0x9d));
        p.fillPath(vase, shade);
        // Drawn after the body so that the dashed axis stays visible across it.
        p.setPen(QPen(QColor(0xff, 0x79, 0x00), 1.5, Qt::DashLine));
        p.drawLine(QPointF(24, 2), QPointF(24, 46));
        p.end();
        ok = Save(icon, folder.filePath(QStringLiteral("lathe.png"))) && ok;
    }

    // Toggle buttons have three states. The push buttons below have four, with "pressed" in the
    // colour that "active" has here.
    const QList<QPair<QString, QColor>> toggles{{"normal", kInk}, {"hover", kHover}, {"active", kActive}};
    const QList<QPair<QString, QColor>> presses{
        {"normal", kInk}, {"hover", kHover}, {"pressed", kActive}, {"disabled", kDisabled}};
    // The call comes before && ok here and below, so one failure does not stop the later sets.
    // Seven toggle sets and two push button sets make 29 files.
    ok = DrawStates(folder, "mode-sel", 26, DrawSelect, toggles) && ok;
    ok = DrawStates(folder, "mode-add", 26, DrawAdd, toggles) && ok;
    ok = DrawStates(folder, "mode-del", 26, DrawDelete, toggles) && ok;
    ok = DrawStates(folder, "vertex-hard", 26, DrawCorner, toggles) && ok;
    ok = DrawStates(folder, "vertex-smooth", 26, DrawSmooth, toggles) && ok;
    // The lambda fixes the extra argument, since a Drawing takes only painter, colour and size.
    ok = DrawStates(
             folder, "ds-on", 24, [](QPainter& p, const QColor& c, int s) { DrawSides(p, c, s, true); },
             toggles) &&
         ok;
    ok = DrawStates(
             folder, "ds-off", 24, [](QPainter& p, const QColor& c, int s) { DrawSides(p, c, s, false); },
             toggles) &&
         ok;
    ok = DrawStates(
             folder, "zoom-minus", 26, [](QPainter& p, const QColor& c, int s) { DrawZoom(p, c, s, false); },
             presses) &&
         ok;
    ok = DrawStates(
             folder, "zoom-plus", 26, [](QPainter& p, const QColor& c, int s) { DrawZoom(p, c, s, true); },
             presses) &&
         ok;
    // The panel icons have a single state and no state suffix. Wrapping both functions in Drawing
    // gives the pairs one type, which the braced list needs.
    for (const auto& panel : {std::make_pair(QStringLiteral("panel-vertex.png"), Drawing(DrawVertexPanel)),
                              std::make_pair(QStringLiteral("panel-segment.png"), Drawing(DrawCurve))}) {
        QImage image = Canvas(26);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        panel.second(p, kInk, 26);
        p.end();
        ok = Save(image, folder.filePath(panel.first)) && ok;
    }

    // Saving an image does not create folders, so this relies on the mkpath call at the start.
    const QDir samples(folder.filePath(QStringLiteral("samples")));
    ok = DrawLabel(samples, "beer-label.png", "LAGER", QColor(0xf2, 0xe3, 0xb3), QColor(0x7a, 0x2e, 0x12)) &&
         ok;
    ok =
        DrawLabel(samples, "can-label.png", "SODA", QColor(0xd8, 0x1e, 0x2c), QColor(0xff, 0xff, 0xff)) && ok;
    ok = DrawLabel(samples, "red-wine-label.png", "ROUGE", QColor(0xf5, 0xf0, 0xe6),
                   QColor(0x6b, 0x0f, 0x1a)) &&
         ok;
    ok = DrawLabel(samples, "white-wine-label.png", "BLANC", QColor(0xfb, 0xf8, 0xef),
                   QColor(0x2f, 0x5d, 0x3a)) &&
         ok;
    // Light ink on a dark ground, the reverse of the wine and beer labels; DrawLabel uses the ink
    // for frame, band and text alike.
    ok = DrawLabel(samples, "sparkling-wine-label.png", "BRUT", QColor(0x1c, 0x1c, 0x1c),
                   QColor(0xd4, 0xaf, 0x37)) &&
         ok;
    return ok ? 0 : 1;
}
