// A push button whose text is a child Label, so that style sheets style the text on its own.
#pragma once

#include <vortaui/Widgets.h>

class Button2 : public Button
{
    Q_OBJECT
    Q_PROPERTY(bool selected READ isSelected WRITE setSelected)

public:
    Button2(const QString& text, bool hoverColours, QWidget* parent = nullptr);
    ~Button2() override;

    bool isSelected() const { return selected; }
    void setSelected(bool value) { selected = value; }

    Label* label;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool hoverColours;
    bool selected;
};
