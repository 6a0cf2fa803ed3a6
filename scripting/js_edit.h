// The script editor's text field, coloured by JSColorer.
#pragma once

#include <QPlainTextEdit>

class JSColorer;

class JSEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit JSEdit(QWidget* parent = nullptr);
    JSEdit(const QString& text, QWidget* parent = nullptr);
    ~JSEdit() override;

    JSColorer* Colorer() const { return colorer; }

private:
    JSColorer* colorer;
};
