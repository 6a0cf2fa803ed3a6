/*
 * Checks what a script passes and forwards it to the document window's user interface. That
 * interface may be null: alert() and a well-formed addMenuItem() then do nothing, while
 * screenshot() and createSaveDialog() fail. Host calls run inside GuardHostCall(), and its false
 * result tells the caller to free what it has made or to stop. createSaveDialog() wraps the host's
 * dialog in a JSSaveDialog owned by the script engine, through which the script adds file types
 * and then shows it.
 */
#include "js_ui.h"

#include "js_action.h"
#include "script_arguments.h"
#include "scripting_context.h"

#include <vorta/Functions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Images.h>
#include <vorta/UserInterface.h>

#include <QAction>
#include <QFileInfo>
#include <QStringList>
#include <memory>

JSUI::JSUI(IDocumentContext* document)
    : document(document), ui(document ? document->UserInterface() : nullptr)
{
}

void JSUI::alert(const QString& strText)
{
    if (ui)
        GuardHostCall(engine(), [&] { ui->ShowMessage(strText, nullptr); });
}

void JSUI::addMenuItem(const QString& strPath, const QScriptValue& vPriority, const QScriptValue& vFunction)
{
    int priority = 0;
    if (!parseScriptValueToInt(vPriority, QStringLiteral("priority"), engine(), 0, 2147483647, priority))
        return;
    if (!vFunction.isFunction() && !vFunction.isNull()) {
        RaiseScriptError(engine(),
                         QStringLiteral("the third param of addMenuItem() is expected to be a function, "
                                        "or null, if separator"));
        return;
    }
    if (strPath.isEmpty() || !strPath.startsWith(QLatin1Char('/'))) {
        RaiseScriptError(engine(), QStringLiteral("the first parameter is not a good menu item path"));
        return;
    }
    // The path "/Tools/Align/Left" splits into "", "Tools", "Align" and "Left": the text is "Left"
    // and the menu path "/Tools/Align", the empty first part keeping the leading slash. For
    // "/Quit" the menu path is empty.
    QStringList parts = strPath.split(QLatin1Char('/'));
    const QString text = parts.takeLast();
    const QString menuPath = parts.join(QLatin1Char('/'));
    // Tested after the type and path checks, so those errors reach the script even when there is
    // no window.
    if (!ui)
        return;
    if (vFunction.isNull()) {
        // "/File/-" with null makes a separator, and "/File/Open" with null is refused. A dash
        // with a function is not special and becomes an ordinary action.
        if (text != QLatin1String("-")) {
            RaiseScriptError(engine(),
                             QStringLiteral("to add a separator, the last path component should be '-' "
                                            "and the function should be null"));
            return;
        }
        QAction* separator = new QAction(nullptr);
        separator->setSeparator(true);
        // The action has no parent, so it must be deleted here when adding it fails. After a
        // success this method must not touch it again.
        if (!GuardHostCall(engine(), [&] { ui->AddAction(menuPath, separator, priority); }))
            delete separator;
        return;
    }
    JSAction* action = new JSAction(text, vFunction);
    if (!GuardHostCall(engine(), [&] { ui->AddAction(menuPath, action, priority); }))
        delete action;
}

void JSUI::screenshot(const QString& strPath)
{
    GuardHostCall(engine(), [&] {
        IApplicationContext* context = ScriptingContext();
        if (!context || !ui)
            throw LogicException(QStringLiteral("Error taking screenshot"));
        // Only the last suffix counts and case is ignored, so "view.old.PNG" finds the "png"
        // format. The saver is looked up before the screenshot, so an unknown format fails before
        // any picture is taken.
        const QString suffix = QFileInfo(strPath).suffix();
        IImageManager* images = context->ImageManager();
        std::unique_ptr<IImageSaver> saver;
        for (const ImageSavingFormat& format : images->GetSavingFormats()) {
            if (format.ext.compare(suffix, Qt::CaseInsensitive) == 0) {
                saver.reset(images->CreateSaver(format));
                break;
            }
        }
        if (!saver)
            throw Exception(QStringLiteral("Can't find saving plugin for format '%1'").arg(suffix));
        IImage* image = ui->TakeScreenshot();
        if (!image)
            throw Exception(QStringLiteral("Error taking screenshot"));
        QByteArray bytes;
        // The image is reference-counted by hand, so it is released on both paths. The exception
        // goes on to the guard afterwards.
        try {
            bytes = saver->Save(image);
        } catch (...) {
            image->Release();
            throw;
        }
        image->Release();
        // An empty encoding is a failed one; an empty file would pass for a picture.
        if (bytes.isEmpty())
            throw Exception(QStringLiteral("Can't encode the screenshot as '%1'").arg(suffix));
        SaveDataToFile(strPath, bytes);
    });
}

QScriptValue JSUI::createSaveDialog(const QString& strType)
{
    // The names are case-sensitive: "Image" gives 2, while "image" leaves -1 and raises the error
    // below.
    int kind = -1;
    if (strType == QLatin1String("Project"))
        kind = 0;
    else if (strType == QLatin1String("Image"))
        kind = 2;
    else if (strType == QLatin1String("Export"))
        kind = 3;
    if (kind < 0) {
        RaiseScriptError(engine(), QStringLiteral("createSaveDialog: unknown type %1").arg(strType));
        return QScriptValue();
    }
    ISaveDialog* dialog = nullptr;
    // A failed call returns at once. The "no dialog" error below is left for a missing window or a
    // null dialog.
    if (ui && !GuardHostCall(engine(), [&] { dialog = ui->CreateSaveDialog(kind, nullptr); }))
        return QScriptValue();
    if (!dialog) {
        RaiseScriptError(engine(), QStringLiteral("createSaveDialog: no dialog is available"));
        return QScriptValue();
    }
    return WrapScriptObject(engine(), new JSSaveDialog(dialog));
}

// ---- JSSaveDialog

JSSaveDialog::JSSaveDialog(ISaveDialog* dialog) : dialog(dialog) {}

// Defined here because the unique_ptr needs the full ISaveDialog type to delete it, and the header
// only forward-declares that type.
JSSaveDialog::~JSSaveDialog() = default;

void JSSaveDialog::addType(const QString& strTypeName, const QString& strExt)
{
    if (strTypeName.isEmpty()) {
        RaiseScriptError(engine(), QStringLiteral("addType: type name parameter is empty"));
        return;
    }
    if (strExt.isEmpty()) {
        RaiseScriptError(engine(), QStringLiteral("addType: extension parameter is empty"));
        return;
    }
    GuardHostCall(engine(), [&] { dialog->AddType(strTypeName, strExt); });
}

QString JSSaveDialog::show(const QString& strFileName, const QString& strDefaultExt, const QString& strTitle)
{
    QString path;
    // The script gives file name, extension, title, but the host takes title, extension, file
    // name. If the call fails, the path stays empty.
    GuardHostCall(engine(), [&] { path = dialog->Show(strTitle, strDefaultExt, strFileName); });
    return path;
}
