// Host pictures as OpenGL textures, shared through one cache per scene renderer: every user
// asking for the same picture with the same treatment gets the same texture, which goes when
// its last user lets go.
#pragma once

#include <GL/glew.h>

#include <QRectF>
#include <map>

class IImage;

namespace vistagl {

// A count of users; a new object has one. Releasing the last deletes the object.
class ReferenceCount
{
public:
    ReferenceCount() = default;
    virtual ~ReferenceCount() = default;
    ReferenceCount(const ReferenceCount&) = delete;
    ReferenceCount& operator=(const ReferenceCount&) = delete;

    void AddReference() { ++count_; }
    void Release()
    {
        if (count_-- == 1) {
            delete this;
        }
    }
    int References() const { return count_; }

private:
    int count_ = 1;
};

// How a picture is treated.
enum TextureKind
{
    Colour = 0,      // material diffuse picture and reflection blur mask
    Mask = 1,        // material reflection mask, one channel
    NormalMap = 2,   // material bump picture, turned into a normal map first
    Environment = 3, // reflection picture and the scene's environment
    Background = 4   // the scene's background picture
};

struct TextureKey
{
    const IImage* image;
    int kind;
    int transformation;
    QRectF crop;

    bool operator<(const TextureKey& other) const;
};

class RenderTexture;

class TextureCache
{
public:
    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    // Frees the map only; textures still held lose their way back to it.
    ~TextureCache();

    // Null for a null image; otherwise one reference on the shared texture for the caller. The
    // caller may release its image as soon as this returns.
    RenderTexture* GetTexture(IImage* image, int kind, int transformation, const QRectF& crop);
    size_t Size() const { return textures_.size(); }

private:
    friend class RenderTexture;
    std::map<TextureKey, RenderTexture*> textures_;
};

class RenderTexture : public ReferenceCount
{
public:
    // Uploads the picture; inserts itself into the cache.
    RenderTexture(TextureCache* cache, const TextureKey& key);
    ~RenderTexture() override;

    GLuint Name() const { return name_; }
    const TextureKey& Key() const { return key_; }

private:
    friend class TextureCache;
    void Upload();

    TextureCache* cache_;
    TextureKey key_;
    GLuint name_ = 0;
};

// The smallest power of two p with p + p / 2 >= value (drivers without non-power-of-two
// textures): 700 gives 512, 800 gives 1024, 3 gives 2.
int PowerOfTwoSize(int value);

// Source positions of a bilinear resampling from w x h to tw x th texels: the start value and
// the step of the columns and of the rows.
struct ResampleGrid
{
    float startX, stepX, startY, stepY;
};
ResampleGrid MakeResampleGrid(int w, int h, int tw, int th);

// One destination row at source row position sy (a running sum of the grid's row steps).
// Four channels per texel; channel -1 resamples all four into four, a channel index only that
// one into one value per texel.
void ResampleRow(const unsigned char* source, int w, int h, const ResampleGrid& grid, int tw, float sy,
                 int channel, unsigned char* out);
void ResampleRow(const float* source, int w, int h, const ResampleGrid& grid, int tw, float sy, float* out);

} // namespace vistagl
