// Draws the default pictures and the palette icons of the book generators. The outputs are
// committed under resources/; run this again only to change the artwork:
//
//     leafbound-artwork generators/books/resources
//
// Every picture is stored at 40 pixels a centimetre, so that the host reports its size in the
// book's own units and a new book fitted to its default pictures keeps its size. The wrapped
// pictures run, left to right, over the back, the spine and the front (and the jacket's flaps at
// both ends), as a printed cover lies flat with its outside up.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// 40 pixels a centimetre.
const int kDotsPerMetre = 4000;
// Has to stay a hundredth of kDotsPerMetre: this one sets how many pixels are drawn, the other the
// size stored in the file. A 16 cm board is 640 pixels, and 640 / 4000 gives 0.16 m back.
const int kPerCm = 40;

// The colours and texts that the drawing functions share, so that the front, back, spine and flaps
// of one book match. ground fills the area, ink is for reading text and accent for frames and
// emblems.
struct Design
{
    QColor ground;
    QColor ink;
    QColor accent;
    QString title;
    QString author;
    bool serif;
};

const Design kHardCover{QColor(0x1f, 0x3a, 0x5f), QColor(0xe9, 0xd8, 0xa6), QColor(0xc8, 0xa2, 0x4a),
                        "THE LONG NIGHT",         "A. N. WRITER",           true};
const Design kJacket{QColor(0x2e, 0x5e, 0x4e), QColor(0xf4, 0xef, 0xe1), QColor(0xe0, 0x8e, 0x45),
                     "RIVER OF STARS",         "J. M. NOVELIST",         true};
const Design kPaperback{QColor(0xf2, 0xe8, 0xd5),
                        QColor(0x3a, 0x2e, 0x2a),
                        QColor(0xd9, 0x5d, 0x39),
                        "Summer Tides",
                        "Elena Marsh",
                        false};
// The magazine's drawing functions use the author field for the issue line and choose their
// sans-serif font themselves.
const Design kMagazine{QColor(0xfa, 0xfa, 0xf7),
                       QColor(0x16, 0x16, 0x1d),
                       QColor(0xe6, 0x39, 0x46),
                       "MAGAZINE",
                       "ISSUE 12",
                       false};
const Design kStepback{QColor(0x6b, 0x2d, 0x5c), QColor(0xfb, 0xe9, 0xf0), QColor(0xf2, 0xa6, 0x5a),
                       "Hidden Hearts",          "Rose Delacour",          true};

// The size is cut to whole pixels and never falls below 6, because Qt refuses a pixel size of 0
// and smaller text would be unreadable.
QFont Font(double pixels, bool bold, bool serif)
{
    // The result depends on the fonts installed: without DejaVu, Qt picks a substitute and the
    // artwork comes out different.
    QFont font(serif ? QStringLiteral("DejaVu Serif") : QStringLiteral("DejaVu Sans"));
    font.setPixelSize(qMax(6, int(pixels)));
    font.setBold(bold);
    return font;
}

QImage NewPicture(int w, int h, bool alpha = false)
{
    QImage image(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // Stored in the PNG file as its resolution; this is where a reader gets the size in
    // centimetres from.
    image.setDotsPerMeterX(kDotsPerMetre);
    image.setDotsPerMeterY(kDotsPerMetre);
    // A new QImage holds undefined pixels, so it is filled before anything is painted on it.
    image.fill(alpha ? QColor(Qt::transparent) : QColor(Qt::white));
    return image;
}

// Lines of text as rounded bars.
void DrawTextBars(QPainter& p, const QRectF& area, int lines, const QColor& colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // Each line gets an equal share of the height, of which the bar fills 42% and the rest is the
    // gap.
    const double step = area.height() / lines;
    for (int i = 0; i < lines; ++i) {
        // Every sixth bar is short, like the end of a paragraph. The others vary between 82% and
        // 100% by a fixed pattern and not by chance, so each run draws the same: i = 0, 1, 2 give
        // 0.82, 0.91 and 1.
        const double length = area.width() * (i % 6 == 5 ? 0.45 : 0.82 + 0.18 * ((i * 7) % 5) / 4.0);
        p.drawRoundedRect(QRectF(area.left(), area.top() + i * step, length, step * 0.42), step * 0.2,
                          step * 0.2);
    }
}

// Draws something that looks like a barcode but encodes nothing.
void DrawBarcode(QPainter& p, const QRectF& area)
{
    p.fillRect(area, Qt::white);
    double x = area.left() + area.width() * 0.06;
    const double unit = area.width() / 95.0;
    // A bar that starts just before the right margin may run into it by at most 3 units of 1/95,
    // about 3% of the width, which still lies within the white border of 6%.
    for (int i = 0; x < area.right() - area.width() * 0.06; ++i) {
        // The widths repeat as 1, 3, 2 units. Even steps are painted and odd ones left white, so
        // the black bars come out as 1, 2, 3 and the gaps as 3, 1, 2.
        const int bar = 1 + (i * 5 + 3) % 3;
        if (i % 2 == 0)
            p.fillRect(QRectF(x, area.top() + area.height() * 0.08, bar * unit, area.height() * 0.7),
                       Qt::black);
        x += bar * unit;
    }
}

// Leaves its pen and font set on the painter, so code that draws shapes afterwards has to set its
// own pen, or they get an outline in the text colour.
void DrawCentredText(QPainter& p, const QRectF& area, const QString& text, const QFont& font, const QColor& c)
{
    p.setPen(c);
    p.setFont(font);
    p.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, text);
}

// A front cover: a frame, the title, an emblem and the author.
void DrawFront(QPainter& p, const QRectF& r, const Design& d)
{
    p.fillRect(r, d.ground);
    // All measures are fractions of the area, so the same function serves boards of 640 pixels and
    // the stepback's panel of 320.
    const double m = r.width() * 0.06;
    p.setPen(QPen(d.accent, r.width() * 0.008));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(m, m, -m, -m));
    DrawCentredText(
        p, QRectF(r.left() + 2 * m, r.top() + r.height() * 0.1, r.width() - 4 * m, r.height() * 0.25),
        d.title, Font(r.width() * 0.11, true, d.serif), d.ink);
    const QPointF centre(r.center().x(), r.top() + r.height() * 0.56);
    const double radius = r.width() * 0.2;
    p.setPen(Qt::NoPen);
    p.setBrush(d.accent);
    p.drawEllipse(centre, radius, radius);
    // The smaller disc in the ground colour leaves a ring of the accent, 30% of the radius wide.
    p.setBrush(d.ground);
    p.drawEllipse(centre, radius * 0.7, radius * 0.7);
    p.setBrush(d.ink);
    QPainterPath star;
    // Ten points 36 degrees apart, alternating between an outer and an inner radius, make a
    // five-pointed star. It starts at -90 degrees, which is straight up because y grows downwards,
    // and its tips at 0.55 stay inside the ring's inner edge at 0.7.
    for (int k = 0; k < 10; ++k) {
        const double a = -M_PI / 2 + k * M_PI / 5;
        const double rr = (k % 2 == 0 ? 0.55 : 0.22) * radius;
        const QPointF q(centre.x() + rr * std::cos(a), centre.y() + rr * std::sin(a));
        if (k == 0)
            star.moveTo(q);
        else
            star.lineTo(q);
    }
    star.closeSubpath();
    p.drawPath(star);
    DrawCentredText(
        p, QRectF(r.left() + 2 * m, r.bottom() - r.height() * 0.17, r.width() - 4 * m, r.height() * 0.08),
        d.author, Font(r.width() * 0.055, false, d.serif), d.ink);
}

// A back cover: the blurb and a barcode.
void DrawBack(QPainter& p, const QRectF& r, const Design& d)
{
    p.fillRect(r, d.ground);
    const double m = r.width() * 0.1;
    DrawCentredText(p,
                    QRectF(r.left() + m, r.top() + r.height() * 0.08, r.width() - 2 * m, r.height() * 0.08),
                    d.title, Font(r.width() * 0.06, true, d.serif), d.accent);
    // A copy of the ink made partly transparent, so the bars look like grey print on whatever
    // ground lies below.
    QColor bars = d.ink;
    bars.setAlpha(150);
    DrawTextBars(p, QRectF(r.left() + m, r.top() + r.height() * 0.22, r.width() - 2 * m, r.height() * 0.45),
                 14, bars);
    // Aligned with the right margin, from 82% to 92% of the height, clear of the text bars that
    // end at 67%.
    DrawBarcode(p, QRectF(r.right() - m - r.width() * 0.36, r.bottom() - r.height() * 0.18, r.width() * 0.36,
                          r.height() * 0.1));
}

// A spine: the title read from the top down, the author and a small emblem at the foot.
void DrawSpine(QPainter& p, const QRectF& r, const Design& d)
{
    p.fillRect(r, d.ground);
    // At least one pixel wide, so the lines do not fade on a narrow spine.
    p.setPen(QPen(d.accent, qMax(1.0, r.width() * 0.04)));
    p.drawLine(QPointF(r.left(), r.top() + r.height() * 0.06),
               QPointF(r.right(), r.top() + r.height() * 0.06));
    p.drawLine(QPointF(r.left(), r.bottom() - r.height() * 0.12),
               QPointF(r.right(), r.bottom() - r.height() * 0.12));
    // The turn applies just to the two texts; the emblem after the restore is placed in the
    // picture's own coordinates again.
    p.save();
    p.translate(r.center().x(), r.top() + r.height() * 0.08);
    // From here x runs down the spine and y across it to the left. The text boxes below therefore
    // take their lengths from the spine's height and their thickness from its width, centred on y
    // = 0.
    p.rotate(90);
    // The title in the upper half, the author below it.
    const double across = r.width() * 0.9;
    p.setPen(d.ink);
    // The letters have to fit both across and along the spine, so the smaller limit wins. On the
    // hard cover 144 * 0.36 is 51 but 960 * 0.045 is 43, so 43 is used; on the paperback the width
    // decides with 34.
    p.setFont(Font(qMin(r.width() * 0.36, r.height() * 0.045), true, d.serif));
    p.drawText(QRectF(r.height() * 0.02, -across / 2, r.height() * 0.5, across),
               Qt::AlignLeft | Qt::AlignVCenter, d.title);
    p.setFont(Font(qMin(r.width() * 0.26, r.height() * 0.03), false, d.serif));
    // Counted from the origin at 8% of the height, the author ends at 85%, short of the lower line
    // at 88%.
    p.drawText(QRectF(r.height() * 0.55, -across / 2, r.height() * 0.22, across),
               Qt::AlignRight | Qt::AlignVCenter, d.author);
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(d.accent);
    p.drawEllipse(QPointF(r.center().x(), r.bottom() - r.height() * 0.06), r.width() * 0.22,
                  r.width() * 0.22);
}

// A jacket flap: a short text, and on the back flap a portrait frame.
void DrawFlap(QPainter& p, const QRectF& r, const Design& d, bool back)
{
    p.fillRect(r, d.ground.lighter(115));
    const double m = r.width() * 0.12;
    QColor bars = d.ink;
    bars.setAlpha(140);
    // The back flap gives its upper part to the portrait, so its text starts at 45% and has 10
    // lines instead of 18.
    if (back) {
        p.setPen(QPen(d.accent, r.width() * 0.02));
        p.setBrush(d.ground.darker(120));
        p.drawRect(QRectF(r.left() + m, r.top() + r.height() * 0.08, r.width() - 2 * m, r.height() * 0.3));
        DrawTextBars(p,
                     QRectF(r.left() + m, r.top() + r.height() * 0.45, r.width() - 2 * m, r.height() * 0.35),
                     10, bars);
    } else {
        DrawCentredText(
            p, QRectF(r.left() + m, r.top() + r.height() * 0.06, r.width() - 2 * m, r.height() * 0.1),
            d.title, Font(r.width() * 0.09, true, d.serif), d.accent);
        DrawTextBars(p,
                     QRectF(r.left() + m, r.top() + r.height() * 0.2, r.width() - 2 * m, r.height() * 0.62),
                     18, bars);
    }
}

// The front of a magazine: the masthead, a big picture and cover lines.
void DrawMagazineFront(QPainter& p, const QRectF& r, const Design& d)
{
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, QColor(0x8e, 0xc5, 0xfc));
    sky.setColorAt(1, QColor(0xe0, 0xc3, 0xfc));
    p.fillRect(r, sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xd1, 0x66));
    // Drawn before the hills, which then cover its lower edge.
    p.drawEllipse(QPointF(r.left() + r.width() * 0.62, r.top() + r.height() * 0.55), r.width() * 0.3,
                  r.width() * 0.3);
    p.setBrush(QColor(0x2a, 0x9d, 0x8f));
    QPainterPath hills;
    // The outline goes up the left side, along a curve to the right side and back along the
    // bottom, so the fill reaches the foot of the picture.
    hills.moveTo(r.left(), r.bottom());
    hills.lineTo(r.left(), r.top() + r.height() * 0.75);
    hills.cubicTo(QPointF(r.left() + r.width() * 0.3, r.top() + r.height() * 0.62),
                  QPointF(r.left() + r.width() * 0.6, r.top() + r.height() * 0.85),
                  QPointF(r.right(), r.top() + r.height() * 0.7));
    hills.lineTo(r.bottomRight());
    hills.closeSubpath();
    p.drawPath(hills);
    DrawCentredText(p, QRectF(r.left(), r.top() + r.height() * 0.02, r.width(), r.height() * 0.16), d.title,
                    Font(r.width() * 0.16, true, false), d.accent);
    p.setPen(d.ink);
    p.setFont(Font(r.width() * 0.035, true, false));
    p.drawText(
        QRectF(r.left() + r.width() * 0.05, r.top() + r.height() * 0.2, r.width() * 0.4, r.height() * 0.05),
        Qt::AlignLeft, d.author);
    // The lines are 7% of the height apart in boxes of 6%, so they cannot overlap; the first is
    // bold as the lead story.
    for (int k = 0; k < 3; ++k) {
        p.setFont(Font(r.width() * 0.045, k == 0, false));
        p.drawText(QRectF(r.left() + r.width() * 0.05, r.top() + r.height() * (0.3 + 0.07 * k),
                          r.width() * 0.5, r.height() * 0.06),
                   Qt::AlignLeft, QStringList{"Big Story", "Ten Ideas", "Interview"}[k]);
    }
}

// Uses fixed colours and takes just the ground from the design, for its text. The parameter is
// there so that the function fits DrawFn.
void DrawMagazineBack(QPainter& p, const QRectF& r, const Design& d)
{
    p.fillRect(r, QColor(0x26, 0x46, 0x53));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe9, 0xc4, 0x6a));
    p.drawRoundedRect(
        QRectF(r.left() + r.width() * 0.15, r.top() + r.height() * 0.2, r.width() * 0.7, r.height() * 0.4),
        r.width() * 0.05, r.width() * 0.05);
    DrawCentredText(p, QRectF(r.left(), r.top() + r.height() * 0.66, r.width(), r.height() * 0.1),
                    "ADVERTISEMENT", Font(r.width() * 0.07, true, false), d.ground);
    DrawBarcode(p, QRectF(r.left() + r.width() * 0.08, r.bottom() - r.height() * 0.12, r.width() * 0.3,
                          r.height() * 0.07));
}

// One printed page: a running head, text and on every other page a picture.
void DrawPage(QPainter& p, const QRectF& r, int number, bool picture)
{
    p.fillRect(r, QColor(0xfc, 0xfa, 0xf4));
    const double m = r.width() * 0.12;
    const QColor ink(0x55, 0x55, 0x5a);
    DrawCentredText(p, QRectF(r.left(), r.top() + r.height() * 0.03, r.width(), r.height() * 0.04),
                    "CHAPTER ONE", Font(r.width() * 0.03, false, true), ink);
    QRectF text(r.left() + m, r.top() + r.height() * 0.1, r.width() - 2 * m, r.height() * 0.78);
    // The picture takes the top 38% of the text block and its green oval reaches down to 42%, so
    // the text resumes at 45%.
    if (picture) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xa8, 0xc5, 0xda));
        p.drawRect(QRectF(text.left(), text.top(), text.width(), text.height() * 0.38));
        p.setBrush(QColor(0x4f, 0x77, 0x2d));
        p.drawEllipse(QPointF(text.left() + text.width() * 0.3, text.top() + text.height() * 0.34),
                      text.width() * 0.25, text.height() * 0.08);
        // setTop keeps the bottom edge, so the text area shrinks instead of moving down.
        text.setTop(text.top() + text.height() * 0.45);
    }
    QColor bars = ink;
    bars.setAlpha(120);
    // 16 lines in the remaining 55% are spaced about as widely as 30 in the whole: on a page of
    // 800 pixels 21.5 against 20.8.
    DrawTextBars(p, text, picture ? 16 : 30, bars);
    DrawCentredText(p, QRectF(r.left(), r.bottom() - r.height() * 0.07, r.width(), r.height() * 0.04),
                    QString::number(number), Font(r.width() * 0.03, false, true), ink);
}

// The shade of the gutter, where the pages bend into the binding.
void DrawGutter(QPainter& p, const QRectF& page, bool left)
{
    // The gutter is the right edge of a left page and the left edge of a right page. The dark end
    // sits there and fades out over 12% of the width; beyond that the gradient stays transparent,
    // so the whole page can be filled with it. It has to be drawn after the page.
    QLinearGradient shade(left ? page.topRight() : page.topLeft(),
                          left ? QPointF(page.right() - page.width() * 0.12, page.top())
                               : QPointF(page.left() + page.width() * 0.12, page.top()));
    shade.setColorAt(0, QColor(0, 0, 0, 70));
    shade.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(page, shade);
}

// The page block's edges: fine lines along the picture's width, one shade a sheet.
QImage Leaves()
{
    QImage image = NewPicture(256, 64);
    // A fixed start value makes the picture the same on every run. The arithmetic is unsigned and
    // wraps around at 32 bits, as the generator needs.
    quint32 seed = 12345;
    for (int y = 0; y < image.height(); ++y) {
        seed = seed * 1103515245u + 12345u;
        // Takes the upper bits, since the low ones of such a generator repeat after a few steps.
        // The shade lies between 236 and 253, and the smaller blue share makes it look like warm
        // paper.
        const int shade = 236 + int((seed >> 16) % 18);
        const QColor c(shade, shade - 3, shade - 12);
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, c);
    }
    return image;
}

// Pictures composed of covers side by side, left to right.
struct Section
{
    int widthPx;
    // Receives the section's own rectangle within the whole picture, not one that starts at 0.
    std::function<void(QPainter&, const QRectF&)> draw;
};

// Adds up the widths for the picture's size, then calls each section with its rectangle, moving x
// along. The sections' order is therefore their order from left to right.
QImage Compose(int heightPx, const std::vector<Section>& sections)
{
    int w = 0;
    for (const Section& s : sections)
        w += s.widthPx;
    QImage image = NewPicture(w, heightPx);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    int x = 0;
    for (const Section& s : sections) {
        const QRectF r(x, 0, s.widthPx, heightPx);
        // Saving and restoring around each section keeps its clip, pen and brush from reaching the
        // next one, and the clip stops strokes and text from spilling over a fold.
        p.save();
        p.setClipRect(r);
        s.draw(p, r);
        p.restore();
        x += s.widthPx;
    }
    return image;
}

using DrawFn = void (*)(QPainter&, const QRectF&, const Design&);

// The design is captured by value, so the section does not depend on how long the argument lives.
Section Part(int widthPx, DrawFn fn, const Design& d)
{
    return {widthPx, [fn, d](QPainter& p, const QRectF& r) { fn(p, r, d); }};
}

// A 48 x 48 palette icon.
QImage Icon(int kind)
{
    QImage image = NewPicture(48, 48, true);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor outline(0x2b, 0x2b, 0x33);
    const QColor pages(0xfb, 0xf6, 0xea);
    // Indexed by kind, so it needs one entry for each icon name in main, in the same order. Kinds
    // 3 to 5 repeat the colours of 0 to 2, as they show the same books lying open.
    const QColor colours[] = {kHardCover.ground, kPaperback.accent, kMagazine.accent, kHardCover.ground,
                              kPaperback.accent, kMagazine.accent,  kStepback.ground, kPaperback.accent};
    const QColor cover = colours[kind];
    p.setPen(QPen(outline, 1.2));
    if (kind >= 3 && kind <= 5) {
        // An open book seen from above its foot: two page stacks bending into the gutter.
        const double t = kind == 3 ? 3.5 : kind == 4 ? 2.5 : 1.2;
        // The cover shows as a strip below the pages, thicker for the hard cover (6.5) than for
        // the paperback (5.5) and the magazine (4.2).
        p.setBrush(cover);
        p.drawRoundedRect(QRectF(3, 30, 42, t + 3), 1, 1);
        p.setBrush(pages);
        QPainterPath left, right;
        // The two page shapes meet at (24, 31) and mirror each other about x = 24: a change to one
        // needs its counterpart, such as 18 against 30.
        left.moveTo(24, 31);
        left.cubicTo(QPointF(18, 24), QPointF(10, 26), QPointF(5, 27));
        left.lineTo(5, 31);
        left.closeSubpath();
        right.moveTo(24, 31);
        right.cubicTo(QPointF(30, 24), QPointF(38, 26), QPointF(43, 27));
        right.lineTo(43, 31);
        right.closeSubpath();
        p.drawPath(left);
        p.drawPath(right);
        p.setPen(QPen(outline.lighter(200), 0.8));
        for (int k = 0; k < 3; ++k) {
            p.drawLine(QPointF(9, 17 + k * 3.5), QPointF(20, 17 + k * 3.5));
            p.drawLine(QPointF(28, 17 + k * 3.5), QPointF(39, 17 + k * 3.5));
        }
        return image;
    }
    // A standing book in an oblique view: front, spine to the left, pages on top.
    const double depth = kind == 0 ? 9 : kind == 2 ? 3 : 6;
    // Kind 7 gets clearly rounded corners; the others just enough to soften the edge.
    const double radius = kind == 7 ? 5 : kind == 0 ? 1 : 0.5;
    QPolygonF top, spine;
    top << QPointF(12, 8) << QPointF(12 + depth, 3) << QPointF(40 + depth * 0.2, 3) << QPointF(38, 8);
    spine << QPointF(12, 8) << QPointF(12 + depth, 3) << QPointF(12 + depth, 39) << QPointF(12, 44);
    p.setBrush(pages);
    p.drawPolygon(top);
    p.setBrush(cover.darker(125));
    p.drawPolygon(spine);
    p.setBrush(cover);
    p.drawRoundedRect(QRectF(12, 8, 26, 36), radius, radius);
    p.setPen(Qt::NoPen);
    p.setBrush(pages);
    p.drawRect(QRectF(17, 14, 16, 3));
    if (kind == 6) { // the stepback: a shorter panel over the front
        p.setPen(QPen(outline, 1.2));
        p.setBrush(kStepback.accent);
        p.drawRect(QRectF(12, 8, 15, 36));
    }
    return image;
}

// Reports a failure and returns false instead of stopping, so the caller can go on. The folder has
// to exist, since saving does not create it. The low quality value asks Qt for a small file; PNG
// loses nothing by it.
bool Save(const QImage& image, const QDir& folder, const QString& name)
{
    if (image.save(folder.filePath(name), "PNG", 9))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(folder.filePath(name)));
    return false;
}

// Rounds to the nearest pixel. Without the 0.5 a product such as 3.65 * 40 could land a hair below
// 146 and be cut to 145. Meant for positive lengths.
int Cm(double centimetres)
{
    return int(centimetres * kPerCm + 0.5);
}

} // namespace

int main(int argc, char** argv)
{
    // Needed before any text is painted, since Qt's fonts depend on it. It also takes Qt's own
    // options out of argc, which is why the arguments are counted afterwards.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: leafbound-artwork <resources folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    bool ok = true;

    // Hard cover: 16 x 24 boards on a spine 3.6 thick.
    const int hcH = Cm(24), hcW = Cm(16), hcS = Cm(3.6);
    // Save stands left of &&, so it runs even after an earlier failure and one bad file does not
    // keep the others from being written. This picture is 640 + 144 + 640 = 1424 pixels wide and
    // 960 high.
    ok = Save(Compose(hcH, {Part(hcW, DrawBack, kHardCover), Part(hcS, DrawSpine, kHardCover),
                            Part(hcW, DrawFront, kHardCover)}),
              folder, "hard-cover.png") &&
         ok;
    // The single pictures come from the same functions at the same size, so each equals its
    // stretch of the wrapped picture.
    ok = Save(Compose(hcH, {Part(hcW, DrawFront, kHardCover)}), folder, "hard-cover-front.png") && ok;
    ok = Save(Compose(hcH, {Part(hcW, DrawBack, kHardCover)}), folder, "hard-cover-back.png") && ok;
    ok = Save(Compose(hcH, {Part(hcS, DrawSpine, kHardCover)}), folder, "hard-cover-spine.png") && ok;

    // Its dust jacket, 3.65 across the spine, with 7 wide flaps.
    const int jS = Cm(3.65), jF = Cm(7);
    // DrawFlap takes one argument more than DrawFn allows, so the flaps are wrapped by hand
    // instead of going through Part.
    auto frontFlap = [](QPainter& p, const QRectF& r) { DrawFlap(p, r, kJacket, false); };
    auto backFlap = [](QPainter& p, const QRectF& r) { DrawFlap(p, r, kJacket, true); };
    // The back flap comes first, because with the outside up it lies at the far left, next to the
    // back: 280 + 640 + 146 + 640 + 280 = 1986 pixels.
    ok = Save(Compose(hcH, {{jF, backFlap},
                            Part(hcW, DrawBack, kJacket),
                            Part(jS, DrawSpine, kJacket),
                            Part(hcW, DrawFront, kJacket),
                            {jF, frontFlap}}),
              folder, "dust-jacket.png") &&
         ok;
    ok = Save(Compose(hcH, {Part(hcW, DrawFront, kJacket)}), folder, "dust-jacket-front.png") && ok;
    ok = Save(Compose(hcH, {Part(hcW, DrawBack, kJacket)}), folder, "dust-jacket-back.png") && ok;
    ok = Save(Compose(hcH, {Part(jS, DrawSpine, kJacket)}), folder, "dust-jacket-spine.png") && ok;
    ok = Save(Compose(hcH, {{jF, frontFlap}}), folder, "dust-jacket-front-flap.png") && ok;
    ok = Save(Compose(hcH, {{jF, backFlap}}), folder, "dust-jacket-back-flap.png") && ok;

    // Paperback: 13 x 20 on a spine 2.4 thick; the stepback's panel is 8 wide.
    const int pbH = Cm(20), pbW = Cm(13), pbS = Cm(2.4);
    ok = Save(Compose(pbH, {Part(pbW, DrawBack, kPaperback), Part(pbS, DrawSpine, kPaperback),
                            Part(pbW, DrawFront, kPaperback)}),
              folder, "paperback.png") &&
         ok;
    ok = Save(Compose(pbH, {Part(pbW, DrawFront, kPaperback)}), folder, "paperback-front.png") && ok;
    ok = Save(Compose(pbH, {Part(pbW, DrawBack, kPaperback)}), folder, "paperback-back.png") && ok;
    ok = Save(Compose(pbH, {Part(pbS, DrawSpine, kPaperback)}), folder, "paperback-spine.png") && ok;
    ok = Save(Compose(pbH, {Part(Cm(8), DrawFront, kStepback)}), folder, "stepback_front.png") && ok;

    // Magazine: 21 x 28, 0.5 thick.
    const int mgH = Cm(28), mgW = Cm(21), mgS = Cm(0.5);
    // Only 20 pixels wide, so it is a plain strip without title or author.
    auto spineStrip = [](QPainter& p, const QRectF& r) { p.fillRect(r, kMagazine.accent); };
    ok = Save(Compose(mgH, {Part(mgW, DrawMagazineBack, kMagazine),
                            {mgS, spineStrip},
                            Part(mgW, DrawMagazineFront, kMagazine)}),
              folder, "magazine.png") &&
         ok;
    ok = Save(Compose(mgH, {Part(mgW, DrawMagazineFront, kMagazine)}), folder, "magazine-front.png") && ok;
    ok = Save(Compose(mgH, {Part(mgW, DrawMagazineBack, kMagazine)}), folder, "magazine-back.png") && ok;

    // Spreads: two pages of 13 x 20.
    auto left = [](QPainter& p, const QRectF& r) {
        // The page goes first and the shade over it; the other way round the page's fill would
        // hide the shade.
        DrawPage(p, r, 24, false);
        DrawGutter(p, r, true);
    };
    auto right = [](QPainter& p, const QRectF& r) {
        DrawPage(p, r, 25, true);
        DrawGutter(p, r, false);
    };
    // The left page darkens towards its right edge and the right page towards its left, so the two
    // shades meet at the middle fold.
    ok = Save(Compose(pbH, {{pbW, left}, {pbW, right}}), folder, "spread.png") && ok;
    ok = Save(Compose(pbH, {{pbW, left}}), folder, "spread-left.png") && ok;
    ok = Save(Compose(pbH, {{pbW, right}}), folder, "spread-right.png") && ok;

    ok = Save(Leaves(), folder, "leaves.png") && ok;

    // The position in this list is the kind passed to Icon, so a new name needs its colour there
    // and a higher limit in the loop below.
    const char* icons[] = {"icon-hard-cover.png",    "icon-paperback.png",
                           "icon-magazine.png",      "icon-hardcover-otf.png",
                           "icon-paperback-otf.png", "icon-magazine-otf.png",
                           "icon-stepback.png",      "icon-paperback-round-corners.png"};
    for (int kind = 0; kind < 8; ++kind)
        ok = Save(Icon(kind), folder, icons[kind]) && ok;
    // 1 means that at least one picture could not be written, as opposed to 2 for a wrong call.
    return ok ? 0 : 1;
}
