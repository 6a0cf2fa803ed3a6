// The widget kit. The classes have no namespace: style sheets select on their meta-object class
// names ("Label", "Button", "CheckBox", "ComboBox", ...).
#pragma once

#include <vortaui/Export.h>

#include <QCheckBox>
#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

class QComboBox;
class QLineEdit;
class QSlider;

class VORTAUI_EXPORT Label : public QLabel
{
    Q_OBJECT

public:
    explicit Label(QWidget* parent = nullptr);
    explicit Label(const QString& text, QWidget* parent = nullptr);
    ~Label() override;
};

// A push button (checkable, default, menu, tool tip as QPushButton).
class VORTAUI_EXPORT Button : public QPushButton
{
    Q_OBJECT

public:
    explicit Button(const QString& text, QWidget* parent = nullptr);
    Button(const QIcon& icon, const QString& text, QWidget* parent = nullptr);
    ~Button() override;
};

// A check box; order 0 puts the box left of the text, 2 right of it, other values as 0.
class VORTAUI_EXPORT CheckBox : public QCheckBox
{
    Q_OBJECT

public:
    CheckBox(const QString& text, int order, QWidget* parent = nullptr);
    ~CheckBox() override;

    int order() const { return m_order; }

private:
    int m_order;
};

// A Label and a QComboBox (object name "combo"), the label beside the box or above it. Connect
// to the inner box's currentIndexChanged(const QString&) and editTextChanged(const QString&).
class VORTAUI_EXPORT ComboBox : public QWidget
{
    Q_OBJECT

public:
    ComboBox(const QString& label, bool labelAbove, QWidget* parent = nullptr);
    ~ComboBox() override;

    // Replaces the choices; the current value is kept when it is still among them.
    void setValues(const QStringList& values);
    QString currentValue() const;
    // Selects the choice with exactly this text; on an editable box an unknown text is shown
    // as typed, on a fixed one it changes nothing.
    void setCurrentValue(const QString& value);
    void setEditable(bool editable);

    QComboBox* comboBox() const;
    Label* label() const;

private:
    Label* m_label;
    QComboBox* m_combo;
};

// A label, a number field and a slider over 0..scale (or a range). changed(float) is emitted
// for edits of the user only, once the slider is released or the field is confirmed.
class VORTAUI_EXPORT InputLineSlider : public QWidget
{
    Q_OBJECT

public:
    // Role of SetValue that shows a value without emitting changed().
    enum
    {
        ROLE_SILENT = 8
    };

    // flags and mode are kept as given; the look is the same for all values.
    InputLineSlider(const QString& label, int flags, int mode, QWidget* parent = nullptr);
    ~InputLineSlider() override;

    // The range becomes 0..maximum.
    void SetScale(float maximum);
    // Role 8 shows the value silently; any other role also emits changed(value) when the value
    // differs. A value outside the range is shown as it is, with the slider at its end.
    void SetValue(int role, float value);
    float Value() const;

    void SetRange(float minimum, float maximum);
    // Decimals of the number field (2 unless set); with 0 the values are whole numbers.
    void SetDecimals(int decimals);
    float Minimum() const;
    float Maximum() const;
    int Decimals() const;
    int flags() const;
    int mode() const;

    Label* label() const;
    QLineEdit* lineEdit() const;
    QSlider* slider() const;

signals:
    void changed(float value);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// A thin horizontal line.
class VORTAUI_EXPORT SeparatorLine : public QFrame
{
    Q_OBJECT

public:
    explicit SeparatorLine(QWidget* parent = nullptr, const QString& objectName = QString());
    ~SeparatorLine() override;
};

// Shows a picture, shrunk to fit the widget with its aspect kept (never enlarged), centred.
// Without a picture it shows its text as a QLabel does.
class VORTAUI_EXPORT ImageViewer : public QLabel
{
    Q_OBJECT

public:
    explicit ImageViewer(QWidget* parent = nullptr);
    ~ImageViewer() override;

    // Keeps a copy and repaints.
    void setImage(const QImage& image);
    const QImage& image() const;
    // Draws a checkerboard under the picture, where its pixels are transparent.
    void addTransparent();
    bool transparentBackdrop() const { return m_checkerboard; }

    // Where the picture is drawn, in widget coordinates (empty without a picture).
    QRect imageRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    bool m_checkerboard = false;
};

// A vertical strip of thumbnails with captions. One item is current (or none); a click makes an
// item current, a double click or Return activates it, Delete reports deleted(), and F2 or
// initRename opens an inline editor on the caption.
class VORTAUI_EXPORT ThumbnailsList : public QWidget
{
    Q_OBJECT

public:
    explicit ThumbnailsList(QWidget* parent = nullptr);
    ~ThumbnailsList() override;

    // Inserts at index (clamped to 0..count()); select makes the new item current.
    void insertItem(int index, const QPixmap& picture, const QString& text, bool select);
    // Removing the current item makes the item that takes its place current (the one before it
    // when it was the last), or none when the strip becomes empty.
    void removeItem(int index);
    void renameItem(int index, const QString& text);
    int count() const;
    // The current item's widget, or null.
    QWidget* current() const;
    // -1 when no item is current.
    int currentIndex() const;
    void setCurrentIndex(int index);
    QString itemText(int index) const;
    // Emits activateItem(currentIndex()).
    void currentActivate();
    // Opens the inline editor on the item's caption; Return emits renameItem(const QString&)
    // with the edited text, Escape or leaving the editor cancels.
    void initRename(int index);
    // Makes the item under the point (global coordinates) current; elsewhere nothing changes.
    void setSelected(const QPoint& globalPos);

signals:
    void activateItem(int index);
    void renameItem(const QString& text);
    // The Delete key on the current item.
    void deleted();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
