/*
 * Builds the curve editor's window around a canvas that holds the profile, and carries messages
 * between that canvas and the tool bar. Button clicks and field edits go to the canvas as slot
 * calls; its signals come back to check buttons, fill fields and show or hide the panels. The
 * dialog keeps no copy of the curves and asks the canvas whenever it saves, lists materials or
 * accepts. Construction order matters: the tool bar's widgets and the canvas must exist before
 * they are connected. Slots that write to the material box block its signals, since those would
 * otherwise count as user input.
 */
#include "editor_dlg.h"

#include "../svg/svg_profile_export.h"
#include "../svg/svg_profile_import.h"
#include "editor_grid.h"
#include "editor_widget.h"

#include <vorta/Exceptions.h>
#include <vorta/Functions.h>
#include <vorta/UserInterface.h>

#include <vortaui/Widgets.h>

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace {

// "_Minimal" first, then names beginning with "_", then the others as strings.
bool presetLessThan(const QString& a, const QString& b)
{
    const bool aMinimal = a.compare(QLatin1String("_Minimal"), Qt::CaseInsensitive) == 0;
    const bool bMinimal = b.compare(QLatin1String("_Minimal"), Qt::CaseInsensitive) == 0;
    // Two spellings that differ just in case both count as minimal and fall through to the plain
    // comparison, which keeps the order consistent for sorting.
    if (aMinimal != bMinimal)
        return aMinimal;
    const bool aUnderscore = a.startsWith(QLatin1Char('_'));
    const bool bUnderscore = b.startsWith(QLatin1Char('_'));
    if (aUnderscore != bUnderscore)
        return aUnderscore;
    // Compares by character code, so capitals come before small letters: "Vase" sorts ahead of
    // "bowl".
    return a < b;
}

// QFileInfo's base name stops at the first dot, so "cup.v2.svg" gives "cup".
QString BaseName(const QString& path)
{
    return QFileInfo(path).baseName();
}

// Checkable, so the button can show a current state; the callers put these buttons into exclusive
// groups. It has no text, and its object name is the handle by which a style sheet can pick it
// out.
Button* ToolButton(const QString& tooltip, const char* objectName, QWidget* parent)
{
    Button* button = new Button(QString(), parent);
    button->setObjectName(QLatin1String(objectName));
    button->setToolTip(tooltip);
    button->setCheckable(true);
    button->setAttribute(Qt::WA_MacShowFocusRect, false);
    return button;
}

// Starts hidden, and the selection slots show it when it applies. buildToolBar relies on the
// layout being a QHBoxLayout.
QFrame* Panel(const char* objectName, QWidget* parent)
{
    QFrame* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(objectName));
    QHBoxLayout* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->setSpacing(10);
    panel->hide();
    return panel;
}

// A picture rather than a control: it is disabled and takes no focus, so it can't be pressed.
Button* IconButton(const char* objectName, QWidget* parent)
{
    Button* button = new Button(QString(), parent);
    button->setObjectName(QLatin1String(objectName));
    button->setEnabled(false);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAttribute(Qt::WA_MacShowFocusRect, false);
    return button;
}

} // namespace

const char* EditorDlg::HelpAddress()
{
    return "https://www.quorvex.com/cartana/help/curve-editor";
}

EditorDlg::EditorDlg(const std::vector<sCurve>& curves, IDocumentsManager* documents, QWidget* parent)
    : QDialog(parent), documents(documents)
{
    try {
        const QByteArray css = ReadAllFile(QStringLiteral(":/lathe/styles.css"));
        // Cuts the text at the first zero byte, if there is one, so that nothing after it reaches
        // the style sheet parser.
        const int end = css.indexOf('\0');
        setStyleSheet(QString::fromUtf8(end < 0 ? css : css.left(end)));
    } catch (const Exception&) {
        // Without its style sheet the dialog works in the platform's look.
    }

    mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    buildToolBar();
    QStringList names;
    for (const sCurve& c : curves)
        if (!names.contains(c.name, Qt::CaseSensitive))
            names.append(c.name);
    // Filled before the box's signals are connected below, so this doesn't reach onPathMaterial.
    materialBox->setValues(names);

    canvasWidget = new EditorWidget(curves, this);
    mainLayout->addWidget(canvasWidget);

    okButton = new Button(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("btnOk"));
    cancelButton = new Button(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("btnCancel"));
    Button* helpButton = new Button(QStringLiteral("Help"), this);
    helpButton->setObjectName(QStringLiteral("btnHelp"));
    connect(helpButton, &QPushButton::clicked, this, &EditorDlg::onHelp);
    // QDialog makes push buttons auto-default, which would let Enter in a text field press one of
    // them. keyPressEvent covers the rest.
    for (Button* button : {okButton, cancelButton, helpButton}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    QDialogButtonBox* box = new QDialogButtonBox(Qt::Horizontal, this);
    box->setContentsMargins(0, 0, 0, 0);
    if (box->layout()) {
        box->layout()->setSpacing(10);
        box->layout()->setAlignment(Qt::AlignRight);
    }
    // The roles affect just the placement of the buttons here. The box's own accepted and rejected
    // signals are not connected; each button's click is.
    box->addButton(cancelButton, QDialogButtonBox::RejectRole);
    box->addButton(okButton, QDialogButtonBox::YesRole);
    box->addButton(helpButton, QDialogButtonBox::ResetRole);
    QHBoxLayout* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(20, 20, 20, 20);
    buttonRow->addWidget(box);
    mainLayout->addLayout(buttonRow);

    connect(zoomInButton, &QPushButton::clicked, canvasWidget, &EditorWidget::onIncreaseScale);
    connect(zoomOutButton, &QPushButton::clicked, canvasWidget, &EditorWidget::onDecreaseScale);
    connect(okButton, &QPushButton::clicked, this, &EditorDlg::onOk);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::close);
    connect(selectionTool, &QPushButton::clicked, canvasWidget, &EditorWidget::onSelMode);
    connect(addPointTool, &QPushButton::clicked, canvasWidget, &EditorWidget::onAddMode);
    connect(deletePointTool, &QPushButton::clicked, canvasWidget, &EditorWidget::onDelMode);
    connect(cornerButton, &QPushButton::clicked, canvasWidget, &EditorWidget::onMakeSimple);
    connect(smoothButton, &QPushButton::clicked, canvasWidget, &EditorWidget::onMakeSmooth);
    connect(doubleSidedButton, &QPushButton::clicked, canvasWidget, &EditorWidget::onMakeDoubleSidedOn);
    connect(singleSidedButton, &QPushButton::clicked, canvasWidget, &EditorWidget::onMakeDoubleSidedOff);
    connect(canvasWidget, &EditorWidget::selMode, this, &EditorDlg::onSelMode);
    connect(canvasWidget, &EditorWidget::addMode, this, &EditorDlg::onAddMode);
    connect(canvasWidget, &EditorWidget::delMode, this, &EditorDlg::onDelMode);
    connect(canvasWidget, &EditorWidget::posSelPoint, this, &EditorDlg::onPosSelPoint);
    connect(canvasWidget, &EditorWidget::selPath, this, &EditorDlg::onSelPath);
    connect(canvasWidget, &EditorWidget::pathPointSelected, this, &EditorDlg::onPathPointSelected);
    connect(canvasWidget, &EditorWidget::replaceMaterials, this, &EditorDlg::onReplaceMaterials);
    connect(canvasWidget, &EditorWidget::zoom, this, &EditorDlg::onZoom);
    // The kit's box names these two signals; Qt 5 still has the text form of the first.
    connect(materialBox->comboBox(), SIGNAL(currentIndexChanged(QString)), this,
            SLOT(onPathMaterial(QString)));
    // Text-form connections are resolved at run time: renaming onPathMaterial or changing its
    // parameter still compiles, and merely logs a warning when the dialog opens. Picking an entry
    // can raise both signals, so the slot has to cope with the same name twice in a row.
    connect(materialBox->comboBox(), SIGNAL(editTextChanged(QString)), this, SLOT(onPathMaterial(QString)));
    // Emitted on Enter and when the field loses focus, so a half-typed number doesn't move the
    // point.
    connect(xField, &QLineEdit::editingFinished, this, &EditorDlg::onPointPos);
    connect(yField, &QLineEdit::editingFinished, this, &EditorDlg::onPointPos);

    buildPresets();

    setWindowTitle(QStringLiteral("Curve Editor"));
    setWindowFlags(Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setMinimumSize(500, 350);
}

// Needs mainLayout to exist and creates the widgets that the constructor connects afterwards. The
// three panels sit side by side in the row, and hidden ones take up no space.
void EditorDlg::buildToolBar()
{
    QHBoxLayout* row = new QHBoxLayout;
    row->setContentsMargins(14, 0, 20, 0);
    row->setSpacing(0);

    QFrame* frame1 = new QFrame(this);
    frame1->setObjectName(QStringLiteral("frame1"));
    QHBoxLayout* frameLayout = new QHBoxLayout(frame1);
    frameLayout->setContentsMargins(0, 0, 10, 0);
    frameLayout->setSpacing(10);
    presetsButton = new Button(QStringLiteral("Presets"), frame1);
    presetsButton->setObjectName(QStringLiteral("presets"));
    presetsButton->setAttribute(Qt::WA_MacShowFocusRect, false);
    presets = new QMenu(this);
    presetsButton->setMenu(presets);
    selectionTool = ToolButton(QStringLiteral("Selection tool"), "btnsel", frame1);
    addPointTool = ToolButton(QStringLiteral("Add point tool"), "btnadd", frame1);
    deletePointTool = ToolButton(QStringLiteral("Delete point tool"), "btndel", frame1);
    selectionTool->setChecked(true);
    QButtonGroup* tools = new QButtonGroup(this);
    tools->setExclusive(true);
    // Without focus of their own, the buttons leave the keyboard with whichever widget had it, so
    // choosing a tool doesn't take keys away from the canvas.
    for (Button* button : {selectionTool, addPointTool, deletePointTool}) {
        button->setFocusPolicy(Qt::NoFocus);
        tools->addButton(button);
    }
    frameLayout->addWidget(presetsButton);
    frameLayout->addWidget(selectionTool);
    frameLayout->addWidget(addPointTool);
    frameLayout->addWidget(deletePointTool);
    row->addWidget(frame1);

    pointTypePanel = Panel("sel", this);
    cornerButton = ToolButton(QStringLiteral("Make corner"), "btnhard", pointTypePanel);
    smoothButton = ToolButton(QStringLiteral("Make smooth"), "btnsmooth", pointTypePanel);
    QButtonGroup* pointType = new QButtonGroup(this);
    pointType->setExclusive(true);
    // The pair shows the selected point's type; onPathPointSelected checks the matching one.
    for (Button* button : {cornerButton, smoothButton}) {
        button->setFocusPolicy(Qt::NoFocus);
        pointType->addButton(button);
        pointTypePanel->layout()->addWidget(button);
    }
    row->addWidget(pointTypePanel);

    coordinatesPanel = Panel("coord", this);
    xField = new QLineEdit(coordinatesPanel);
    yField = new QLineEdit(coordinatesPanel);
    Label* xLabel = new Label(QStringLiteral("X:"), coordinatesPanel);
    Label* yLabel = new Label(QStringLiteral("Y:"), coordinatesPanel);
    for (QWidget* widget : std::initializer_list<QWidget*>{xLabel, xField, yLabel, yField})
        widget->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    coordinatesPanel->layout()->addWidget(IconButton("coord", coordinatesPanel));
    coordinatesPanel->layout()->addWidget(xLabel);
    coordinatesPanel->layout()->addWidget(xField);
    coordinatesPanel->layout()->addWidget(yLabel);
    coordinatesPanel->layout()->addWidget(yField);
    row->addWidget(coordinatesPanel);

    materialPanel = Panel("material", this);
    materialBox = new ComboBox(QStringLiteral("Material:"), false, nullptr);
    materialBox->setParent(materialPanel);
    materialBox->setEditable(true);
    doubleSidedButton = ToolButton(QStringLiteral("Make double-sided"), "btndson", materialPanel);
    singleSidedButton = ToolButton(QStringLiteral("Make single-sided"), "btndsoff", materialPanel);
    QButtonGroup* sides = new QButtonGroup(this);
    sides->setExclusive(true);
    sides->addButton(doubleSidedButton);
    sides->addButton(singleSidedButton);
    // The cast holds because Panel creates this layout; addStretch belongs to box layouts and
    // isn't available through QLayout.
    QHBoxLayout* materialLayout = static_cast<QHBoxLayout*>(materialPanel->layout());
    materialLayout->addWidget(IconButton("material", materialPanel));
    materialLayout->addWidget(materialBox);
    materialLayout->addWidget(doubleSidedButton);
    materialLayout->addWidget(singleSidedButton);
    materialLayout->addStretch();
    row->addWidget(materialPanel);

    row->addStretch();
    Label* zoomLabel = new Label(QStringLiteral("Zoom"), this);
    zoomLabel->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    row->addWidget(zoomLabel);
    row->addSpacing(9);
    zoomOutButton = new Button(QString(), this);
    zoomOutButton->setObjectName(QStringLiteral("btnminus"));
    row->addWidget(zoomOutButton);
    row->addSpacing(4);
    zoomField = new QLineEdit(QStringLiteral("100%"), this);
    zoomField->setObjectName(QStringLiteral("zoom"));
    zoomField->setAlignment(Qt::AlignCenter);
    // Display only: the text is written by onZoom, and the buttons on either side change the
    // scale.
    zoomField->setEnabled(false);
    row->addWidget(zoomField);
    row->addSpacing(4);
    zoomInButton = new Button(QString(), this);
    zoomInButton->setObjectName(QStringLiteral("btnplus"));
    row->addWidget(zoomInButton);
    for (Button* button : {zoomOutButton, zoomInButton}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAttribute(Qt::WA_MacShowFocusRect, false);
    }

    mainLayout->addLayout(row);
}

// Lists the distinct names in the order of their first use. Case matters, so "Glass" and "glass"
// are two entries. Without a canvas the list is empty.
QStringList EditorDlg::usedNames() const
{
    QStringList names;
    for (const sCurve& c : canvasWidget ? canvasWidget->curves() : std::vector<sCurve>())
        if (!names.contains(c.name, Qt::CaseSensitive))
            names.append(c.name);
    return names;
}

// Fills the menu from the SVG files among the program's resources, subfolders included, and puts
// the open and save entries at the end.
void EditorDlg::buildPresets()
{
    QStringList paths;
    QDirIterator files(QStringLiteral(":/lathe/samples"), QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (QFileInfo(path).suffix().toLower() == QLatin1String("svg"))
            paths.append(path);
    }
    // The sort is stable because files in different folders can share a base name; they keep the
    // order in which they were found.
    std::stable_sort(paths.begin(), paths.end(), [](const QString& a, const QString& b) {
        return presetLessThan(BaseName(a), BaseName(b));
    });
    // The sort puts underscore names first, so a single separator before the first other name
    // divides the two groups.
    bool noSeparatorYet = true;
    for (const QString& path : paths) {
        // "_Tall Vase" becomes "tall vase" with its underscore, then loses that and is shown as
        // "Tall vase".
        QString text = BaseName(path).toLower();
        if (text.startsWith(QLatin1Char('_'))) {
            text.remove(0, 1);
        } else if (noSeparatorYet) {
            presets->addSeparator();
            noSeparatorYet = false;
        }
        // A file named just "_" leaves nothing after the removal, and there would be no first
        // letter to raise.
        if (!text.isEmpty())
            text[0] = text[0].toUpper();
        QAction* action = new QAction(text, this);
        // The object name carries the full path to onLoadAction, as the visible text no longer
        // identifies the file.
        action->setObjectName(path);
        connect(action, &QAction::triggered, this, &EditorDlg::onLoadAction);
        presets->addAction(action);
    }
    presets->addSeparator();
    QAction* open = new QAction(QStringLiteral("Open..."), this);
    QAction* save = new QAction(QStringLiteral("Save..."), this);
    connect(open, &QAction::triggered, this, &EditorDlg::onOpenSVG);
    connect(save, &QAction::triggered, this, &EditorDlg::onSaveSVG);
    presets->addAction(open);
    presets->addAction(save);
}

std::vector<sCurve> EditorDlg::curves() const
{
    return canvasWidget->curves();
}

// Returns the keyboard to the drawing area, which would otherwise stay with a field or button
// after a file action.
void EditorDlg::focusCanvas()
{
    canvasWidget->grid()->setFocus(Qt::OtherFocusReason);
}

// Shared by presets and files from disk. The canvas is touched only after reading and parsing have
// succeeded, so a file that can't be read leaves the current profile in place.
void EditorDlg::loadFile(const QString& path)
{
    try {
        const std::vector<sCurve> loaded = ReadCurvesSvg(ReadAllFile(path));
        if (loaded.empty())
            throw LoadingException("Can't find a one and only curve in the file.");
        canvasWidget->onReplaceCurves(loaded);
    } catch (const Exception& e) {
        // Without a documents manager a failure passes silently. Both arguments go into one arg
        // call, which fills the places in a single pass; chained calls would misread a file name
        // that itself contains "%2".
        if (documents)
            documents->ShowMessage(QStringLiteral("Cartana cannot load '%1'.\n\n%2")
                                       .arg(QFileInfo(path).fileName(), e.GetMessage()),
                                   this);
    }
    focusCanvas();
}

// One slot serves all preset entries, and sender() tells which was chosen. Called directly rather
// than through a signal, it does nothing.
void EditorDlg::onLoadAction()
{
    if (QAction* action = qobject_cast<QAction*>(sender()))
        loadFile(action->objectName());
}

void EditorDlg::onOpenSVG()
{
    if (!documents)
        return;
    std::unique_ptr<IOpenDialog> dialog(documents->CreateOpenDialog(1, this));
    if (!dialog)
        return;
    dialog->AddType(QStringLiteral("SVG files"), QStringLiteral("svg"));
    const QString path =
        dialog->Show(QStringLiteral("Load curve from SVG file"), QStringLiteral("svg"), QString());
    // The file dialog is destroyed before loading starts, so it is gone by the time loadFile may
    // show a message over this window.
    dialog.reset();
    // An empty path means that no file was chosen, and nothing changes.
    if (path.isEmpty())
        return;
    loadFile(path);
}

void EditorDlg::onSaveSVG()
{
    if (!documents)
        return;
    std::unique_ptr<ISaveDialog> dialog(documents->CreateSaveDialog(2, this));
    if (!dialog)
        return;
    dialog->AddType(QStringLiteral("SVG files"), QStringLiteral("svg"));
    const QString path =
        dialog->Show(QStringLiteral("Save curve to SVG file"), QStringLiteral("svg"), QString());
    dialog.reset();
    if (path.isEmpty())
        return;
    try {
        // The curves are fetched now, so the file gets the canvas's present state, including edits
        // not yet confirmed with OK.
        SaveDataToFile(path, WriteCurvesSvg(curves()));
    } catch (const Exception& e) {
        // documents was checked on entry, so no second test is needed here, unlike in loadFile.
        documents->ShowMessage(QStringLiteral("Error saving SVG file:\n%1").arg(e.GetMessage()), this);
    }
    focusCanvas();
}

void EditorDlg::onOk()
{
    // The curves go out before the dialog closes, so a directly connected receiver has them by the
    // time accept() ends the dialog.
    emit fireGetCurve(curves());
    accept();
}

void EditorDlg::onHelp()
{
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(HelpAddress())));
}

// Keeps the buttons in step when the canvas changes mode. Switching off needs no action, since the
// exclusive group unchecks the old button when another is checked. setChecked doesn't emit
// clicked, so the canvas is not called back.
void EditorDlg::onSelMode(bool on)
{
    if (on)
        selectionTool->setChecked(true);
}

void EditorDlg::onAddMode(bool on)
{
    if (on)
        addPointTool->setChecked(true);
}

void EditorDlg::onDelMode(bool on)
{
    if (on)
        deletePointTool->setChecked(true);
}

// The point panels and the material panel replace each other. Deselecting a point leaves the
// material panel alone, because onSelPath decides about that.
void EditorDlg::onPathPointSelected(bool pointSelected, bool smooth)
{
    pointTypePanel->setVisible(pointSelected);
    coordinatesPanel->setVisible(pointSelected);
    if (pointSelected) {
        (smooth ? smoothButton : cornerButton)->setChecked(true);
        materialPanel->hide();
    }
}

// setText doesn't emit editingFinished, so showing a position never sends it back to the canvas as
// an edit.
void EditorDlg::onPosSelPoint(const QPointF& mm)
{
    xField->setText(QString::number(mm.x(), 'f', 2));
    yField->setText(QString::number(mm.y(), 'f', 2));
}

// Shows the segment's material and sidedness. The early return leaves the box as it was, because
// name and doubleSided matter only for a selected segment.
void EditorDlg::onSelPath(bool selected, const QString& name, bool doubleSided)
{
    materialPanel->setVisible(selected);
    if (!selected)
        return;
    coordinatesPanel->hide();
    QComboBox* combo = materialBox->comboBox();
    // Adding an entry or setting the value would otherwise signal a change, and onPathMaterial
    // would treat merely selecting a segment as assigning a material.
    const QSignalBlocker block(combo);
    if (combo->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        combo->addItem(name);
    materialBox->setCurrentValue(name);
    (doubleSided ? doubleSidedButton : singleSidedButton)->setChecked(true);
}

// For a profile replaced as a whole: the old selection no longer applies, so the panel goes and
// the list is rebuilt from the new curves.
void EditorDlg::onReplaceMaterials()
{
    materialPanel->hide();
    QComboBox* combo = materialBox->comboBox();
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(usedNames());
}

// Rebuilding from the curves drops names that no segment carries any more, such as the "G" and
// "Gl" left behind while "Glass" is typed letter by letter. The current name is set again because
// clear() empties the box.
void EditorDlg::refreshMaterials(const QString& current)
{
    QComboBox* combo = materialBox->comboBox();
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(usedNames());
    materialBox->setCurrentValue(current);
}

void EditorDlg::onPathMaterial(const QString& name)
{
    // Erasing the text on the way to another name arrives here as an empty string and must not
    // become a material.
    if (name.isEmpty())
        return;
    QComboBox* combo = materialBox->comboBox();
    {
        const QSignalBlocker block(combo);
        if (combo->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
            combo->addItem(name);
        // Setting the value just when it differs leaves text that is being typed undisturbed at
        // this point.
        if (materialBox->currentValue() != name)
            materialBox->setCurrentValue(name);
    }
    // The blocker's scope has ended, so the box signals normally again while the canvas works;
    // refreshMaterials sets a blocker of its own. The canvas has to go first, as the refresh reads
    // the names back from its curves.
    canvasWidget->onPathMaterial(name);
    refreshMaterials(name);
}

void EditorDlg::onPointPos()
{
    bool xOk = false, yOk = false;
    const double x = xField->text().toDouble(&xOk);
    const double y = yField->text().toDouble(&yOk);
    // A typing slip must not throw the point onto the axis.
    if (!xOk || !yOk)
        return;
    canvasWidget->setPointPos(x, y);
}

// The value is already a percentage: 100 is shown as "100.0%".
void EditorDlg::onZoom(qreal percent)
{
    zoomField->setText(QString::number(percent, 'f', 1) + QLatin1Char('%'));
}

// QDialog would close on Escape and press a default button on Enter. Accepting these keys here
// stops both, so a key meant for the canvas or a field can't end the editing session; other keys
// keep their usual handling.
void EditorDlg::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
