/*
 * Edits one float through a text field and a slider that mirror each other. The stored value is
 * the authority: user edits from either control go through one commit step, which stores the
 * value, redraws both controls and then emits the change. The slider works in whole positions that
 * are converted to and from the current range. Code that writes to the slider blocks its signals,
 * so that a redraw is not mistaken for a user edit.
 */
#include <vortaui/Widgets.h>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QSlider>
#include <algorithm>
#include <cmath>

namespace {

// Slider positions for a fractional range; whole-number ranges get one position per value.
const int kFractionalSteps = 1000;
// A wider whole-number range shares these positions out: a span of 200000 moves 2 per position.
const int kMaxWholeSteps = 100000;

} // namespace

struct InputLineSlider::Private
{
    Label* label = nullptr;
    QLineEdit* edit = nullptr;
    QSlider* slider = nullptr;
    float minimum = 0.0f;
    float maximum = 1.0f;
    int decimals = 2;
    float value = 0.0f;
    int flags = 0;
    int mode = 0;
    QLocale locale;

    // The result is at least 1, even for an empty range, so fromPosition can divide by it. With no
    // decimals, 0 to 10 gives 10 steps and 0 to 0.4 still gives 1.
    int steps() const
    {
        const double span = double(maximum) - double(minimum);
        if (!(span > 0.0))
            return 1;
        if (decimals == 0)
            return int(std::clamp(std::round(span), 1.0, double(kMaxWholeSteps)));
        return kFractionalSteps;
    }

    int toPosition(float v) const
    {
        const double span = double(maximum) - double(minimum);
        // NaN would pass through the clamp, and lround has no defined result for it.
        if (!(span > 0.0) || std::isnan(v))
            return 0;
        const double t = std::clamp((double(v) - double(minimum)) / span, 0.0, 1.0);
        return int(std::lround(t * steps()));
    }

    // Position 250 of 1000 in the range -1 to 1 gives -1 + 2 * 0.25 = -0.5. Clamping comes after
    // rounding, so with no decimals the range 0 to 2.6 ends at 2.6 and not at 3.
    float fromPosition(int position) const
    {
        const double span = double(maximum) - double(minimum);
        double v = double(minimum) + span * double(position) / double(steps());
        if (decimals == 0)
            v = std::round(v);
        return float(std::clamp(v, double(minimum), double(maximum)));
    }

    QString format(float v) const { return locale.toString(double(v), 'f', decimals); }

    // The user's locale is tried first and the C locale second, so a decimal point can still be
    // read where the locale expects a comma. On failure the output is left untouched.
    bool parse(const QString& text, float* out) const
    {
        const QString trimmed = text.trimmed();
        bool ok = false;
        double v = locale.toDouble(trimmed, &ok);
        if (!ok)
            v = QLocale::c().toDouble(trimmed, &ok);
        if (!ok || !std::isfinite(v))
            return false;
        *out = float(v);
        return true;
    }

    void show()
    {
        // Setting the text also clears the field's modified flag, which the editingFinished
        // handler relies on to ignore a field the user has not typed in.
        edit->setText(format(value));
        edit->setCursorPosition(0);
        const bool blocked = slider->blockSignals(true);
        slider->setValue(toPosition(value));
        slider->blockSignals(blocked);
    }
};

InputLineSlider::InputLineSlider(const QString& label, int flags, int mode, QWidget* parent)
    : QWidget(parent), d(new Private)
{
    d->flags = flags;
    d->mode = mode;
    d->locale.setNumberOptions(QLocale::OmitGroupSeparator);

    d->label = new Label(label, this);
    d->edit = new QLineEdit(this);
    d->edit->setObjectName(QStringLiteral("value"));
    d->edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    d->edit->setMaximumWidth(70);
    d->slider = new QSlider(Qt::Horizontal, this);
    d->slider->setObjectName(QStringLiteral("slider"));
    // Without tracking a drag reports one value on release, so one drag is one edit.
    d->slider->setTracking(false);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(d->label);
    layout->addWidget(d->edit);
    layout->addWidget(d->slider, 1);
    if (label.isEmpty())
        d->label->hide();

    // This already redraws both controls, so it has to come after they are created.
    SetRange(0.0f, 1.0f);

    auto commit = [this](float v) {
        // Different input can lead to the value already held. The controls are then redrawn to
        // drop the raw text, and no change is emitted.
        if (v == d->value) {
            d->show();
            return;
        }
        d->value = v;
        d->show();
        emit changed(v);
    };
    connect(d->slider, &QSlider::valueChanged, this,
            [this, commit](int position) { commit(d->fromPosition(position)); });
    connect(d->slider, &QSlider::sliderMoved, this,
            [this](int position) { d->edit->setText(d->format(d->fromPosition(position))); });
    // A drag that ends where it began reports no value: show the value again instead of the
    // last preview. Any other end position follows as valueChanged.
    connect(d->slider, &QSlider::sliderReleased, this, [this]() {
        // Calling show() for every release would put the slider back to the old value before
        // valueChanged is sent, and the drag would be lost.
        if (d->slider->sliderPosition() == d->toPosition(d->value))
            d->show();
    });
    connect(d->edit, &QLineEdit::editingFinished, this, [this, commit]() {
        // Leaving the field untouched must not write back the rounded text.
        if (!d->edit->isModified())
            return;
        float v = 0.0f;
        // Text that is not a finite number is dropped and the stored value is shown again.
        if (!d->parse(d->edit->text(), &v)) {
            d->show();
            return;
        }
        v = std::clamp(v, d->minimum, d->maximum);
        if (d->decimals == 0)
            v = std::round(v);
        commit(v);
    });
}

InputLineSlider::~InputLineSlider()
{
    // The handlers reach the private state, which goes before the child widgets do.
    d->edit->disconnect(this);
    d->slider->disconnect(this);
}

void InputLineSlider::SetScale(float maximum)
{
    SetRange(0.0f, maximum);
}

// The value is stored as given, without clamping: 1.5 in the range 0 to 1 reads as 1.50 while the
// slider rests at its end. The silent role suppresses the signal but not the redraw.
void InputLineSlider::SetValue(int role, float value)
{
    const float old = d->value;
    d->value = value;
    d->show();
    if (role != ROLE_SILENT && value != old)
        emit changed(value);
}

float InputLineSlider::Value() const
{
    return d->value;
}

void InputLineSlider::SetRange(float minimum, float maximum)
{
    if (maximum < minimum)
        std::swap(minimum, maximum);
    d->minimum = minimum;
    d->maximum = maximum;
    const int steps = d->steps();
    // A new range can push the slider to another position, and its signal would then overwrite the
    // stored value. The value itself is kept even when it falls outside the new range.
    const bool blocked = d->slider->blockSignals(true);
    d->slider->setRange(0, steps);
    d->slider->setSingleStep(1);
    d->slider->setPageStep(std::max(1, steps / 10));
    d->slider->blockSignals(blocked);
    d->show();
}

void InputLineSlider::SetDecimals(int decimals)
{
    d->decimals = std::clamp(decimals, 0, 6);
    // The number of slider positions depends on the decimals, so the range is applied again: 0 to
    // 50 has 50 positions with no decimals and 1000 otherwise.
    SetRange(d->minimum, d->maximum);
}

float InputLineSlider::Minimum() const
{
    return d->minimum;
}

float InputLineSlider::Maximum() const
{
    return d->maximum;
}

int InputLineSlider::Decimals() const
{
    return d->decimals;
}

int InputLineSlider::flags() const
{
    return d->flags;
}

int InputLineSlider::mode() const
{
    return d->mode;
}

Label* InputLineSlider::label() const
{
    return d->label;
}

QLineEdit* InputLineSlider::lineEdit() const
{
    return d->edit;
}

QSlider* InputLineSlider::slider() const
{
    return d->slider;
}
