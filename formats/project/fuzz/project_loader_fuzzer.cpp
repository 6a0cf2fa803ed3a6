// libFuzzer target for the project loader. Every input is loaded as a project and as a list;
// a failure must be a LoadingException that leaves no object alive, and a project that loads
// must save, load again and save to the same records.
#include "project_document.h"
#include "stand_in_objects.h"
#include "xml_loading_format.h"
#include "xml_saving_format.h"

#include <vorta/Exceptions.h>

#include <QDomDocument>
#include <cstdio>
#include <cstdlib>

namespace {

// Every stand-in except the one that deletes other objects on purpose, whose victims the
// probes would then hold as dangling pointers of the test's own making.
class FuzzFactory : public StandInFactory
{
public:
    QObject* Create(const QString& classId) override
    {
        // Case is ignored, so the class is refused however the input spells it. The null makes
        // InstantiateRecords throw its LoadingException, which counts as an ordinary failed load.
        if (classId.compare(QLatin1String(StandInPurger::staticClassName()), Qt::CaseInsensitive) == 0)
            return nullptr;
        return StandInFactory::Create(classId);
    }
};

// The abort turns a broken expectation into a crash, which is what libFuzzer reports and keeps the
// input for.
[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "projxml fuzz: %s\n", what);
    std::abort();
}

void DeleteEveryStandIn()
{
    for (StandInObject* object : StandInObject::Live())
        delete object;
}

void ReadRecords(const QByteArray& bytes, ObjectRecordList& records)
{
    QDomDocument document;
    if (!document.setContent(bytes))
        Fail("saved bytes do not parse");
    ReadProjectDocument(document, records);
}

// Records are compared by index, so the same objects in another order count as a change. Comparing
// parsed records instead of bytes leaves formatting out of the result.
bool SameRecords(const QByteArray& a, const QByteArray& b)
{
    ObjectRecordList first, second;
    ReadRecords(a, first);
    ReadRecords(b, second);
    // Equal counts also keep second.At(i) in range below.
    if (first.Count() != second.Count())
        return false;
    for (int i = 0; i < first.Count(); ++i) {
        const ObjectRecord* x = first.At(i);
        const ObjectRecord* y = second.At(i);
        if (x->ClassId() != y->ClassId() || x->References() != y->References() || x->Values() != y->Values())
            return false;
    }
    return true;
}

void LoadAsProject(const QByteArray& data)
{
    XmlLoadingFormat loader;
    XmlSavingFormat saver;
    FuzzFactory factory;
    QObject* root = nullptr;
    try {
        root = loader.Load(data, &factory, QStringLiteral("/fuzz"));
    } catch (const LoadingException&) {
        if (StandInObject::LiveCount() != 0)
            Fail("a failed load left objects alive");
        return;
    }
    if (!root)
        Fail("a load returned no root");
    const QByteArray first = saver.Save(root, QString());
    // From here on root dangles; only the saved bytes go into the second load.
    DeleteEveryStandIn();
    QObject* again = nullptr;
    try {
        again = loader.Load(first, &factory, QStringLiteral("/fuzz"));
    } catch (const LoadingException& e) {
        std::fprintf(stderr, "%s\n%s\n", e.what(), first.constData());
        Fail("a saved project does not load");
    }
    const QByteArray second = saver.Save(again, QString());
    DeleteEveryStandIn();
    if (!SameRecords(first, second)) {
        std::fprintf(stderr, "%s\n----\n%s\n", first.constData(), second.constData());
        Fail("saving a loaded project changed it");
    }
}

void LoadAsList(const QByteArray& data)
{
    XmlLoadingFormat loader;
    FuzzFactory factory;
    QObject outside;
    const QMap<QString, QObject*> externals{{QStringLiteral("parent"), &outside},
                                            {QStringLiteral("a"), &outside}};
    try {
        const QObjectList objects = loader.LoadList(data, &factory, externals);
        for (QObject* object : objects) {
            // Reading the name touches the object's memory, so that a dangling pointer in the
            // result can show up under a memory checker. Null entries are allowed.
            if (object)
                (void)object->objectName();
        }
    } catch (const LoadingException&) {
        if (StandInObject::LiveCount() != 0)
            Fail("a failed list load left objects alive");
        return;
    }
    DeleteEveryStandIn();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // libFuzzer calls this once, before the first input, so the classes are registered a single
    // time per process.
    RegisterStandInClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    // One process runs a great many inputs; without this the log would carry entries over from one
    // to the next.
    StandInObject::Log().clear();
    LoadAsProject(bytes);
    LoadAsList(bytes);
    return 0;
}
