#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// Decoder of Radiance pictures (".hdr", RGBE pixels), both run-length encoded and flat scanlines.
// The file is outside input: every count read from it is checked against the bytes that are
// really there, so a damaged file is refused instead of read past its end or allowed to claim
// an arbitrary allocation.
struct RadianceImage
{
    int width = 0;
    int height = 0;
    // Four floats per pixel in the order B, G, R, A (alpha 1), rows top first.
    std::vector<float> pixels;
};

// Whether the bytes begin like a Radiance picture ("#?RADIANCE", "#?RGBE", ...).
bool LooksLikeRadiance(const QByteArray& head);

// Decodes a whole file. Returns false with a reason in `error` for anything it cannot read;
// `out` is then left empty.
bool DecodeRadiance(const QByteArray& data, RadianceImage& out, QString* error = nullptr);

// Largest picture the host decodes, in pixels and per side; bigger claims count as damage.
constexpr qint64 kMaxImagePixels = qint64(1) << 27;
constexpr int kMaxImageSide = 65535;
