// Picking savers by file name, and telling loadable pictures apart.
#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/Images.h>
#include <vorta/Serialization.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Looks up savers by file suffix and probes files for loadable pictures, against fake registries
// that record what they were asked for. The objects the fakes hand out count themselves through a
// pointer to an int inside the fake that made them, so a test can still read the count after the
// object is gone. For that reason a fake must outlive the objects it created. Scene saver lookups
// are expected to throw when nothing fits, while image saver lookups return null.
class CountedSaver : public ISceneSaver
{
public:
    explicit CountedSaver(int* alive) : m_alive(alive) { ++*m_alive; }
    ~CountedSaver() override { --*m_alive; }
    QByteArray Save(QObject*, const QString&) override { return "saved"; }
    QByteArray SaveList(const QObjectList&, const QSet<QObject*>&) override { return {}; }

private:
    int* m_alive;
};

// A plain QObject that does not implement ISceneSaver. It counts itself so that a test can see
// whether a rejected object was destroyed.
class NotASaver : public QObject
{
public:
    explicit NotASaver(int* alive) : m_alive(alive) { ++*m_alive; }
    ~NotASaver() override { --*m_alive; }

private:
    int* m_alive;
};

class FakeSerializers : public ISerializersRegistry
{
public:
    void RegisterSaver(const QString&, const SerializerFormat&) override {}
    void RegisterLoader(const QString&, const SerializerFormat&) override {}
    void RegisterExporter(const QString&, const SerializerFormat&) override {}
    QList<SerializerFormat> GetSaverFormats() const override
    {
        return {{"Cartana Project", "document/cartana", "cartana"}, {"Other", "x/other", "oth"}};
    }
    QList<SerializerFormat> GetExporterFormats() const override { return {}; }
    QList<SerializerFormat> GetLoaderFormats() const override { return {}; }
    // Logs the type before choosing, so a test sees which format the suffix led to. Types other
    // than the first format's get an object that cannot serve as a scene saver.
    QObject* CreateSaver(const QString& mime) override
    {
        requested << mime;
        if (mime == "document/cartana")
            return new CountedSaver(&alive);
        return new NotASaver(&alive);
    }
    QObject* CreateExporter(const QString&) override { return nullptr; }
    QObject* CreateLoader(const QString&) override { return nullptr; }

    QStringList requested;
    // Number of created objects not yet destroyed; back to 0 when nothing leaked.
    int alive = 0;
};

// Reference-counted picture that deletes itself on the last Release. Its getters return fixed or
// null values, as the tests look only at the count.
class FakeImage : public IImage
{
public:
    // Starts with one reference, held by whoever receives the image. The count is set rather than
    // raised, so one counter can serve only one live image at a time.
    explicit FakeImage(int* references) : m_references(references) { *m_references = 1; }
    void AddRef() const override { ++*m_references; }
    void Release() const override
    {
        // The count lives outside the object, so the final 0 stays readable after the delete.
        if (--*m_references == 0)
            delete this;
    }
    int GetWidth() const override { return 1; }
    int GetHeight() const override { return 1; }
    QSizeF GetSize() const override { return QSizeF(1, 1); }
    bool IsFloat() const override { return false; }
    bool HasAlpha() const override { return false; }
    const uchar* GetBytes() const override { return nullptr; }
    const float* GetFloats() const override { return nullptr; }
    IImage* GetConverted(bool) const override { return nullptr; }
    IImage* GetNormalMap(float) const override { return nullptr; }
    IImage* GetTransformed(int, const QRectF&) const override { return nullptr; }
    IImage* Convert(int) const override { return nullptr; }

private:
    int* m_references;
};

class NullSaver : public IImageSaver
{
public:
    QByteArray Save(IImage*) override { return {}; }
};

// Decodes files whose name ends in ".png".
class FakeImages : public IImageManager
{
public:
    IImage* CreateImage(const QSize&, const uchar*, int, double, double) override { return nullptr; }
    QList<ImageSavingFormat> GetSavingFormats() const override
    {
        return {{"image/png", "PNG Image", "png"}, {"image/jpeg", "JPEG Image", "jpg"}};
    }
    // The caller owns the returned saver; the test below wraps it in a unique_ptr.
    IImageSaver* CreateSaver(const QString& mime) override
    {
        requested << mime;
        return new NullSaver;
    }
    // Judges by the name alone and never opens the file. The path is logged even when null is
    // returned, which lets a test tell "not decodable" from "never tried".
    IImage* LoadImage(const QString& path) override
    {
        loaded << path;
        return path.endsWith(".png") ? new FakeImage(&references) : nullptr;
    }

    QStringList requested;
    QStringList loaded;
    int references = 0;
};

} // namespace

// The suffix is matched without regard to case: ".CARTANA" finds the format registered as
// "cartana".
TEST(CreateSceneSaver, ByTheSuffixOfThePath)
{
    // Declared before the saver so that it is destroyed after it; the saver's destructor writes to
    // the registry's counter.
    FakeSerializers registry;
    QSharedPointer<ISceneSaver> saver = CreateSceneSaver(&registry, "/jobs/scene.CARTANA");
    ASSERT_TRUE(saver);
    EXPECT_EQ(saver->Save(nullptr, QString()), "saved");
    EXPECT_EQ(registry.requested, QStringList({"document/cartana"}));
    // Drops the only reference, which must destroy the saver and bring the count back to 0.
    saver.reset();
    EXPECT_EQ(registry.alive, 0);
}

// Covers an unknown suffix, a path with no suffix, an object of the wrong type and a null
// registry. Each of them throws instead of returning an empty pointer.
TEST(CreateSceneSaver, NoFittingSaverThrows)
{
    FakeSerializers registry;
    EXPECT_THROW(CreateSceneSaver(&registry, "/jobs/scene.xml"), Exception);
    EXPECT_THROW(CreateSceneSaver(&registry, "/jobs/scene"), Exception);
    // An object of the format that is no scene saver is not leaked.
    EXPECT_THROW(CreateSceneSaver(&registry, "/jobs/scene.oth"), Exception);
    EXPECT_EQ(registry.alive, 0);
    EXPECT_THROW(CreateSceneSaver(nullptr, "/jobs/scene.cartana"), Exception);
}

TEST(CreateImageSaverByFilename, ByExtensionIgnoringCase)
{
    FakeImages images;
    std::unique_ptr<IImageSaver> jpeg(CreateImageSaverByFilename(&images, "/out/Render.JPG"));
    EXPECT_NE(jpeg, nullptr);
    EXPECT_EQ(images.requested, QStringList({"image/jpeg"}));
    EXPECT_EQ(CreateImageSaverByFilename(&images, "/out/render.gif"), nullptr);
    EXPECT_EQ(CreateImageSaverByFilename(&images, "/out/render"), nullptr);
    EXPECT_EQ(CreateImageSaverByFilename(nullptr, "/out/render.png"), nullptr);
    // Still 1 from the JPEG lookup: the failed lookups must not ask the manager for a saver.
    EXPECT_EQ(images.requested.size(), 1);
}

TEST(CanLoadImage, ExistingFilesTheManagerDecodes)
{
    QTemporaryDir dir;
    const QString png = dir.filePath("a.png");
    const QString text = dir.filePath("a.txt");
    // The content does not matter, since FakeImages decides by name. Both files must exist, so
    // that the text file is refused by the decoder and not for being absent. Each QFile closes at
    // the end of its pass, before the probes run.
    for (const QString& path : {png, text}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    FakeImages images;
    EXPECT_TRUE(CanLoadImage(png, &images));
    EXPECT_EQ(images.references, 0) << "the probe's image is released";
    EXPECT_FALSE(CanLoadImage(text, &images));

    // Forgets the two paths logged above, so the emptiness check below covers only the missing
    // file and the directory. The missing file is named .png because the fake would decode it if
    // asked.
    images.loaded.clear();
    EXPECT_FALSE(CanLoadImage(dir.filePath("missing.png"), &images));
    EXPECT_FALSE(CanLoadImage(dir.path(), &images));
    EXPECT_TRUE(images.loaded.isEmpty()) << "only existing files are decoded";
    EXPECT_FALSE(CanLoadImage(png, nullptr));
}
