#pragma once

#include <vorta/Images.h>

#include <QImage>
#include <QRectF>
#include <atomic>
#include <memory>
#include <vector>

// The host's picture. Immutable after creation, so every const operation (the derived
// pictures included) may run on any thread; the reference count is atomic. A new image holds one
// reference; Release of the last one deletes it.
//
// 8-bit pictures live in a QImage of Format_ARGB32 (bytes B, G, R, A in memory, rows packed
// since every row is a whole number of 32-bit words); float pictures in a buffer of four floats a
// pixel in the same order. The resolution travels with the picture so that savers can store it.
class HostImage : public IImage
{
public:
    // An 8-bit picture. The QImage is converted to Format_ARGB32; with hasAlpha false the alpha
    // bytes are forced to 255. Returns null for an empty image.
    static HostImage* FromQImage(const QImage& image, bool hasAlpha, double dpiX = 72.0, double dpiY = 72.0);
    // A float picture from width × height × 4 floats (B, G, R, A). Returns null when the size does
    // not match the buffer or is empty.
    static HostImage* FromFloats(int width, int height, std::vector<float> bgra, bool hasAlpha,
                                 double dpiX = 72.0, double dpiY = 72.0);

    void AddRef() const override;
    void Release() const override;

    int GetWidth() const override { return width_; }
    int GetHeight() const override { return height_; }
    QSizeF GetSize() const override { return QSizeF(width_, height_); }
    bool IsFloat() const override { return bool(floats_); }
    bool HasAlpha() const override { return hasAlpha_; }
    const uchar* GetBytes() const override;
    const float* GetFloats() const override;

    // The derived pictures are null only when memory for them cannot be had.
    IImage* GetConverted(bool keepFloat) const override;
    IImage* GetNormalMap(float strength) const override;
    IImage* GetTransformed(int transformation, const QRectF& crop) const override;
    IImage* Convert(int format) const override;

    // Dots per inch as created or as the file stored them (72 when it stored none).
    double GetDpiX() const { return dpiX_; }
    double GetDpiY() const { return dpiY_; }

    // An 8-bit QImage of the picture (Format_ARGB32, float values clamped to 0..1) with the
    // resolution set; it shares the pixels of an 8-bit picture.
    QImage ToQImage() const;

    // The current reference count (for tests and diagnostics).
    int RefCount() const { return refs_.load(); }
    // Number of host images alive in the process (for leak checks in tests).
    static int LiveCount();

    // Pixel rectangle of a relative crop: the edges rounded to whole pixels inside the picture,
    // at least one pixel wide and high; a crop with a non-finite value stands for the whole.
    static QRect CropToPixels(const QRectF& crop, int width, int height);

private:
    HostImage(int width, int height, bool hasAlpha, double dpiX, double dpiY);
    ~HostImage() override;
    IImage* Transformed(int transformation, const QRectF& crop) const;
    IImage* NormalMap(float strength) const;

    mutable std::atomic<int> refs_{1};
    int width_;
    int height_;
    bool hasAlpha_;
    double dpiX_;
    double dpiY_;
    QImage bytes_;
    std::shared_ptr<const std::vector<float>> floats_;
};
