/*
 * Turns host pictures into OpenGL textures, shares them through a map and removes them when their
 * users are done. A lookup either adds a reference to a texture in the map or constructs a new
 * one, which registers itself and uploads at once. The upload derives the picture for its kind,
 * chooses a size the driver accepts and sends it whole or row by row through the bilinear
 * resampler. The map holds plain pointers that count as no reference, so texture and cache each
 * undo their link to the other on destruction. Construction, upload and destruction call OpenGL
 * and need a current context.
 */
#include "textures.h"

#include "framebuffer_functions.h"
#include "plugin_context.h"

#include <vorta/Images.h>
#include <vorta/Logging.h>

#include <QString>
#include <algorithm>
#include <tuple>
#include <vector>

namespace vistagl {
namespace {

// glGetError hands out one recorded error per call, so older ones must be cleared before a later
// check can speak for its own upload. The bound of 16 ends the loop even when the driver keeps
// reporting errors, as it may without a current context.
void DrainErrors()
{
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

int Clamp(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}

float Clamp01(float value)
{
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

// Column or row lookup of one position: the two neighbours and the fraction between them.
struct Sample
{
    int i0, i1;
    float f;
};

// Position 2.25 in size 4 gives texels 2 and 3 with fraction 0.25. A slightly negative position
// falls on texel 0 with fraction 0, and at the last texel both neighbours are the same, so the
// fraction has no effect and nothing past the edge is read.
Sample SampleAt(float s, int size)
{
    Sample sample;
    sample.i0 = Clamp(int(s), 0, size - 1);
    sample.f = Clamp01(s - float(sample.i0));
    sample.i1 = sample.i0 < size - 1 ? sample.i0 + 1 : sample.i0;
    return sample;
}

template <typename T, typename Out>
void Resample(const T* source, int w, int h, const ResampleGrid& grid, int tw, float sy, int first, int count,
              Out store)
{
    // The row lookup is the same for the whole destination row, so it is done once here and only
    // the columns are looked up per texel. The size_t products keep the offsets of large pictures
    // from overflowing int.
    const Sample row = SampleAt(sy, h);
    const T* r0 = source + size_t(row.i0) * size_t(w) * 4;
    const T* r1 = source + size_t(row.i1) * size_t(w) * 4;
    float sx = grid.startX;
    for (int x = 0; x < tw; ++x, sx += grid.stepX) {
        const Sample col = SampleAt(sx, w);
        for (int c = first; c < first + count; ++c) {
            const float p00 = float(r0[col.i0 * 4 + c]), p10 = float(r1[col.i0 * 4 + c]);
            const float p01 = float(r0[col.i1 * 4 + c]), p11 = float(r1[col.i1 * 4 + c]);
            // Blends down the two columns first, then across. With 0 above 100 and row.f 0.5, left
            // is 50; if right is 90 and col.f 0.25, the stored value is 60.
            const float left = p00 + (p10 - p00) * row.f;
            const float right = p01 + (p11 - p01) * row.f;
            store(x, c - first, left + (right - left) * col.f);
        }
    }
}

} // namespace

// Orders the map by each field in turn, with the crop compared exactly, so a tiny difference in
// the crop makes a separate texture. A new key field that changes the pixels must go into both
// tuples, or different treatments would share one texture.
bool TextureKey::operator<(const TextureKey& other) const
{
    return std::make_tuple(image, kind, transformation, crop.x(), crop.y(), crop.width(), crop.height()) <
           std::make_tuple(other.image, other.kind, other.transformation, other.crop.x(), other.crop.y(),
                           other.crop.width(), other.crop.height());
}

int PowerOfTwoSize(int value)
{
    int p = 1;
    // For 700 the loop stops at 512, since 512 + 256 = 768 reaches it; for 800 it goes on to 1024.
    // Values of 1 or less give 1, and the cap at 1 << 30 keeps p and the sum within int.
    while (p + p / 2 < value && p < (1 << 30)) {
        p *= 2;
    }
    return p;
}

ResampleGrid MakeResampleGrid(int w, int h, int tw, int th)
{
    ResampleGrid grid;
    grid.startX = 0.5f / float(tw) - 0.5f / float(w);
    // Spreads the source's w - 1 intervals over the target's tw - 1: 4 texels to 2 gives step 3
    // and start 0.125, so positions 0.125 and 3.125. A single target texel has no interval, and
    // the test avoids dividing by zero.
    grid.stepX = tw > 1 ? float(w - 1) / float(tw - 1) : 0.0f;
    grid.startY = 0.5f / float(th) - 0.5f / float(h);
    grid.stepY = th > 1 ? float(h - 1) / float(th - 1) : 0.0f;
    return grid;
}

void ResampleRow(const unsigned char* source, int w, int h, const ResampleGrid& grid, int tw, float sy,
                 int channel, unsigned char* out)
{
    const int first = channel < 0 ? 0 : channel;
    const int count = channel < 0 ? 4 : 1;
    Resample(source, w, h, grid, tw, sy, first, count, [out, count](int x, int c, float value) {
        // The fraction is cut off, not rounded: 254.9 is stored as 254. Blending with fractions
        // from 0 to 1 keeps the value within the byte range. The caller's buffer needs tw * count
        // bytes.
        out[x * count + c] = static_cast<unsigned char>(int(value));
    });
}

void ResampleRow(const float* source, int w, int h, const ResampleGrid& grid, int tw, float sy, float* out)
{
    Resample(source, w, h, grid, tw, sy, 0, 4, [out](int x, int c, float value) { out[x * 4 + c] = value; });
}

// ---- cache

TextureCache::~TextureCache()
{
    for (auto& entry : textures_) {
        // Textures may outlive the cache; without this their destructors would erase from a map
        // that is gone.
        entry.second->cache_ = nullptr;
    }
}

RenderTexture* TextureCache::GetTexture(IImage* image, int kind, int transformation, const QRectF& crop)
{
    if (!image) {
        return nullptr;
    }
    const TextureKey key{image, kind, transformation, crop};
    auto found = textures_.find(key);
    // A hit needs its own reference for the caller, while a new texture already starts with a
    // count of one.
    if (found != textures_.end()) {
        found->second->AddReference();
        return found->second;
    }
    return new RenderTexture(this, key);
}

// ---- texture

RenderTexture::RenderTexture(TextureCache* cache, const TextureKey& key) : cache_(cache), key_(key)
{
    // The key holds the picture: a picture freed while its texture lives could otherwise be
    // replaced by a new one at the same address and be shown with the old texture.
    key_.image->AddRef();
    // Assigning would replace an entry with the same key, so GetTexture constructs only after its
    // lookup has failed. The destructor erases this entry by the same key.
    cache_->textures_[key_] = this;
    Upload();
}

RenderTexture::~RenderTexture()
{
    AppLogger()->Info(QStringLiteral("Texture object deleted: #%1").arg(name_));
    if (cache_) {
        cache_->textures_.erase(key_);
    }
    if (name_) {
        glDeleteTextures(1, &name_);
        name_ = 0;
    }
    key_.image->Release();
}

void RenderTexture::Upload()
{
    ILogger* log = AppLogger();
    const FramebufferFunctions& fbo = Framebuffers();
    const int kind = key_.kind;

    // Each derived picture replaces the one before, which is released as soon as the next exists.
    // The last, source, is released at the end of the upload; a null at any step ends with a
    // texture that has parameters but no image.
    IImage* transformed = key_.image->GetTransformed(key_.transformation, key_.crop);
    IImage* source = nullptr;
    if (transformed) {
        // Masks and normal maps are always taken as bytes; other kinds stay float only if the
        // picture is float and the driver has float textures.
        const bool keepFloat =
            GLEW_ARB_texture_float && kind != Mask && kind != NormalMap && transformed->IsFloat();
        source = transformed->GetConverted(keepFloat);
        transformed->Release();
    }
    if (source && kind == NormalMap) {
        IImage* normals = source->GetNormalMap(0.25f);
        source->Release();
        source = normals;
    }

    glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    log->Info(QStringLiteral("New texture object created: #%1").arg(name_));

    const bool noMipmaps = kind == Environment || kind == Background || !fbo.HasMipmapGeneration();
    if (noMipmaps) {
        // With level 0 as the last one, the texture is complete without mipmaps. OpenGL's default
        // minifying filter expects a chain, so the filter has to change too.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        if (GLEW_EXT_texture_filter_anisotropic) {
            GLfloat anisotropy = 1.0f;
            glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
            glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy);
        }
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = kind == Background ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);

    if (!source) {
        // The host could not derive the picture; the texture stays without image data.
        return;
    }

    const int w = source->GetWidth();
    const int h = source->GetHeight();
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    if (SettingValue(QStringLiteral("MainWindow/ReduceTexturesQuality"), true).toBool() && limit > 1024) {
        limit = 1024;
    }
    // Width and height are limited separately, so 4096 x 512 under a limit of 1024 becomes 1024 x
    // 512. Rounding to a power of two comes afterwards and cannot go beyond 1024 again, since 1024
    // already meets its condition.
    int tw = std::min(w, int(limit));
    int th = std::min(h, int(limit));
    if (!GLEW_ARB_texture_non_power_of_two) {
        tw = PowerOfTwoSize(tw);
        th = PowerOfTwoSize(th);
    }
    const bool sameSize = tw == w && th == h;
    const bool isFloat = source->IsFloat() && source->GetFloats();
    const unsigned char* bytes = source->GetBytes();
    const float* floats = source->GetFloats();
    const ResampleGrid grid = MakeResampleGrid(w, h, tw, th);

    DrainErrors();
    if (kind == Mask) {
        if (sameSize) {
            // OpenGL fills luminance from the red component. The resized path picks channel 2,
            // which is red in BGRA order, so both paths show the same channel.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, bytes);
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE8, tw, th, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, nullptr);
            if (glGetError() != GL_NO_ERROR) {
                log->Warning(QStringLiteral("Can't create mask texture %1x%2 LUMINANCE8").arg(tw).arg(th));
            } else if (bytes) {
                // These rows are tw bytes without padding, whatever tw is. The alignment is shared
                // context state, so OpenGL's default of 4 is put back after the loop.
                glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                std::vector<unsigned char> row(static_cast<size_t>(tw));
                float sy = grid.startY;
                for (int y = 0; y < th; ++y, sy += grid.stepY) {
                    ResampleRow(bytes, w, h, grid, tw, sy, 2, row.data());
                    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, tw, 1, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                                    row.data());
                }
                glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            }
        }
    } else if (kind >= Colour && kind <= Background) {
        const char* format = isFloat ? "RGBA16F" : "RGBA8";
        if (sameSize) {
            log->Info(
                QStringLiteral("Allocating %1 texture(2) %2x%3").arg(QLatin1String(format)).arg(w).arg(h));
            if (isFloat) {
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, w, h, 0, GL_BGRA, GL_FLOAT, floats);
            } else {
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, bytes);
            }
            if (glGetError() != GL_NO_ERROR) {
                log->Warning(QStringLiteral("Can't create texture(2) %1x%2 %3")
                                 .arg(w)
                                 .arg(h)
                                 .arg(QLatin1String(format)));
            }
        } else {
            log->Info(
                QStringLiteral("Allocating %1 texture(1) %2x%3").arg(QLatin1String(format)).arg(tw).arg(th));
            if (isFloat) {
                // A null pointer only reserves the storage; the rows follow one at a time, which
                // needs a buffer for one row instead of a whole resized picture. If reserving
                // fails, no rows are sent.
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, tw, th, 0, GL_BGRA, GL_FLOAT, nullptr);
            } else {
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tw, th, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
            }
            if (glGetError() != GL_NO_ERROR) {
                log->Warning(isFloat ? QStringLiteral("Can't create texture %1x%2 RGBA16F").arg(tw).arg(th)
                                     : QStringLiteral("Can't create texture(1) %1x%2 RGBA8").arg(tw).arg(th));
            } else {
                float sy = grid.startY;
                if (isFloat) {
                    std::vector<float> row(size_t(tw) * 4);
                    for (int y = 0; y < th; ++y, sy += grid.stepY) {
                        ResampleRow(floats, w, h, grid, tw, sy, row.data());
                        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, tw, 1, GL_BGRA, GL_FLOAT, row.data());
                    }
                } else if (bytes) {
                    std::vector<unsigned char> row(size_t(tw) * 4);
                    for (int y = 0; y < th; ++y, sy += grid.stepY) {
                        ResampleRow(bytes, w, h, grid, tw, sy, -1, row.data());
                        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, tw, 1, GL_BGRA, GL_UNSIGNED_BYTE, row.data());
                    }
                }
            }
        }
    }
    // Comes after the last row, because the smaller levels are computed from level 0 as it is at
    // this moment.
    if (fbo.HasMipmapGeneration()) {
        fbo.GenerateMipmap(GL_TEXTURE_2D);
    }
    // OpenGL has copied the pixels by now, so the derived picture is no longer needed.
    source->Release();
}

} // namespace vistagl
