/*
 * Passes a script's requests on to the scene's snapshot manager, which holds the list. Nothing is
 * cached here: a position is looked up in the list as it stands at that call, so deleting one
 * snapshot can change what later positions mean. Renaming, deleting and activating go through
 * At(), and a null from it ends the method, since the script error has been raised by then. The
 * changing calls run inside GuardHostCall(), where failures are thrown instead of returned.
 */
#include "js_snapshots.h"

#include "js_ui.h"
#include "script_arguments.h"
#include "scripting_context.h"

#include <vorta/IApplicationContext.h>
#include <vorta/Images.h>
#include <vorta/Scene.h>
#include <vorta/UserInterface.h>

JSSnapshots::JSSnapshots(IScene* scene) : scene(scene), manager(scene->GetSnapshotManager()) {}

QScriptValue JSSnapshots::all() const
{
    // QScriptable has no engine when C++ calls this outside a script, and newArray() needs one.
    QScriptEngine* e = engine();
    if (!e)
        return QScriptValue();
    const QList<ISnapshot*> list = manager->GetSnapshots();
    QScriptValue array = e->newArray(uint(list.size()));
    // The array keeps the manager's order, so an index found here is the position rename(), del()
    // and activate() expect until the list changes.
    for (int i = 0; i < list.size(); ++i)
        array.setProperty(quint32(i), QScriptValue(list[i]->GetName()));
    return array;
}

void JSSnapshots::setAll(const QScriptValue&)
{
    RaiseScriptError(engine(), QStringLiteral("'all' property is read-only"));
}

void JSSnapshots::take(const QString& name)
{
    take(name, QScriptValue());
}

void JSSnapshots::take(const QString& name, const QScriptValue& ui)
{
    IUserInterface* window = nullptr;
    // A value that wraps a QObject must be a JSUI. Another class ends the call with no snapshot
    // taken instead of falling back on the placeholder.
    if (ui.toQObject()) {
        const JSUI* object = parseScriptValueToObject<JSUI>(ui, "ui", "User Interface Object", engine());
        if (!object)
            return;
        window = object->GetUserInterface();
    }
    GuardHostCall(engine(), [&] {
        IImage* thumbnail = window ? window->TakeScreenshot() : nullptr;
        // A view that gives no picture gets the placeholder as well.
        if (!thumbnail) {
            IApplicationContext* context = ScriptingContext();
            if (!context)
                throw LogicException(QStringLiteral("The scripting plug-in is not initialised"));
            const uchar black[4] = {0, 0, 0, 0};
            thumbnail =
                context->ImageManager()->CreateImage(QSize(1, 1), black, IMAGE_FORMAT_OPAQUE, 72.0, 72.0);
        }
        // Drops this function's reference on every way out of the lambda, also when Take() throws.
        struct Release
        {
            IImage* image;
            ~Release()
            {
                if (image)
                    image->Release();
            }
        } release{thumbnail};
        manager->Take(thumbnail, scene->GetCamera(), name);
    });
}

ISnapshot* JSSnapshots::At(const QScriptValue& vPos, const char* function)
{
    int position = 0;
    if (!parseScriptValueToInt(vPos, QStringLiteral("pos"), engine(), 0, 2147483647, position))
        return nullptr;
    const QList<ISnapshot*> list = manager->GetSnapshots();
    // With three snapshots, position 2 passes and 3 raises the error; an empty list refuses even
    // 0. The lower bound of 0 given to the parser keeps negative values from the index below.
    if (position >= list.size()) {
        RaiseScriptError(engine(), QStringLiteral("%1() error: index %2 is out of range")
                                       .arg(QString::fromLatin1(function))
                                       .arg(position));
        return nullptr;
    }
    return list[position];
}

void JSSnapshots::rename(const QScriptValue& vPos, const QString& name)
{
    if (ISnapshot* snapshot = At(vPos, "rename"))
        GuardHostCall(engine(), [&] { manager->Rename(snapshot, name); });
}

void JSSnapshots::del(const QScriptValue& vPos)
{
    if (ISnapshot* snapshot = At(vPos, "del"))
        GuardHostCall(engine(), [&] { manager->Remove(snapshot); });
}

void JSSnapshots::activate(const QScriptValue& vPos)
{
    if (ISnapshot* snapshot = At(vPos, "activate"))
        GuardHostCall(engine(), [&] { manager->Activate(snapshot, scene->GetCamera(), false); });
}
