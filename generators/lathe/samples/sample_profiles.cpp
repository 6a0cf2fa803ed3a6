// The shapes of the sample profiles, in centimetres: each runs from the axis at the bottom, out
// and up along the outside, and either back to the axis at the top (closed bottles with their
// caps) or over the lip and down into the neck (opened ones). Path names are the names of the
// sample materials.
#include "sample_profiles.h"

namespace {

// The tangents stay zero. A Hermite segment without tangents still runs straight between its
// points, and the flattener takes the chord as its direction at the ends.
sCurve Line(const QString& name, float x0, float y0, float x1, float y1)
{
    sCurve c;
    c.name = name;
    c.p0 = {x0, y0};
    c.p1 = {x1, y1};
    return c;
}

// Both tangents point along the direction of travel, the second one too, and are three times as
// long as the Bezier handles.
sCurve Curve(const QString& name, float x0, float y0, float x1, float y1, float tx0, float ty0, float tx1,
             float ty1)
{
    sCurve c = Line(name, x0, y0, x1, y1);
    c.t0 = {tx0, ty0};
    c.t1 = {tx1, ty1};
    return c;
}

using Profile = std::vector<sCurve>;

// Takes a by value, so the caller's body stays unchanged. The first segment of b should start
// where a ends, since nothing here joins them.
Profile Append(Profile a, const Profile& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The quarter-circle handle length of a cubic, per unit of radius, as a Hermite tangent.
constexpr float kQuarter = 3.0f * 0.55228475f;

Profile Minimal()
{
    // One nearly straight wall 5 cm from the axis, 10 cm high.
    return {Curve("Default", 5.0f, 0.0f, 5.0f, 10.0f, 0.0057163239f, 7.292943f, 0.0022015581f, 5.5931396f)};
}

Profile Cylinder()
{
    // Floor and lid are part of the profile, so both ends lie on the axis and BuildMesh adds no
    // discs.
    return {Line("Default", 0, 0, 5, 0), Line("Default", 5, 0, 5, 10), Line("Default", 5, 10, 0, 10)};
}

Profile Sphere()
{
    // About 8.28, for handles of about 2.76. The tangent is horizontal at the poles, and both
    // halves share the upward tangent at the equator, so no crease shows there.
    const float k = 5.0f * kQuarter;
    return {Curve("Default", 0, 0, 5, 5, k, 0, 0, k), Curve("Default", 5, 5, 0, 10, 0, k, -k, 0)};
}

Profile Beer(bool closed)
{
    const QString glass = "Beer Glass", label = "Beer Label", cap = "Beer Cap";
    // Each segment starts at the end point of the one before. The floor rises to 0.35 at the axis,
    // and the label is a separate path from 3 to 11.5, so the glass above it starts a new V range.
    Profile body{
        Curve(glass, 0.0f, 0.35f, 2.4f, 0.0f, 2.4f, 0.0f, 2.4f, 0.0f),
        Curve(glass, 2.4f, 0.0f, 3.0f, 0.55f, 1.0f, 0.0f, 0.0f, 1.0f),
        Line(glass, 3.0f, 0.55f, 3.0f, 3.0f),
        Line(label, 3.0f, 3.0f, 3.0f, 11.5f),
        Line(glass, 3.0f, 11.5f, 3.0f, 13.5f),
        Curve(glass, 3.0f, 13.5f, 1.3f, 18.5f, 0.0f, 5.0f, 0.0f, 5.0f),
        Line(glass, 1.3f, 18.5f, 1.3f, 21.6f),
    };
    // The cap steps out from 1.3 to 1.55, rises to 22.7 and returns to the axis, which closes the
    // bottle without a disc.
    if (closed)
        return Append(body, {Line(cap, 1.3f, 21.6f, 1.55f, 21.6f), Line(cap, 1.55f, 21.6f, 1.55f, 22.5f),
                             Curve(cap, 1.55f, 22.5f, 1.35f, 22.7f, 0.0f, 0.3f, -0.3f, 0.0f),
                             Line(cap, 1.35f, 22.7f, 0.0f, 22.7f)});
    // The lip swells to 1.45, turns over at 22 and runs down inside to 20.5. The profile ends
    // there at radius 1, so a top disc, if switched on, would sit inside the neck.
    return Append(body, {Curve(glass, 1.3f, 21.6f, 1.45f, 21.8f, 0.25f, 0.1f, 0.0f, 0.3f),
                         Curve(glass, 1.45f, 21.8f, 1.05f, 22.0f, 0.0f, 0.35f, -0.35f, 0.0f),
                         Line(glass, 1.05f, 22.0f, 1.0f, 20.5f)});
}

// A wine bottle: radius, the label's band, the shoulder's height and top, the bottle's height.
struct Bottle
{
    QString glass, label, cap;
    // radius, base and neck are distances from the axis, the others heights. The constants below
    // fill these fields by position and all are floats, so a changed order would compile and
    // distort the bottle.
    float radius, punt, base, labelFrom, labelTo, shoulderFrom, neck, neckTop, height;
    // The upward parts of the tangents at the two ends of the shoulder curve.
    float shoulderStart, shoulderEnd;
};

// The body up to neckTop is common to both forms. The heights must ascend from 0.6 through
// labelFrom, labelTo and shoulderFrom to neckTop, or the wall folds back on itself.
Profile Wine(const Bottle& b, bool closed)
{
    const float r = b.radius, n = b.neck;
    Profile body{
        Curve(b.glass, 0.0f, b.punt, b.base, 0.0f, 3.0f, 0.0f, 2.0f, -0.5f),
        Curve(b.glass, b.base, 0.0f, r, 0.6f, 0.8f, 0.0f, 0.0f, 0.8f),
        Line(b.glass, r, 0.6f, r, b.labelFrom),
        Line(b.label, r, b.labelFrom, r, b.labelTo),
        Line(b.glass, r, b.labelTo, r, b.shoulderFrom),
        Curve(b.glass, r, b.shoulderFrom, n, b.neckTop, 0.0f, b.shoulderStart, -0.2f, b.shoulderEnd),
    };
    if (closed) {
        // The cap sits 0.07 outside the neck and starts 2 above neckTop. For the red wine it runs
        // at 1.52 from 25.5 to 29.8, then rounds in to 1.3 at 30 and closes on the axis.
        const float foil = n + 0.07f, top = b.height;
        return Append(body, {Line(b.glass, n, b.neckTop, n, b.neckTop + 2.0f),
                             Line(b.cap, n, b.neckTop + 2.0f, foil, b.neckTop + 2.0f),
                             Line(b.cap, foil, b.neckTop + 2.0f, foil, top - 0.2f),
                             Curve(b.cap, foil, top - 0.2f, foil - 0.22f, top, 0.0f, 0.2f, -0.2f, 0.0f),
                             Line(b.cap, foil - 0.22f, top, 0.0f, top)});
    }
    // The lip starts 0.8 below the full height. For the red wine it leaves the neck at 29.2,
    // swells to 1.6 at 29.5, turns over to 1 at 29.9 and goes down inside to 0.95 at 27.2.
    const float lip = b.height - 0.8f;
    return Append(body,
                  {Line(b.glass, n, b.neckTop, n, lip),
                   Curve(b.glass, n, lip, n + 0.15f, lip + 0.3f, 0.15f, 0.05f, 0.0f, 0.3f),
                   Curve(b.glass, n + 0.15f, lip + 0.3f, n - 0.45f, lip + 0.7f, 0.0f, 0.3f, -0.3f, 0.0f),
                   Line(b.glass, n - 0.45f, lip + 0.7f, n - 0.5f, lip - 2.0f)});
}

// The QString members are built at program start, so SampleProfiles should not be called from a
// static initialiser in another source file: the order between files is not fixed.
const Bottle kRedWine{"Red Wine Glass",
                      "Red Wine Label",
                      "Red Wine Cap",
                      3.7f,
                      1.2f,
                      3.1f,
                      4.0f,
                      14.0f,
                      19.5f,
                      1.45f,
                      23.5f,
                      30.0f,
                      4.0f,
                      3.0f};
// The shoulder climbs 11 cm, from 14 to 25, where the red wine's climbs 4, and its tangents are
// longer to match.
const Bottle kWhiteWine{"White Wine Glass",
                        "White Wine Label",
                        "White Wine Cap",
                        3.2f,
                        0.8f,
                        2.7f,
                        3.5f,
                        12.0f,
                        14.0f,
                        1.35f,
                        25.0f,
                        32.0f,
                        8.0f,
                        4.0f};

// Written out directly, without Bottle, because its cap has a bulge that Wine cannot describe.
Profile SparklingWine(bool closed)
{
    const QString glass = "Sparkling Wine Glass", label = "Sparkling Wine Label", cap = "Sparkling Wine Cap";
    Profile body{
        Curve(glass, 0.0f, 3.0f, 3.5f, 0.0f, 3.0f, 0.0f, 2.5f, -2.5f),
        Curve(glass, 3.5f, 0.0f, 4.4f, 0.8f, 1.0f, 0.0f, 0.0f, 1.0f),
        Line(glass, 4.4f, 0.8f, 4.4f, 3.5f),
        Line(label, 4.4f, 3.5f, 4.4f, 12.0f),
        Line(glass, 4.4f, 12.0f, 4.4f, 15.0f),
        Curve(glass, 4.4f, 15.0f, 1.5f, 25.0f, 0.0f, 6.0f, 0.0f, 5.0f),
        Line(glass, 1.5f, 25.0f, 1.5f, 25.5f),
    };
    // The cap widens from 1.6 to 1.75 at 30.2, then draws in and closes on the axis at 31.5.
    if (closed)
        return Append(body, {Line(cap, 1.5f, 25.5f, 1.6f, 25.5f), Line(cap, 1.6f, 25.5f, 1.6f, 29.5f),
                             Curve(cap, 1.6f, 29.5f, 1.75f, 30.2f, 0.1f, 0.4f, 0.0f, 0.4f),
                             Curve(cap, 1.75f, 30.2f, 1.5f, 31.2f, 0.0f, 0.6f, -0.4f, 0.3f),
                             Curve(cap, 1.5f, 31.2f, 0.0f, 31.5f, -0.5f, 0.2f, -1.5f, 0.0f)});
    // The same neck carries on to 29.3, swells to 1.8, turns over at 30 and ends inside at radius
    // 1.05 and height 27.5.
    return Append(body, {Line(glass, 1.5f, 25.5f, 1.5f, 29.3f),
                         Curve(glass, 1.5f, 29.3f, 1.8f, 29.6f, 0.3f, 0.0f, 0.0f, 0.3f),
                         Curve(glass, 1.8f, 29.6f, 1.1f, 30.0f, 0.0f, 0.4f, -0.4f, 0.0f),
                         Line(glass, 1.1f, 30.0f, 1.05f, 27.5f)});
}

Profile Goblet()
{
    const QString glass = "Goblet Glass";
    // A single path runs up the outside, over the rim at 17 and down the inside. At height 12.5
    // the wall is 4 - 3.85 = 0.15 thick, and the bowl's floor ends on the axis 0.4 above the top
    // of the stem. Going down turns the normals towards the axis, so the inner wall faces into the
    // bowl.
    return {
        Line(glass, 0.0f, 0.0f, 3.5f, 0.0f),
        Curve(glass, 3.5f, 0.0f, 3.3f, 0.3f, 0.3f, 0.0f, -0.3f, 0.1f),
        Curve(glass, 3.3f, 0.3f, 0.45f, 1.0f, -1.0f, 0.3f, -1.0f, 0.2f),
        Line(glass, 0.45f, 1.0f, 0.45f, 7.0f),
        Curve(glass, 0.45f, 7.0f, 4.0f, 12.5f, 2.5f, 1.5f, 0.0f, 3.0f),
        Curve(glass, 4.0f, 12.5f, 3.6f, 17.0f, 0.0f, 3.0f, -0.3f, 3.0f),
        Curve(glass, 3.6f, 17.0f, 3.45f, 17.0f, 0.0f, 0.2f, 0.0f, -0.2f),
        Curve(glass, 3.45f, 17.0f, 3.85f, 12.5f, 0.3f, -3.0f, 0.0f, -3.0f),
        Curve(glass, 3.85f, 12.5f, 0.0f, 7.4f, 0.0f, -3.0f, -3.0f, -1.0f),
    };
}

Profile Can()
{
    const QString bottom = "Can Bottom", label = "Can Label", top = "Can Top";
    // Three names give three parts of the V mapping, each with its own full range. The base is
    // domed to 1 at the axis, and the lid ends at 11.3, 0.4 below the rim at 11.7.
    return {
        Curve(bottom, 0.0f, 1.0f, 2.6f, 0.25f, 2.5f, 0.0f, 1.5f, -0.8f),
        Curve(bottom, 2.6f, 0.25f, 2.9f, 0.0f, 0.3f, -0.2f, 0.3f, 0.0f),
        Curve(bottom, 2.9f, 0.0f, 3.3f, 1.0f, 0.3f, 0.0f, 0.2f, 0.8f),
        Line(label, 3.3f, 1.0f, 3.3f, 10.5f),
        Curve(top, 3.3f, 10.5f, 2.9f, 11.4f, 0.0f, 0.5f, -0.3f, 0.6f),
        Line(top, 2.9f, 11.4f, 2.95f, 11.7f),
        Curve(top, 2.95f, 11.7f, 2.7f, 11.65f, 0.0f, 0.15f, -0.1f, -0.1f),
        Curve(top, 2.7f, 11.65f, 0.0f, 11.3f, -0.5f, -0.3f, -2.0f, 0.0f),
    };
}

} // namespace

// Builds all profiles anew on each call. The committed sample files are compared with this output,
// so a changed number or name here means writing them again with lathe-samples.
std::vector<SampleProfile> SampleProfiles()
{
    return {
        {"_Minimal.svg", Minimal()},
        {"_Cylinder.svg", Cylinder()},
        {"_Sphere.svg", Sphere()},
        {"Beer Closed.svg", Beer(true)},
        {"Beer Opened.svg", Beer(false)},
        {"Can 1.svg", Can()},
        {"Goblet.svg", Goblet()},
        {"Red Wine Closed.svg", Wine(kRedWine, true)},
        {"Red Wine Opened.svg", Wine(kRedWine, false)},
        {"Sparkling Wine Closed.svg", SparklingWine(true)},
        {"Sparkling Wine Opened.svg", SparklingWine(false)},
        {"White Wine Closed.svg", Wine(kWhiteWine, true)},
        {"White Wine Opened.svg", Wine(kWhiteWine, false)},
    };
}
