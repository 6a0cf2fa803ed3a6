// Properties lists: the entries an object describes itself with, and the editor that shows them.
#pragma once

#include <vortaui/Export.h>

#include <QList>
#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <memory>

class IPropertyListHelper;

// Only 0 is passed anywhere; other values are reserved and shown as 0.
enum eOrder
{
    ORDER_DEFAULT = 0
};
enum eSide
{
    SIDE_DEFAULT = 0
};

// Each call appends one entry (a QVariantMap with a "type" key), in call order; the title given
// to the constructor is the first entry.
//
//   "title"    text
//   "panel"    text                                  the entries after it form a group
//   "slider"   label, property, min, max, style, precision
//   "percent"  label, property, flag                 a 0..1 property shown in per cent
//   "checkbox" label, property, order
//   "combobox" label, property, flag1, flag2         choices from the property <property>Values
//   "button"   label, slot                           the slot is invoked without arguments
//   "label"    text, flags, order, side, property    the text, or the value of the property
class VORTAUI_EXPORT PropertiesListBuilder
{
public:
    explicit PropertiesListBuilder(const QString& title);

    void AddPanel(const QString& title);
    void AddSlider(const QString& label, const QString& property, float min, float max, int style,
                   int precision);
    void AddPercentSlider(const QString& label, const QString& property, bool flag);
    void AddCheckBox(const QString& label, const QString& property, eOrder order = ORDER_DEFAULT);
    void AddComboBox(const QString& label, const QString& property, bool flag1, bool flag2);
    void AddButton(const QString& label, const QString& slot);
    void AddLabel(const QString& text, int flags, eOrder order, eSide side, const QString& property);

    // Callers often write the order and side as plain numbers ("AddLabel(text, 0, 0, 0, "")").
    void AddCheckBox(const QString& label, const QString& property, int order)
    {
        AddCheckBox(label, property, static_cast<eOrder>(order));
    }
    void AddLabel(const QString& text, int flags, int order, int side, const QString& property)
    {
        AddLabel(text, flags, static_cast<eOrder>(order), static_cast<eSide>(side), property);
    }

    const QList<QVariantMap>& GetProperties() const;
    operator QList<QVariantMap>() const;

private:
    QList<QVariantMap> m_entries;
};

// The property editor used by panes and dialogs: one control per entry of the object's
// IUserInterfaceProperties::GetProperties, bound to its Qt properties and slots by name.
// - A control bound to the property P is enabled by the read-only bool property "<P>Enabled"
//   when the object has one.
// - A user change is written with setProperty (which reaches the undoable setters); then every
//   shown value is read again, so the controls show what the object kept.
// - Numbers show 0 decimals for int properties and 2 otherwise.
// - The window title is the list's title.
// An exception thrown by the object while writing a property or running a slot is shown to the
// user (through the helper's document window when there is one) and the values are read again.
class VORTAUI_EXPORT PropertyListWidget : public QWidget
{
    Q_OBJECT

public:
    PropertyListWidget(QObject* object, IPropertyListHelper* helper, QWidget* parent = nullptr);
    ~PropertyListWidget() override;

    // The shown object or null: reads every value again. Another object: shows that object's
    // list instead.
    void UpdateValues(QObject* object);

    QObject* object() const;
    IPropertyListHelper* helper() const;

public slots:
    // UpdateValues(nullptr).
    void updateAll();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
