// Pictures: reference-counted images, savers and the image manager.
#pragma once

#include <vorta/Export.h>

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

// Created with one reference; const operations, AddRef and Release may be called from any
// thread (images never change after creation).
class VORTA_EXPORT IImage
{
public:
    // Holders release their references rather than deleting.
    virtual ~IImage() = default;
    virtual void AddRef() const = 0;
    // Releasing the last reference deletes the image.
    virtual void Release() const = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual QSizeF GetSize() const = 0;
    virtual bool IsFloat() const = 0;
    virtual bool HasAlpha() const = 0;
    // 8-bit images: B, G, R, A per pixel, rows packed top first; null for float images.
    virtual const uchar* GetBytes() const = 0;
    // Float images: four floats per pixel in the same order; null for 8-bit images.
    virtual const float* GetFloats() const = 0;
    // New images below carry one reference for the caller.
    virtual IImage* GetConverted(bool keepFloat) const = 0;
    // Null when no normal map can be made.
    virtual IImage* GetNormalMap(float strength) const = 0;
    // The crop is cut out first, then the eMaterialTextureTransformation applied.
    virtual IImage* GetTransformed(int transformation, const QRectF& crop) const = 0;
    // Format 0 = 8-bit ARGB32.
    virtual IImage* Convert(int format) const = 0;

    QSizeF GetSizeF() const { return GetSize(); }
    IImage* MakeNormalMap(float strength) const { return GetNormalMap(strength); }
};

class VORTA_EXPORT IImageSaver
{
public:
    virtual ~IImageSaver() = default;
    // The encoded file bytes, empty on failure.
    virtual QByteArray Save(IImage* image) = 0;
};

// MIME type, type name, extension without dot.
struct ImageSavingFormat
{
    QString mime;
    QString name;
    QString ext;
};

// Pixel formats of IImageManager::CreateImage.
enum eImageFormat
{
    IMAGE_FORMAT_OPAQUE = 2,
    IMAGE_FORMAT_ALPHA = 3
};

class VORTA_EXPORT IImageManager
{
public:
    virtual ~IImageManager() = default;

    // A new image from BGRA bytes (rows top first, packed), copied; format an eImageFormat.
    virtual IImage* CreateImage(const QSize& size, const uchar* pixels, int format, double dpiX,
                                double dpiY) = 0;
    virtual QList<ImageSavingFormat> GetSavingFormats() const = 0;
    // A new saver for the MIME type (case-insensitive), or null; the caller deletes it.
    virtual IImageSaver* CreateSaver(const QString& mime) = 0;
    // Decodes a picture file or resource, one reference, or null.
    virtual IImage* LoadImage(const QString& path) = 0;

    IImageSaver* CreateSaver(const ImageSavingFormat& format) { return CreateSaver(format.mime); }
};

Q_DECLARE_METATYPE(IImage*)
