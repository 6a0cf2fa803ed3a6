/*
 * Makes a highlighter with no parent, attaches it to the editor's document, and deletes it in the
 * destructor.
 */
#include "js_edit.h"

#include "js_colorer.h"

JSEdit::JSEdit(QWidget* parent) : QPlainTextEdit(parent), colorer(new JSColorer(nullptr))
{
    colorer->setDocument(document());
}

JSEdit::JSEdit(const QString& text, QWidget* parent)
    : QPlainTextEdit(text, parent), colorer(new JSColorer(nullptr))
{
    colorer->setDocument(document());
}

JSEdit::~JSEdit()
{
    delete colorer;
}
