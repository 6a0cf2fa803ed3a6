// Pictures and materials made in the test: images that count their references, and a
// material whose every value is a public field.
#pragma once

#include <vorta/Images.h>
#include <vorta/Materials.h>

#include <QRectF>

#include <atomic>
#include <memory>
#include <vector>

// Counts live references in a counter the test owns; deletes itself at zero.
class CountingImage final : public IImage
{
public:
    // BGRA bytes, or (floats) four floats a pixel in the same order.
    CountingImage(int width, int height, std::vector<unsigned char> bytes, std::atomic<int>* counter,
                  bool alpha = false)
        : width_(width), height_(height), bytes_(std::move(bytes)), alpha_(alpha), counter_(counter)
    {
        // Counts the reference the creator holds from the start, matching the initial value of
        // refs_. A test can therefore expect the counter to be back at zero once every owner has
        // let go.
        ++*counter_;
    }
    // Leaves alpha_ at false, so a float picture reports no alpha although its fourth float is
    // stored.
    CountingImage(int width, int height, std::vector<float> floats, std::atomic<int>* counter)
        : width_(width), height_(height), floats_(std::move(floats)), isFloat_(true), counter_(counter)
    {
        ++*counter_;
    }

    // The comma runs both increments: the test's shared total and this image's own count, which
    // decides when it is deleted.
    void AddRef() const override { ++*counter_, ++refs_; }
    void Release() const override
    {
        // The shared counter goes down first, because counter_ is a member and must not be touched
        // after the delete below.
        --*counter_;
        if (--refs_ == 0)
            delete this;
    }
    int GetWidth() const override { return width_; }
    int GetHeight() const override { return height_; }
    QSizeF GetSize() const override { return QSizeF(width_, height_); }
    bool IsFloat() const override { return isFloat_; }
    bool HasAlpha() const override { return alpha_; }
    // Exactly one of GetBytes() and GetFloats() returns data, so a caller has to ask IsFloat()
    // before it reads pixels. Rows follow each other without padding.
    const uchar* GetBytes() const override { return isFloat_ ? nullptr : bytes_.data(); }
    const float* GetFloats() const override { return isFloat_ ? floats_.data() : nullptr; }
    // Conversions and transformations are not imitated: this one, GetTransformed() and Convert()
    // give null, and the caller receives no reference to release.
    IImage* GetConverted(bool) const override { return nullptr; }
    // A flat normal picture (0.5, 0.5, 1) of the same size; counts how often it was asked.
    IImage* GetNormalMap(float) const override
    {
        // Kept per image and not in the shared counter, so a test can tell which picture was
        // asked. It is mutable because the interface makes this method const.
        ++normalMapsMade;
        std::vector<unsigned char> px;
        // In blue, green, red, alpha order this is red 128, green 128, blue 255, and 128 / 255 is
        // about 0.5.
        for (int i = 0; i < width_ * height_; ++i)
            px.insert(px.end(), {255, 128, 128, 255});
        // The new picture uses the same counter and starts with one reference that belongs to the
        // caller. If it is not released, the test's total stays above zero.
        return new CountingImage(width_, height_, px, counter_);
    }
    IImage* GetTransformed(int, const QRectF&) const override { return nullptr; }
    IImage* Convert(int) const override { return nullptr; }

    mutable int normalMapsMade = 0;

private:
    // Private, so an image can be neither put on the stack nor deleted from outside; it has to be
    // made with new and given up through Release().
    ~CountingImage() override = default;

    int width_, height_;
    std::vector<unsigned char> bytes_;
    std::vector<float> floats_;
    bool isFloat_ = false;
    bool alpha_ = false;
    std::atomic<int>* counter_;
    mutable int refs_ = 1;
};

// One-colour byte picture.
inline CountingImage* SolidImage(int width, int height, unsigned char r, unsigned char g, unsigned char b,
                                 unsigned char a, std::atomic<int>* counter)
{
    // The arguments come as red, green, blue but are stored blue first: 51, 102, 204, 255 becomes
    // the bytes 204, 102, 51, 255.
    std::vector<unsigned char> px;
    for (int i = 0; i < width * height; ++i)
        px.insert(px.end(), {b, g, r, a});
    // The picture reports alpha only when it is not fully opaque; with a = 255 HasAlpha() is
    // false.
    return new CountingImage(width, height, px, counter, a != 255);
}

// Setters write straight into the public fields and getters read them back, without any change
// notice. A few properties are fixed instead: texture names are empty, specular level and
// glossiness are 0, sample counts are 1, and their setters drop the value. Each filled image slot
// owns one reference.
class FakeMaterial final : public IMaterial
{
public:
    ~FakeMaterial() override
    {
        // Gives back the one reference held per filled slot; references handed out by GetImage()
        // are the receivers' to release.
        for (IImage* image : images)
            if (image)
                image->Release();
    }
    // Takes over the caller's reference.
    void SetImage(eMaterialSlot slot, IImage* image)
    {
        // The old picture's reference is dropped before the slot is overwritten, or it would leak.
        // Passing null empties the slot. Passing the picture already there needs a further
        // reference from the caller: its count goes from 2 to 1 and the slot keeps the remaining
        // one.
        if (images[slot])
            images[slot]->Release();
        images[slot] = image;
    }

    QString GetName() const override { return QStringLiteral("fake"); }
    IImage* GetImage(eMaterialSlot slot) const override
    {
        IImage* image = images[slot];
        // The caller gets a reference of its own and must release it; an empty slot returns null
        // and counts nothing.
        if (image)
            image->AddRef();
        return image;
    }
    QString GetDiffuseTexture() const override { return {}; }
    void SetDiffuseTexture(const QString&) override {}
    QString GetReflectionTexture() const override { return {}; }
    void SetReflectionTexture(const QString&) override {}
    QString GetReflectionMask() const override { return {}; }
    void SetReflectionMask(const QString&) override {}
    QString GetBumpTexture() const override { return {}; }
    void SetBumpTexture(const QString&) override {}
    QString GetReflectionBlurMask() const override { return {}; }
    void SetReflectionBlurMask(const QString&) override {}
    QRectF GetCrop() const override { return crop; }
    void SetCrop(const QRectF& c) override { crop = c; }
    int GetTextureTransformation() const override { return transformation; }
    void SetTextureTransformation(int t) override { transformation = t; }
    bool GetWrapUV() const override { return wrapUV; }
    void SetWrapUV(bool w) override { wrapUV = w; }
    float GetRepeatU() const override { return repeatU; }
    void SetRepeatU(float r) override { repeatU = r; }
    float GetRepeatV() const override { return repeatV; }
    void SetRepeatV(float r) override { repeatV = r; }
    float GetOffsetU() const override { return offsetU; }
    void SetOffsetU(float o) override { offsetU = o; }
    float GetOffsetV() const override { return offsetV; }
    void SetOffsetV(float o) override { offsetV = o; }
    // Returns a reference to the field, as the other colour getters do, so it follows later
    // changes and is valid only while the material lives.
    const ColorF& GetDiffuseTint() const override { return diffuseTint; }
    void SetDiffuseTint(const ColorF& c) override { diffuseTint = c; }
    float GetOpacity() const override { return opacity; }
    void SetOpacity(float o) override { opacity = o; }
    bool GetDiffuseLighting() const override { return diffuseLighting; }
    void SetDiffuseLighting(bool d) override { diffuseLighting = d; }
    const ColorF& GetSpecularColor() const override { return specular; }
    void SetSpecularColor(const ColorF& c) override { specular = c; }
    float GetSpecularLevel() const override { return 0.0f; }
    void SetSpecularLevel(float) override {}
    float GetGlossiness() const override { return 0.0f; }
    void SetGlossiness(float) override {}
    float GetReflectionLevel() const override { return reflectionLevel; }
    void SetReflectionLevel(float l) override { reflectionLevel = l; }
    bool GetFresnelReflection() const override { return fresnel; }
    void SetFresnelReflection(bool f) override { fresnel = f; }
    bool GetPhysicalReflection() const override { return physicalReflection; }
    void SetPhysicalReflection(bool p) override { physicalReflection = p; }
    float GetReflectionBlur() const override { return reflectionBlur; }
    void SetReflectionBlur(float b) override { reflectionBlur = b; }
    int GetReflectionSamples() const override { return 1; }
    void SetReflectionSamples(int) override {}
    const ColorF& GetReflectionTint() const override { return reflectionTint; }
    void SetReflectionTint(const ColorF& c) override { reflectionTint = c; }
    float GetRefractionIndex() const override { return refractionIndex; }
    void SetRefractionIndex(float i) override { refractionIndex = i; }
    float GetRefractionBlur() const override { return refractionBlur; }
    void SetRefractionBlur(float b) override { refractionBlur = b; }
    int GetRefractionSamples() const override { return 1; }
    void SetRefractionSamples(int) override {}
    float GetRefractionAttenuation() const override { return attenuation; }
    void SetRefractionAttenuation(float a) override { attenuation = a; }
    const ColorF& GetRefractionTransmittance() const override { return transmittance; }
    void SetRefractionTransmittance(const ColorF& c) override { transmittance = c; }
    bool GetThinObject() const override { return thin; }
    void SetThinObject(bool t) override { thin = t; }
    float GetBumpLevel() const override { return bumpLevel; }
    void SetBumpLevel(float b) override { bumpLevel = b; }
    QVariantMap GetParameters() const override { return {}; }
    void SetParameters(const QVariantMap&, const QString&) override {}

    // Indexed directly by the slot value without a range check, so a slot must lie in 0 to 4.
    IImage* images[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    QRectF crop{0.0, 0.0, 1.0, 1.0};
    int transformation = 0;
    bool wrapUV = true;
    float repeatU = 1.0f, repeatV = 1.0f, offsetU = 0.0f, offsetV = 0.0f;
    // The defaults from here on give a white, opaque, diffusely lit surface without reflection, so
    // a test needs to set just the values it is about.
    ColorF diffuseTint{1.0f, 1.0f, 1.0f, 1.0f};
    float opacity = 1.0f;
    bool diffuseLighting = true;
    ColorF specular{1.0f, 1.0f, 1.0f, 1.0f};
    float reflectionLevel = 0.0f;
    bool fresnel = false;
    bool physicalReflection = false;
    float reflectionBlur = 0.0f;
    ColorF reflectionTint{1.0f, 1.0f, 1.0f, 1.0f};
    float refractionIndex = 1.5f;
    float refractionBlur = 0.0f;
    float attenuation = 0.0f;
    ColorF transmittance{1.0f, 1.0f, 1.0f, 1.0f};
    bool thin = false;
    float bumpLevel = 1.0f;
};
