/*
 * Takes documents from creation or loading to deletion, and sends their dialogs to a window layer
 * or, when there is none, to the log and fixed answers. Opening runs from OpenDocument through
 * OpenFile and LoadScene to SetUp, which readies each document in a fixed order: window, script
 * runner, tools, plug-ins, startup scripts, and only then showing. Closing takes a document off
 * the list at once but leaves its deletion to the event loop, or to CloseAll at the end.
 */
#include <hostcore/documents_manager.h>

#include <hostcore/document.h>
#include <hostcore/document_undo.h>
#include <hostcore/document_window_layer.h>
#include <hostcore/host_application.h>
#include <hostcore/host_logger.h>
#include <hostcore/host_scene.h>
#include <hostcore/mesh_node.h>
#include <hostcore/object_factory.h>
#include <hostcore/registries.h>
#include <materials/host_material.h>

#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/IPlugin.h>
#include <vorta/Jobs.h>
#include <vorta/Scripting.h>
#include <vorta/Settings.h>
#include <vorta/Tools.h>

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <memory>

namespace {

const char kProjectMime[] = "document/cartana";
const char kScriptDocumentLoader[] = "loader.cartanajs";
// Missing pictures named one by one in the message of an opened project.
const int kMaxPicturesNamed = 10;

void AddOnce(QStringList& list, const QString& path)
{
    // Compared in native form, so on Windows "a/b.png" and "a\b.png" make one entry. Case is not
    // folded.
    const QString native = QDir::toNativeSeparators(path);
    if (!list.contains(native))
        list.append(native);
}

void CollectMissingPictures(const HostNode* node, QStringList& missing)
{
    // A slot counts as missing when it names a picture but holds no image; a slot without a name
    // is just unused. Each node is checked before its children, which gives the scene order.
    if (const MeshNode* mesh = qobject_cast<const MeshNode*>(node)) {
        for (const HostMaterial* material : mesh->AllMaterials()) {
            const MaterialValues& values = material->Values();
            for (int slot = 0; slot < MaterialValues::kSlots; ++slot) {
                if (!values.pictures[slot].isEmpty() && !values.images[slot])
                    AddOnce(missing, values.pictures[slot]);
            }
        }
    }
    for (const HostNode* child : node->Children())
        CollectMissingPictures(child, missing);
}

// The pictures a loaded scene names but could not read, each once, in scene order.
QStringList MissingPictures(const HostScene* scene)
{
    QStringList missing;
    // The image only proves that the picture was read, so the reference the getter handed over is
    // given back at once.
    auto check = [&missing](const QString& path, IImage* image) {
        if (image)
            image->Release();
        else if (!path.isEmpty())
            AddOnce(missing, path);
    };
    check(scene->GetBackgroundImage(), scene->GetBackgroundImageObject());
    check(scene->GetEnvironmentImage(), scene->GetEnvironmentImageObject());
    if (const HostNode* root = qobject_cast<const HostNode*>(scene->GetRoot()))
        CollectMissingPictures(root, missing);
    return missing;
}

} // namespace

DocumentsManager::DocumentsManager(HostApplication* application) : application_(application) {}

DocumentsManager::~DocumentsManager()
{
    CloseAll();
}

// ---- dialogs: the window layer's, or the log when there is none

void DocumentsManager::ShowMessage(const QString& text, QWidget* parent)
{
    if (layer_)
        layer_->ShowMessage(text, parent);
    else
        application_->Logger()->Info(text);
}

void DocumentsManager::ShowError(const QString& text, QWidget* parent)
{
    if (layer_)
        layer_->ShowError(text, parent);
    else
        application_->Logger()->Error(text);
}

void DocumentsManager::ShowDialog(QDialog* dialog)
{
    if (layer_) {
        layer_->ShowDialog(dialog);
        return;
    }
    // Nobody can answer it without a window.
    delete dialog;
}

int DocumentsManager::ExecDialog(QDialog* dialog)
{
    // Without a layer the dialog is deleted before the return and counts as rejected, so its
    // fields can't be read afterwards.
    if (layer_)
        return layer_->ExecDialog(dialog);
    delete dialog;
    return QDialog::Rejected;
}

ISaveDialog* DocumentsManager::CreateSaveDialog(int kind, QWidget* parent)
{
    return layer_ ? layer_->CreateSaveDialog(kind, parent) : nullptr;
}

IOpenDialog* DocumentsManager::CreateOpenDialog(int kind, QWidget* parent)
{
    return layer_ ? layer_->CreateOpenDialog(kind, parent) : nullptr;
}

int DocumentsManager::AskQuestion(const QString& text, QWidget* parent)
{
    // Without a layer the answer is 1. CloseDocument goes on only with 2, so a modified document
    // it has to ask about stays open.
    return layer_ ? layer_->AskQuestion(text, parent) : 1;
}

void DocumentsManager::FillFileMenu(QMenu* menu, QWidget* window)
{
    if (layer_)
        layer_->FillFileMenu(menu, window);
}

void DocumentsManager::FillWindowMenu(QMenu* menu, QWidget* window)
{
    if (layer_)
        layer_->FillWindowMenu(menu, window);
}

void DocumentsManager::FillHelpMenu(QMenu* menu)
{
    if (layer_)
        layer_->FillHelpMenu(menu);
}

void DocumentsManager::ReportFailure(const QString& text)
{
    ShowError(text, nullptr);
}

// ---- documents

Document* DocumentsManager::NewDocument(bool windowed)
{
    HostScene* scene = new HostScene(application_);
    // A document is windowed only if there is a layer, whatever the caller asked for. SetUp relies
    // on this when it uses layer_ for windowed documents without a check.
    Document* document = new Document(this, scene, windowed && layer_, application_->Logger());
    SetUp(document);
    return document;
}

Document* DocumentsManager::NewProject()
{
    // Without a layer this gives a plain document with no window and no starting light.
    if (!layer_)
        return NewDocument(true);
    HostScene* scene = new HostScene(application_);
    // Placed and named as the lights the user adds; part of the new project, not a step.
    tryAddMeshToRoot(scene, QStringLiteral("node.light"));
    scene->SetSelection(NodeList(), SELECTION_REPLACE);
    // Done before the Document connects to the stack, so the light can't be undone and doesn't
    // make the new project modified.
    scene->Undo()->Clear();
    Document* document = new Document(this, scene, true, application_->Logger());
    SetUp(document);
    return document;
}

HostScene* DocumentsManager::LoadScene(const QString& path, QString* loaderId)
{
    const QFileInfo info(path);
    // The suffix alone picks the loader, and it is the part after the last dot: "box.old.abc" is
    // looked up as "abc".
    const SerializersRegistry::Entry* entry =
        application_->SerializersList()->FindLoaderBySuffix(info.suffix());
    if (!entry)
        throw LoadingException(QStringLiteral("No loader reads \".%1\" files").arg(info.suffix()));
    const QByteArray bytes = ReadAllFile(path);
    std::unique_ptr<QObject> loaderObject(CreateObjectById(entry->typeId));
    ISceneLoader* loader = qobject_cast<ISceneLoader*>(loaderObject.get());
    if (!loader)
        throw LoadingException(QStringLiteral("The loader \"%1\" is not available").arg(entry->typeId));
    const QString context = QDir::toNativeSeparators(info.absolutePath());
    // The result stays in the unique_ptr until it has proved to be a scene, so the exception below
    // deletes anything else. After release() the scene belongs to the caller.
    std::unique_ptr<QObject> root(loader->Load(bytes, application_->SerializableFactory(), context));
    HostScene* scene = qobject_cast<HostScene*>(root.get());
    if (!scene)
        throw LoadingException(QStringLiteral("The file \"%1\" holds no scene").arg(info.fileName()));
    root.release();
    // Only a script document may carry a script to run when it opens.
    if (entry->typeId.compare(QLatin1String(kScriptDocumentLoader), Qt::CaseInsensitive) != 0)
        scene->SetMetadata(QString::fromLatin1(HostScene::kScriptToRunKey), QVariant());
    // Drops whatever loading left in the history, so undo can't go back to a half-built scene.
    scene->Undo()->Clear();
    if (loaderId)
        *loaderId = entry->typeId;
    return scene;
}

Document* DocumentsManager::OpenFile(const QString& path, bool windowed, bool asCopy)
{
    QString loaderId;
    // Exceptions from loading pass through to the caller, and no document exists yet at that
    // point; OpenDocument turns them into a message.
    HostScene* scene = LoadScene(path, &loaderId);
    Document* document = new Document(this, scene, windowed && layer_, application_->Logger());
    document->SetLoaderId(loaderId);
    if (!asCopy)
        document->SetFilePath(QFileInfo(path).absoluteFilePath());
    // Marks the loaded state before SetUp, so a change made there by a tool, a plug-in or a
    // startup script counts as unsaved.
    document->SetUnmodified();
    SetUp(document);
    if (document->IsWindowed() && !asCopy)
        AddRecentFile(document->FilePath());
    // Comes after SetUp, so the message appears once the document's window is shown.
    ReportMissingPictures(document, path);
    return document;
}

void DocumentsManager::ReportMissingPictures(Document* document, const QString& path)
{
    // A moved or deleted picture leaves its shape plain; the name stays in the project, so the
    // picture comes back once the file is there again, but the user has to know.
    const QStringList missing = MissingPictures(document->HostSceneObject());
    if (missing.isEmpty())
        return;
    for (const QString& picture : missing)
        application_->Logger()->Warning(QStringLiteral("Can't read the picture \"%1\"").arg(picture));
    if (!document->IsWindowed())
        return;
    // The message box has to fit on the screen; the log holds the whole list.
    QStringList shown = missing.mid(0, kMaxPicturesNamed);
    // With 13 missing pictures the message names 10 and ends with "... and 3 more (see the log)".
    if (missing.size() > kMaxPicturesNamed)
        shown.append(QStringLiteral("... and %1 more (see the log)").arg(missing.size() - kMaxPicturesNamed));
    ShowMessage(QStringLiteral("Some pictures of \"%1\" can't be read, so they are left out of the view "
                               "and of renderings. The project keeps their names:\n%2")
                    .arg(QFileInfo(path).fileName(), shown.join(QLatin1Char('\n'))),
                nullptr);
}

void DocumentsManager::SetUp(Document* document)
{
    // Listed before anything else runs, so code called below already finds the document among the
    // open ones.
    documents_.append(document);
    ILogger* log = application_->Logger();

    if (document->IsWindowed())
        document->SetUserInterface(layer_->CreateDocumentWindow(document));

    // An empty type means no scripting: ScriptRunner() stays null and the startup scripts are
    // skipped.
    const QString runnerType = application_->ScriptRunnerType();
    if (!runnerType.isEmpty()) {
        try {
            // An object that is no script runner is deleted by the unique_ptr. A real one is
            // released to the document, which deletes it in TearDown.
            std::unique_ptr<QObject> runner(CreateObjectById(runnerType));
            if (qobject_cast<IScriptRunner*>(runner.get())) {
                document->SetScriptRunner(runner.release());
                document->ScriptRunner()->Initialize(document);
                if (scriptOutput_)
                    document->ScriptRunner()->AddOutput(scriptOutput_);
            } else {
                log->Error(QStringLiteral("\"%1\" is not a script runner").arg(runnerType));
            }
        } catch (const Exception& e) {
            log->Error(QStringLiteral("The script runner could not be set up: %1").arg(e.GetMessage()));
        }
    }

    ToolsRegistry* tools = application_->ToolsList();
    for (unsigned i = 0; i < tools->Count(); ++i) {
        // Caught per tool, so one that fails is logged and the others still register. The plug-ins
        // below are handled the same way.
        try {
            tools->Tool(i)->Register(document);
        } catch (const Exception& e) {
            log->Error(QStringLiteral("Tool \"%1\" failed to register: %2")
                           .arg(tools->Tool(i)->GetName(), e.GetMessage()));
        }
    }

    for (IPlugin* plugin : application_->ActivePlugins()) {
        try {
            plugin->InitializeDocument(document);
        } catch (const Exception& e) {
            log->Error(QStringLiteral("A plug-in failed to set up the document: %1").arg(e.GetMessage()));
        }
    }

    // Runs after the tools and plug-ins, so the scripts can use what those set up. A failing
    // script doesn't stop the opening: its message is kept in the document, then shown or logged.
    if (IScriptRunner* runner = document->ScriptRunner()) {
        try {
            runner->RunStartupScripts();
        } catch (const Exception& e) {
            document->SetStartupScriptError(e.GetMessage());
            if (document->IsWindowed())
                ShowError(e.GetMessage(), nullptr);
            else
                document->Logger()->Error(e.GetMessage());
        }
    }

    if (document->IsWindowed())
        layer_->ShowDocumentWindow(document);
    // Emitted last, so listeners get a document that has been through every step above.
    emit documentOpened(document);
}

IDocumentContext* DocumentsManager::OpenDocument(const QString& path, bool asCopy)
{
    if (path.isEmpty())
        return NewProject();
    // A job file opens in the job manager's runner window.
    if (QFileInfo(path).suffix().compare(QLatin1String("cartanajob"), Qt::CaseInsensitive) == 0) {
        // Nothing is added to the document list for a job, so null is returned even when the
        // runner window starts. Callers can't take null as a failure by itself.
        if (IJobManager* jobs = application_->JobManager()) {
            try {
                jobs->StartRunnerWindow(jobs->CreateRunnerWindow(nullptr, path));
            } catch (const Exception& e) {
                ReportFailure(e.GetMessage());
            }
        } else {
            ReportFailure(QStringLiteral("No job manager is available to run \"%1\"").arg(path));
        }
        return nullptr;
    }
    // A file already open in a window is returned as it is, unsaved changes included, instead of
    // being loaded again. Documents without a window don't count, and asCopy skips the search. A
    // copy has no path, so it is not matched later until it is saved.
    for (Document* open : documents_) {
        if (!asCopy && open->IsWindowed() && !open->FilePath().isEmpty() &&
            SimplifyFilename(open->FilePath()) == SimplifyFilename(path))
            return open;
    }
    try {
        return OpenFile(path, true, asCopy);
    } catch (const Exception& e) {
        ReportFailure(
            QStringLiteral("Can't open \"%1\":\n%2").arg(QDir::toNativeSeparators(path), e.GetMessage()));
        return nullptr;
    }
}

void DocumentsManager::ShowOpenDocumentDialog()
{
    std::unique_ptr<IOpenDialog> dialog(CreateOpenDialog(1, nullptr));
    if (!dialog)
        return;
    for (const SerializerFormat& format : application_->SerializersList()->GetLoaderFormats())
        dialog->AddType(format.name, format.ext);
    const QString path = dialog->Show(QStringLiteral("Open"), QString(), QString());
    // An empty path has to stop here: OpenDocument would take it as a request for a new project,
    // so cancelling the dialog would create one.
    if (!path.isEmpty())
        OpenDocument(path, false);
}

void DocumentsManager::SaveDocument(Document* document, const QString& path)
{
    SerializersRegistry* serializers = application_->SerializersList();
    // A suffix that no saver claims falls back to the project format, but the name stays as given:
    // "plan.xyz" is written as a project under that very name.
    const SerializersRegistry::Entry* entry = serializers->FindSaverBySuffix(QFileInfo(path).suffix());
    if (!entry)
        entry = serializers->FindSaverByMime(QLatin1String(kProjectMime));
    if (!entry)
        throw ExporterException(QStringLiteral("No project saver is registered"));
    std::unique_ptr<QObject> saverObject(CreateObjectById(entry->typeId));
    ISceneSaver* saver = qobject_cast<ISceneSaver*>(saverObject.get());
    if (!saver)
        throw ExporterException(QStringLiteral("The saver \"%1\" is not available").arg(entry->typeId));
    const QFileInfo info(path);
    // The bytes are complete before the file is written, so a saver that throws leaves an existing
    // file untouched. Path and clean mark follow the write; if that throws, the document keeps its
    // old path and stays modified.
    const QByteArray bytes =
        saver->Save(document->HostSceneObject(), QDir::toNativeSeparators(info.absolutePath()));
    SaveDataToFile(info.absoluteFilePath(), bytes);
    document->SetFilePath(info.absoluteFilePath());
    document->SetUnmodified();
    if (document->IsWindowed())
        AddRecentFile(document->FilePath());
}

bool DocumentsManager::CloseDocument(Document* document, bool askWhenModified)
{
    // Also catches a second close of a document that is waiting for deletion, since it has left
    // the list by then.
    if (!documents_.contains(document))
        return false;
    if (askWhenModified && document->IsModified()) {
        const QString question =
            QStringLiteral("\"%1\" has unsaved changes. Close it anyway?").arg(document->DisplayName());
        if (AskQuestion(question, nullptr) != 2)
            return false;
    }
    // Emitted while the document is still listed and its window still exists, so listeners can use
    // both.
    emit documentClosing(document);
    documents_.removeAll(document);
    if (document->IsWindowed() && layer_)
        layer_->DestroyDocumentWindow(document);
    document->SetUserInterface(nullptr);
    // The caller may still be inside a call on this document: runner, history and scene go
    // with the document object, from the event loop.
    closing_.append(document);
    // The entries of closing_ are QPointers, which turn null once the event loop has deleted the
    // document. CloseAll can therefore delete every entry without deleting a document twice.
    document->deleteLater();
    return true;
}

void DocumentsManager::CloseAll()
{
    // The list is read again each time round, so a document opened while another closes is closed
    // too. The loop depends on each call taking its document off the list.
    while (!documents_.isEmpty())
        CloseDocument(documents_.last());
    // No event loop may run again at shut-down.
    for (const QPointer<Document>& document : closing_)
        delete document.data();
    closing_.clear();
}

void DocumentsManager::AddRecentFile(const QString& path)
{
    if (path.isEmpty())
        return;
    ISettings* settings = application_->Settings();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList recent = settings->Value(QStringLiteral("mru"), QStringList()).toStringList();
    const QString key = SimplifyFilename(absolute);
    // Goes backwards because removeAt shifts the later entries down; going forwards would skip the
    // one after each removal. With a, b, c stored, opening c gives c, a, b.
    for (int i = recent.size() - 1; i >= 0; --i) {
        if (SimplifyFilename(recent[i]) == key)
            recent.removeAt(i);
    }
    recent.prepend(absolute);
    while (recent.size() > kMaxRecentFiles)
        recent.removeLast();
    settings->SetValue(QStringLiteral("mru"), recent);
}
