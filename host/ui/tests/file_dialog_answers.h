// Answers the host's modal file dialogs from inside their event loops, as a user would.
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QString>
#include <QTimer>

#include <functional>

// Once a file dialog is up (within half a minute, for busy machines), runs answer on it.
inline void AnswerNextFileDialog(std::function<void(QFileDialog*)> answer, int tries = 3000)
{
    QTimer::singleShot(10, [answer, tries] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            answer(dialog);
        } else if (tries > 0) {
            AnswerNextFileDialog(answer, tries - 1);
        }
    });
}

// Types the path into the dialog's name field and accepts it. selectFile alone leaves the field
// as it is while it has the keyboard focus, which the window system may give it at any moment,
// and the dialog would then stay open with nothing chosen.
inline void ChooseFile(QFileDialog* dialog, const QString& path)
{
    dialog->selectFile(path);
    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        name->setText(path);
    }
    QMetaObject::invokeMethod(dialog, "accept");
}

inline void ChooseInNextFileDialog(const QString& path)
{
    AnswerNextFileDialog([path](QFileDialog* dialog) { ChooseFile(dialog, path); });
}
