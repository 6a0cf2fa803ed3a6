// The search field of the shapes panel: a line edit with a search mark that turns into a clear
// button once something is typed.
#pragma once

#include <QLineEdit>

class QToolButton;

class FilterEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit FilterEdit(QWidget* parent = nullptr);
    ~FilterEdit() override;

    QToolButton* ClearButton() const { return clear_; }
    QToolButton* SearchButton() const { return search_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void update(const QString& text);

private:
    QToolButton* clear_;
    QToolButton* search_;
    int frame_;
};
