/*
 * Builds a column of controls from the entries an object supplies and keeps those controls in step
 * with the object's Qt properties. Private::build turns the entries into widgets and bindings, and
 * Private::refresh copies the object's values into the widgets. A user's edit goes the other way:
 * the control's signal calls write or invoke, change runs the action and reports an exception, and
 * a refresh follows so that dependent controls catch up. Properties and slots are found by name
 * through the meta-object, so a misspelt name compiles and shows up at run time as a warning and a
 * disabled control.
 */
#include <vortaui/PropertiesList.h>
#include <vortaui/Widgets.h>

#include <vorta/Common.h>
#include <vorta/Exceptions.h>
#include <vorta/UserInterface.h>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLocale>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QPointer>
#include <QVBoxLayout>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Counts properties declared with Q_PROPERTY as well as those added at run time with setProperty.
// A null object or an empty name gives false, so callers can pass a QPointer that has been
// cleared.
bool hasProperty(const QObject* object, const QString& name)
{
    if (!object || name.isEmpty())
        return false;
    const QByteArray key = name.toLatin1();
    return object->metaObject()->indexOfProperty(key.constData()) >= 0 ||
           object->dynamicPropertyNames().contains(key);
}

// A null object or an unknown name gives an invalid QVariant, which the conversions in the
// bindings turn into 0, false or an empty text.
QVariant readProperty(const QObject* object, const QString& name)
{
    return object ? object->property(name.toLatin1().constData()) : QVariant();
}

// A declared property answers with its declared type, whatever value it holds. A dynamic one has
// no declaration, so the type of its present value decides, and that may change with the next
// value set.
int propertyType(const QObject* object, const QString& name)
{
    if (!object)
        return QMetaType::UnknownType;
    const QByteArray key = name.toLatin1();
    const int index = object->metaObject()->indexOfProperty(key.constData());
    if (index >= 0)
        return object->metaObject()->property(index).userType();
    return object->property(key.constData()).userType();
}

// Sliders use this twice: to show no decimals, and to round before a value is written. Bool and
// enum types are not in the list, so they count as not whole.
bool isWholeNumber(int type)
{
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isFractional(int type)
{
    return type == QMetaType::Float || type == QMetaType::Double;
}

// Slot names are written bare ("fitShapeToImages"); a trailing "()" is tolerated.
QByteArray slotName(const QString& slot)
{
    QString name = slot.trimmed();
    if (name.endsWith(QLatin1String("()")))
        name.chop(2);
    return name.toLatin1();
}

// Matches methods without parameters, because the signature is built with an empty list:
// "fitShapeToImages" and "fitShapeToImages()" both become "fitShapeToImages()". Signals and
// Q_INVOKABLE methods are found too, not just slots.
bool hasSlot(const QObject* object, const QString& slot)
{
    if (!object || slot.isEmpty())
        return false;
    const QByteArray signature = QMetaObject::normalizedSignature((slotName(slot) + "()").constData());
    return object->metaObject()->indexOfMethod(signature.constData()) >= 0;
}

} // namespace

// One control of the list and the property (or slot) it is bound to.
class PropertyBinding
{
public:
    explicit PropertyBinding(const QString& name) : m_name(name) {}
    virtual ~PropertyBinding() = default;

    const QString& name() const { return m_name; }
    void setWidgets(QWidget* control, QWidget* caption = nullptr)
    {
        m_control = control;
        m_caption = caption;
    }

    // Shows the object's value without reporting it as a user change.
    virtual void show(QObject* object) = 0;
    // Whether the object offers what the control needs.
    virtual bool available(const QObject* object) const { return hasProperty(object, m_name); }

    void refresh(QObject* object)
    {
        // An unavailable property leaves the last shown value in place and greys out the control
        // and its caption.
        bool enabled = available(object);
        if (enabled) {
            show(object);
            // A companion property can disable a control whose value is still shown: with "size"
            // bound and "sizeEnabled" false, the size stays readable but can't be edited. Without
            // a companion the control stays enabled.
            const QString flag = m_name + QLatin1String("Enabled");
            if (hasProperty(object, flag))
                enabled = readProperty(object, flag).toBool();
        }
        if (m_control)
            m_control->setEnabled(enabled);
        if (m_caption)
            m_caption->setEnabled(enabled);
    }

protected:
    QString m_name;
    // Borrowed pointers: the widgets belong to the Qt parent tree. The build method drops the
    // bindings before the old widgets are deleted.
    QWidget* m_control = nullptr;
    QWidget* m_caption = nullptr;
};

struct PropertyListWidget::Private
{
    PropertyListWidget* q = nullptr;
    // Becomes null by itself when the object is destroyed; refresh, write, invoke and change then
    // do nothing.
    QPointer<QObject> object;
    // Not owned, and may be null; report then falls back to the log.
    IPropertyListHelper* helper = nullptr;
    QVBoxLayout* layout = nullptr;
    QWidget* body = nullptr;
    std::vector<std::unique_ptr<PropertyBinding>> bindings;
    QMetaObject::Connection destroyedConnection;
    // Set while refresh runs, so that a getter leading back to UpdateValues for the same object
    // returns at once instead of starting a nested pass.
    bool refreshing = false;

    void build(QObject* target);
    void refresh();
    void report(const QString& text);
    // Runs a change of the user on the object, then shows every value again.
    void change(const QString& what, const std::function<void(QObject*)>& action);
    void write(const QString& label, const QString& name, const QVariant& value);
    void invoke(const QString& label, const QString& slot);
};

namespace {

// With percent set, the property holds a fraction and the slider shows it times 100: 0.25 appears
// as 25, and toProperty turns 25 back into 0.25.
class SliderBinding : public PropertyBinding
{
public:
    SliderBinding(const QString& name, InputLineSlider* slider, bool percent)
        : PropertyBinding(name), m_slider(slider), m_percent(percent)
    {
    }

    void show(QObject* object) override
    {
        const double value = readProperty(object, m_name).toDouble();
        m_slider->SetValue(InputLineSlider::ROLE_SILENT, float(m_percent ? value * 100.0 : value));
    }

    // What the shown number means for the property.
    QVariant toProperty(const QObject* object, float shown) const
    {
        const double value = m_percent ? double(shown) / 100.0 : double(shown);
        const int type = propertyType(object, m_name);
        // A whole-number property gets the nearest integer in its own type: 2.6 shown for an Int
        // property is written as 3. Without the rounding, the result would depend on how QVariant
        // converts a float.
        if (isWholeNumber(type)) {
            QVariant whole(qlonglong(qRound64(value)));
            whole.convert(type);
            return whole;
        }
        if (type == QMetaType::Double)
            return QVariant(value);
        return QVariant(float(value));
    }

private:
    InputLineSlider* m_slider;
    bool m_percent;
};

class CheckBoxBinding : public PropertyBinding
{
public:
    CheckBoxBinding(const QString& name, CheckBox* box) : PropertyBinding(name), m_box(box) {}

    void show(QObject* object) override
    {
        // Keeps listeners of the box from taking a refresh for an edit. The earlier blocking state
        // is restored rather than simply switched off, in case a caller had already blocked the
        // signals.
        const bool blocked = m_box->blockSignals(true);
        m_box->setChecked(readProperty(object, m_name).toBool());
        m_box->blockSignals(blocked);
    }

private:
    CheckBox* m_box;
};

class ComboBoxBinding : public PropertyBinding
{
public:
    ComboBoxBinding(const QString& name, ComboBox* box) : PropertyBinding(name), m_box(box) {}

    void show(QObject* object) override
    {
        QComboBox* combo = m_box->comboBox();
        const bool blocked = combo->blockSignals(true);
        // The choices come from a second property, named after the first with "Values" added, and
        // are read at each refresh because they may change with the object's state. If that
        // property is missing, the list becomes empty.
        const QStringList values = readProperty(object, m_name + QLatin1String("Values")).toStringList();
        QStringList shown;
        for (int i = 0; i < combo->count(); ++i)
            shown << combo->itemText(i);
        // Refilled only on a difference, so an ordinary refresh leaves the items alone.
        if (shown != values) {
            combo->clear();
            combo->addItems(values);
        }
        const QVariant value = readProperty(object, m_name);
        // A string property is looked up by its text, other types are taken as an index. With the
        // choices "Low" and "High", the text "High" and the number 1 both select the second item;
        // a text that isn't among the choices gives -1, which shows no selection.
        if (value.userType() == QMetaType::QString)
            combo->setCurrentIndex(values.indexOf(value.toString()));
        else
            combo->setCurrentIndex(value.toInt());
        combo->blockSignals(blocked);
    }

    // The property takes the index, or the text when it is a string property.
    QVariant toProperty(const QObject* object, int index) const
    {
        if (propertyType(object, m_name) == QMetaType::QString)
            return m_box->comboBox()->itemText(index);
        return index;
    }

private:
    ComboBox* m_box;
};

// Here the name held by the base class is a slot, not a property. There is no value to show, so a
// refresh just decides whether the button is enabled.
class ButtonBinding : public PropertyBinding
{
public:
    explicit ButtonBinding(const QString& slot) : PropertyBinding(slot) {}

    void show(QObject*) override {}
    bool available(const QObject* object) const override { return hasSlot(object, m_name); }
};

class LabelBinding : public PropertyBinding
{
public:
    LabelBinding(const QString& name, Label* value) : PropertyBinding(name), m_value(value) {}

    void show(QObject* object) override
    {
        const QVariant value = readProperty(object, m_name);
        // Fractions get two decimals and the separator of the default locale, without grouping:
        // 1234.567 reads 1234.57 in an English locale. Other types use QVariant's own text, which
        // is empty for types that can't be converted.
        if (isFractional(value.userType())) {
            QLocale locale;
            locale.setNumberOptions(QLocale::OmitGroupSeparator);
            m_value->setText(locale.toString(value.toDouble(), 'f', 2));
        } else {
            m_value->setText(value.toString());
        }
    }

private:
    Label* m_value;
};

} // namespace

// Replaces the whole list with one for the target. The old widgets, bindings and connection are
// dropped before the new object is stored, so nothing of the former list is left bound to it. A
// null target leaves an empty body.
void PropertyListWidget::Private::build(QObject* target)
{
    if (body) {
        // Deferred: the rebuild may be asked for from inside a handler of one of these controls.
        body->hide();
        body->deleteLater();
        body = nullptr;
    }
    bindings.clear();
    // Without this, the destruction of the former object would later clear a list that already
    // belongs to another one.
    QObject::disconnect(destroyedConnection);
    object = target;
    // The title is cleared first because a new list without a "title" entry would otherwise keep
    // the old one.
    q->setWindowTitle(QString());

    body = new QWidget(q);
    body->setObjectName(QStringLiteral("properties"));
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(body);
    if (!target) {
        body->show();
        return;
    }
    // An object that goes away empties the list instead of leaving controls with nothing behind
    // them.
    destroyedConnection = QObject::connect(target, &QObject::destroyed, q, [this]() { build(nullptr); });

    QList<QVariantMap> entries;
    // qobject_cast succeeds only if the class names the interface in Q_INTERFACES; the
    // dynamic_cast also finds it on classes that merely inherit it.
    IUserInterfaceProperties* properties = qobject_cast<IUserInterfaceProperties*>(target);
    if (!properties)
        properties = dynamic_cast<IUserInterfaceProperties*>(target);
    if (properties) {
        // A failure is reported and leaves the entries empty, so the list is still built, just
        // without rows.
        try {
            entries = properties->GetProperties();
        } catch (const Exception& e) {
            report(QObject::tr("Error reading the properties:\n%1").arg(e.GetMessage()));
        } catch (const std::exception& e) {
            report(QObject::tr("Error reading the properties:\n%1").arg(QString::fromLocal8Bit(e.what())));
        }
    }

    // Rows that come before the first "panel" entry go into this frameless section.
    QWidget* section = new QWidget(body);
    auto* grid = new QGridLayout(section);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnStretch(1, 1);
    bodyLayout->addWidget(section);
    int row = 0;
    const QPointer<QObject> guard(target);

    // Keys missing from an entry read as an empty text or 0, and an entry without a type ends in
    // the warning for unknown types.
    for (const QVariantMap& entry : entries) {
        const QString type = entry.value(QStringLiteral("type")).toString();
        const QString label = entry.value(QStringLiteral("label")).toString();
        const QString text = entry.value(QStringLiteral("text")).toString();
        const QString property = entry.value(QStringLiteral("property")).toString();

        if (type == QLatin1String("title")) {
            q->setWindowTitle(text);
        } else if (type == QLatin1String("panel")) {
            // From here on, grid and row refer to the new group, so later entries land in it until
            // the next panel. Panels therefore follow one another and can't be nested.
            auto* group = new QGroupBox(text, body);
            grid = new QGridLayout(group);
            grid->setColumnStretch(1, 1);
            bodyLayout->addWidget(group);
            row = 0;
        } else if (type == QLatin1String("slider") || type == QLatin1String("percent")) {
            const bool percent = type == QLatin1String("percent");
            auto* caption = new Label(label, body);
            auto* slider = new InputLineSlider(QString(), entry.value(QStringLiteral("style")).toInt(),
                                               entry.value(QStringLiteral("precision")).toInt(), body);
            slider->setObjectName(property);
            // Percent sliders run from 0 to 100 and ignore "min" and "max". Plain sliders take
            // both from the entry, where a missing one counts as 0.
            if (percent) {
                slider->SetDecimals(0);
                slider->SetRange(0.0f, 100.0f);
            } else {
                slider->SetDecimals(isWholeNumber(propertyType(target, property)) ? 0 : 2);
                slider->SetRange(entry.value(QStringLiteral("min")).toFloat(),
                                 entry.value(QStringLiteral("max")).toFloat());
            }
            grid->addWidget(caption, row, 0);
            grid->addWidget(slider, row, 1);
            ++row;
            auto binding = std::make_unique<SliderBinding>(property, slider, percent);
            binding->setWidgets(slider, caption);
            // The handler needs the binding after its unique_ptr has moved into the vector. Moving
            // the unique_ptr, or growing the vector, doesn't move the binding itself, so the plain
            // pointer stays valid until the bindings are cleared.
            SliderBinding* raw = binding.get();
            QObject::connect(slider, &InputLineSlider::changed, q, [this, raw, label, property](float shown) {
                write(label, property, raw->toProperty(object, shown));
            });
            bindings.push_back(std::move(binding));
        } else if (type == QLatin1String("checkbox")) {
            // Orders other than 0 are reserved and shown as 0.
            auto* box = new CheckBox(label, 0, body);
            box->setObjectName(property);
            grid->addWidget(box, row, 0, 1, 2);
            ++row;
            auto binding = std::make_unique<CheckBoxBinding>(property, box);
            binding->setWidgets(box);
            // clicked comes from the user's action and not from setChecked, unlike toggled, so
            // showing a value can't write it back.
            QObject::connect(box, &QCheckBox::clicked, q,
                             [this, label, property](bool checked) { write(label, property, checked); });
            bindings.push_back(std::move(binding));
        } else if (type == QLatin1String("combobox")) {
            auto* caption = new Label(label, body);
            auto* box = new ComboBox(QString(), false, body);
            box->setObjectName(property);
            grid->addWidget(caption, row, 0);
            grid->addWidget(box, row, 1);
            ++row;
            auto binding = std::make_unique<ComboBoxBinding>(property, box);
            binding->setWidgets(box, caption);
            ComboBoxBinding* raw = binding.get();
            // activated is emitted when the user picks an item, even the one already selected, but
            // not by setCurrentIndex. The overload is named because Qt 5 also has one that takes a
            // text.
            QObject::connect(box->comboBox(), QOverload<int>::of(&QComboBox::activated), q,
                             [this, raw, label, property](int index) {
                                 write(label, property, raw->toProperty(object, index));
                             });
            bindings.push_back(std::move(binding));
        } else if (type == QLatin1String("button")) {
            const QString slot = entry.value(QStringLiteral("slot")).toString();
            auto* button = new Button(label, body);
            button->setObjectName(QString::fromLatin1(slotName(slot)));
            grid->addWidget(button, row, 0, 1, 2);
            ++row;
            auto binding = std::make_unique<ButtonBinding>(slot);
            binding->setWidgets(button);
            QObject::connect(button, &QPushButton::clicked, q,
                             [this, label, slot]() { invoke(label, slot); });
            bindings.push_back(std::move(binding));
        } else if (type == QLatin1String("label")) {
            // Without a property the entry is fixed text and needs no binding. With one, "text"
            // becomes the caption and the value stands beside it.
            if (property.isEmpty()) {
                auto* line = new Label(text, body);
                // An empty label separates groups of rows.
                if (text.isEmpty())
                    line->setFixedHeight(6);
                grid->addWidget(line, row, 0, 1, 2);
            } else {
                auto* caption = new Label(text, body);
                auto* value = new Label(body);
                value->setObjectName(property);
                grid->addWidget(caption, row, 0);
                grid->addWidget(value, row, 1);
                auto binding = std::make_unique<LabelBinding>(property, value);
                binding->setWidgets(value, caption);
                bindings.push_back(std::move(binding));
            }
            ++row;
        } else {
            qWarning("PropertyListWidget: entry of unknown type \"%s\" skipped", qPrintable(type));
        }
    }
    // Warns once per build about names the object doesn't offer. The control stays in the list,
    // disabled by refresh, and a dynamic property added later enables it at the next refresh.
    for (const auto& binding : bindings) {
        if (!binding->available(target))
            qWarning("PropertyListWidget: %s has no \"%s\"", target->metaObject()->className(),
                     qPrintable(binding->name()));
    }
    bodyLayout->addStretch(1);
    body->show();
    if (guard)
        refresh();
}

// Shows the values of all bindings in the order of their entries. An exception ends the pass, so
// the controls after it keep what they showed before. It goes to the log and not to a message,
// because a refresh also runs without any action of the user.
void PropertyListWidget::Private::refresh()
{
    if (refreshing || !object)
        return;
    refreshing = true;
    const QPointer<PropertyListWidget> guard(q);
    try {
        for (const auto& binding : bindings) {
            if (!object)
                break;
            binding->refresh(object);
        }
    } catch (const Exception& e) {
        qWarning("PropertyListWidget: reading a value failed: %s", qPrintable(e.GetMessage()));
    } catch (const std::exception& e) {
        qWarning("PropertyListWidget: reading a value failed: %s", e.what());
    }
    if (guard)
        refreshing = false;
}

// The way to the user interface leads through the helper and its document. If any link is null,
// the text goes to the log instead.
void PropertyListWidget::Private::report(const QString& text)
{
    IDocumentContext* document = helper ? helper->GetDocumentContext() : nullptr;
    IUserInterface* ui = document ? document->UserInterface() : nullptr;
    if (ui)
        ui->ShowMessage(text, q);
    else
        qWarning("%s", qPrintable(text));
}

// Common path for edits and buttons. The refresh follows a failure too, which puts a control back
// to the value the object really holds, and it covers the whole list because one change may affect
// other properties.
void PropertyListWidget::Private::change(const QString& what, const std::function<void(QObject*)>& action)
{
    if (!object)
        return;
    // The action runs foreign code that may destroy this widget, and Private's members must not be
    // touched after that.
    const QPointer<PropertyListWidget> guard(q);
    try {
        action(object);
    } catch (const Exception& e) {
        if (guard)
            report(QObject::tr("Error changing %1:\n%2").arg(what, e.GetMessage()));
    } catch (const std::exception& e) {
        if (guard)
            report(QObject::tr("Error changing %1:\n%2").arg(what, QString::fromLocal8Bit(e.what())));
    }
    if (guard)
        refresh();
}

void PropertyListWidget::Private::write(const QString& label, const QString& name, const QVariant& value)
{
    // Tested first because setProperty with an unknown name would silently add a dynamic property
    // to the object.
    if (!hasProperty(object, name))
        return;
    // Messages name the control by its label, or by the property when the label is empty.
    change(QStringLiteral("\"%1\"").arg(label.isEmpty() ? name : label), [name, value](QObject* target) {
        if (!target->setProperty(name.toLatin1().constData(), value))
            qWarning("PropertyListWidget: %s refused the value of \"%s\"", target->metaObject()->className(),
                     qPrintable(name));
    });
}

void PropertyListWidget::Private::invoke(const QString& label, const QString& slot)
{
    if (!hasSlot(object, slot))
        return;
    change(QStringLiteral("\"%1\"").arg(label), [slot](QObject* target) {
        // A direct call finishes before invokeMethod returns, so the refresh in change already
        // shows what the slot did. A queued call would run after it.
        QMetaObject::invokeMethod(target, slotName(slot).constData(), Qt::DirectConnection);
    });
}

PropertyListWidget::PropertyListWidget(QObject* object, IPropertyListHelper* helper, QWidget* parent)
    : QWidget(parent), d(new Private)
{
    d->q = this;
    d->helper = helper;
    d->layout = new QVBoxLayout(this);
    d->layout->setContentsMargins(0, 0, 0, 0);
    // Comes last because build uses q and the layout, and may already need the helper to report an
    // error.
    d->build(object);
}

PropertyListWidget::~PropertyListWidget()
{
    // Qt would cut this connection in the QObject destructor, when the members of this class are
    // already gone. An object destroyed before that, such as a child of this widget, would still
    // call build on them.
    QObject::disconnect(d->destroyedConnection);
}

void PropertyListWidget::UpdateValues(QObject* object)
{
    // Null means the present object, so passing null refreshes the list and can't empty it. The
    // same object gets its values shown again without a new call of GetProperties; a different one
    // gets a new list.
    if (!object || object == d->object)
        d->refresh();
    else
        d->build(object);
}

QObject* PropertyListWidget::object() const
{
    // Null once the object has been destroyed, even if the list was built for one.
    return d->object;
}

IPropertyListHelper* PropertyListWidget::helper() const
{
    return d->helper;
}

void PropertyListWidget::updateAll()
{
    UpdateValues(nullptr);
}
