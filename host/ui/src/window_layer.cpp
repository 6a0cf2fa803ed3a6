/*
 * Connects the documents with their windows and supplies dialogs and the File, Window and Help
 * menus. Each document window is kept in a list beside its document from creation until it is
 * destroyed, and showing, finding and destroying go through that list. Dialogs without a given
 * parent get the active window or else the first document window. Menu commands that open or close
 * documents are posted to the event loop instead of running inside the menu's signal.
 */
#include <hostui/window_layer.h>

#include <hostui/file_dialog.h>
#include <hostui/main_window.h>
#include <hostui/window_user_interface.h>

#include <hostcore/document.h>
#include <hostcore/documents_manager.h>

#include <vorta/Functions.h>
#include <vorta/IApplicationContext.h>
#include <vorta/Settings.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <functional>

WindowLayer::WindowLayer(IApplicationContext* application, DocumentsManager* documents, QObject* parent)
    : QObject(parent), application_(application), documents_(documents)
{
}

WindowLayer::~WindowLayer()
{
    // The manager is cleared only if it still points here, so a layer installed in the meantime
    // stays in place.
    if (documents_ && documents_->WindowLayer() == this) {
        documents_->SetWindowLayer(nullptr);
    }
    for (const Entry& entry : windows_) {
        if (entry.window) {
            // Called before the deletion here and before close() in DestroyDocumentWindow.
            entry.window->AllowClose();
            delete entry.window.data();
        }
    }
}

// The window is only created and listed here; ShowDocumentWindow makes it visible.
IUserInterface* WindowLayer::CreateDocumentWindow(Document* document)
{
    auto* window = new MainWindow(application_, document, documents_);
    windows_.append({document, window});
    return window->UserInterfaceObject();
}

void WindowLayer::ShowDocumentWindow(Document* document)
{
    if (MainWindow* window = WindowOf(document)) {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

// A document without a window is ignored. The entry leaves the list before the window closes, so
// anything that runs during the close no longer finds it through WindowOf() or Windows().
void WindowLayer::DestroyDocumentWindow(Document* document)
{
    QPointer<MainWindow> window;
    for (int i = 0; i < windows_.size(); ++i) {
        if (windows_[i].document == document) {
            window = windows_.takeAt(i).window;
            break;
        }
    }
    if (!window) {
        return;
    }
    // Closed through Qt first, so that closing the last window ends the application as usual,
    // then destroyed at once: the scene goes right after its window.
    window->AllowClose();
    window->close();
    // The guarded pointer reads null if closing has already destroyed the window, and deleting
    // null does nothing.
    delete window.data();
}

// Null both for an unknown document and for one whose window has been destroyed while its entry
// remained.
MainWindow* WindowLayer::WindowOf(const Document* document) const
{
    for (const Entry& entry : windows_) {
        if (entry.document == document) {
            return entry.window.data();
        }
    }
    return nullptr;
}

QList<MainWindow*> WindowLayer::Windows() const
{
    QList<MainWindow*> result;
    for (const Entry& entry : windows_) {
        if (entry.window) {
            result.append(entry.window.data());
        }
    }
    return result;
}

// The explicit parent wins, then the active window, then the first living document window. With
// none of them the result is null and the dialog has no parent.
QWidget* WindowLayer::DefaultParent(QWidget* parent) const
{
    if (parent) {
        return parent;
    }
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    const QList<MainWindow*> windows = Windows();
    return windows.isEmpty() ? nullptr : windows.first();
}

void WindowLayer::ShowMessage(const QString& text, QWidget* parent)
{
    QMessageBox::information(DefaultParent(parent), QStringLiteral("Cartana"), text);
}

void WindowLayer::ShowError(const QString& text, QWidget* parent)
{
    QMessageBox::critical(DefaultParent(parent), QStringLiteral("Cartana"), text);
}

// Returns at once while the dialog stays open. The dialog must be on the heap, since it is deleted
// after it finishes, and the caller must not keep using it afterwards.
void WindowLayer::ShowDialog(QDialog* dialog)
{
    if (!dialog) {
        return;
    }
    // Leaves deletion to the finished() handler alone, which also covers a dialog that is accepted
    // or rejected without a close event.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    QPointer<QDialog> guard(dialog);
    connect(dialog, &QDialog::finished, dialog, [guard](int) {
        if (guard) {
            // The dialog is still emitting its own signal here, so deletion has to wait for the
            // event loop.
            guard->deleteLater();
        }
    });
    // QDialog::open() would make it window-modal, which blocks nothing for a parentless dialog.
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
}

// Blocks until the dialog ends and then deletes it, so the caller has to read whatever it needs
// from the dialog by other means, such as in a slot. The guard covers a dialog destroyed while it
// was running.
int WindowLayer::ExecDialog(QDialog* dialog)
{
    if (!dialog) {
        return QDialog::Rejected;
    }
    QPointer<QDialog> guard(dialog);
    const int result = dialog->exec();
    delete guard.data();
    return result;
}

ISaveDialog* WindowLayer::CreateSaveDialog(int kind, QWidget* parent)
{
    return new FileDialog(FileDialog::SaveMode, kind, DefaultParent(parent),
                          application_ ? application_->Settings() : nullptr);
}

IOpenDialog* WindowLayer::CreateOpenDialog(int kind, QWidget* parent)
{
    return new FileDialog(FileDialog::OpenMode, kind, DefaultParent(parent),
                          application_ ? application_->Settings() : nullptr);
}

// Gives 2 for Yes and 1 for everything else, including closing the box with Escape. No is the
// default button, so a stray Enter does not confirm.
int WindowLayer::AskQuestion(const QString& text, QWidget* parent)
{
    const auto answer = QMessageBox::question(DefaultParent(parent), QStringLiteral("Cartana"), text,
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes ? 2 : 1;
}

void WindowLayer::FillFileMenu(QMenu* menu, QWidget* window)
{
    if (!menu) {
        return;
    }
    // The actions can outlive the manager, so each command checks this guarded copy when it
    // finally runs.
    QPointer<DocumentsManager> documents = documents_;
    // Commands run from the event loop: they may open or close windows.
    auto later = [this](std::function<void()> command) { QTimer::singleShot(0, this, std::move(command)); };

    QAction* newAction = menu->addAction(QStringLiteral("&New"));
    connect(newAction, &QAction::triggered, this, [later, documents] {
        later([documents] {
            if (documents) {
                documents->OpenDocument(QString(), false);
            }
        });
    });
    QAction* open = menu->addAction(QStringLiteral("&Open..."));
    connect(open, &QAction::triggered, this, [later, documents] {
        later([documents] {
            if (documents) {
                documents->ShowOpenDocumentDialog();
            }
        });
    });
    QMenu* recent = menu->addMenu(QStringLiteral("Open &Recent"));
    // Rebuilt on every opening, so the list follows the settings and the files now on disk.
    connect(recent, &QMenu::aboutToShow, this, [this, recent, later, documents] {
        recent->clear();
        const QStringList files =
            application_ && application_->Settings()
                ? application_->Settings()->Value(QStringLiteral("mru"), QStringList()).toStringList()
                : QStringList();
        for (const QString& path : files) {
            QAction* action = recent->addAction(QDir::toNativeSeparators(path));
            // A file that is gone stays listed but cannot be chosen.
            action->setEnabled(QFileInfo(path).isFile());
            // Captures the stored path, not the action's text, which has native separators.
            connect(action, &QAction::triggered, this, [later, documents, path] {
                later([documents, path] {
                    if (documents) {
                        documents->OpenDocument(path, false);
                    }
                });
            });
        }
        if (files.isEmpty()) {
            recent->addAction(QStringLiteral("No recent projects"))->setEnabled(false);
        }
    });
    menu->addSeparator();
    QPointer<QWidget> target = window;
    QAction* close = menu->addAction(QStringLiteral("&Close Window"));
    close->setShortcut(QKeySequence::Close);
    // Closes only the window this menu was filled for, through the normal close event, so the
    // window can still refuse.
    connect(close, &QAction::triggered, this, [target] {
        if (target) {
            target->close();
        }
    });
    QAction* quit = menu->addAction(QStringLiteral("&Quit"));
    quit->setShortcut(QKeySequence::Quit);
    connect(quit, &QAction::triggered, this, [later, documents] {
        later([documents] {
            if (documents) {
                for (Document* document : documents->Documents()) {
                    // The first document that refuses to close cancels the quit; those closed
                    // before it stay closed.
                    if (!documents->CloseDocument(document, true)) {
                        return;
                    }
                }
            }
            QCoreApplication::quit();
        });
    });
}

void WindowLayer::FillWindowMenu(QMenu* menu, QWidget* window)
{
    if (!menu) {
        return;
    }
    QPointer<QWidget> self = window;
    // The list is made anew each time the menu opens: windows come and go.
    connect(menu, &QMenu::aboutToShow, this, [this, menu, self] {
        // Also deletes the actions made for the previous opening, since the menu owns them.
        menu->clear();
        QList<QWidget*> targets;
        QStringList titles;
        for (MainWindow* documentWindow : Windows()) {
            targets.append(documentWindow);
            titles.append(documentWindow->GetTitle());
        }
        for (QWidget* top : QApplication::topLevelWidgets()) {
            // Document windows were added above, so they are skipped here; what remains are other
            // visible windows that implement IMainWindow.
            if (qobject_cast<MainWindow*>(top) || !top->isVisible()) {
                continue;
            }
            if (IMainWindow* other = qobject_cast<IMainWindow*>(top)) {
                targets.append(top);
                titles.append(other->GetTitle());
            }
        }
        for (int i = 0; i < targets.size(); ++i) {
            QAction* action = menu->addAction(titles[i]);
            action->setCheckable(true);
            // The check mark shows the window this menu belongs to. Clicking an entry toggles its
            // mark, but the next opening sets it afresh.
            action->setChecked(targets[i] == self.data());
            // The window may be destroyed between the opening of the menu and the click.
            QPointer<QWidget> target = targets[i];
            connect(action, &QAction::triggered, this, [target] {
                if (target) {
                    ActivateWindow(target);
                }
            });
        }
    });
}

void WindowLayer::FillHelpMenu(QMenu* menu)
{
    if (!menu) {
        return;
    }
    QAction* about = menu->addAction(QStringLiteral("&About Cartana"));
    // On macOS this role moves the entry into the application menu.
    about->setMenuRole(QAction::AboutRole);
    connect(about, &QAction::triggered, this, [this] {
        QMessageBox::about(DefaultParent(nullptr), QStringLiteral("About Cartana"),
                           QStringLiteral("Cartana %1\nA 3D packaging application.")
                               .arg(QCoreApplication::applicationVersion()));
    });
}
