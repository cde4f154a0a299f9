#include "counter/ui/SettingsControls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "controls/CComboEx.h"
#include "controls/CTimeCtrl.h"
#include "controls/CValue.h"
#include "controls/CValueUnits.h"
#include "controls/CVoltCtrl.h"
#include "controls/WindowClass.h"

namespace settingsui {

QString LabelName(int id) { return QString::number(id) + QStringLiteral("_label"); }

namespace {
template <class T>
T* Named(T* widget, int id)
{
    veltctrl::SetControlId(widget, id);
    return widget;
}
} // namespace

veltctrl::CComboEx* NewCombo(int id)
{
    auto* combo = Named(new veltctrl::CComboEx, id);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return combo;
}

QCheckBox* NewCheck(int id, const QString& text) { return Named(new QCheckBox(text), id); }
veltctrl::CValue* NewValue(int id) { return Named(new veltctrl::CValue, id); }
veltctrl::CValueUnits* NewValueUnits(int id) { return Named(new veltctrl::CValueUnits, id); }
veltctrl::CTimeCtrl* NewTime(int id) { return Named(new veltctrl::CTimeCtrl, id); }
veltctrl::CVoltCtrl* NewVolt(int id) { return Named(new veltctrl::CVoltCtrl, id); }

QLineEdit* NewReadOnly(int id)
{
    auto* edit = Named(new QLineEdit, id);
    edit->setReadOnly(true);
    return edit;
}

QLabel* NewLabel(int forId, const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text);
    label->setObjectName(LabelName(forId));
    label->setBuddy(buddy);
    return label;
}

void AddRow(QGridLayout* grid, int id, const QString& text, QWidget* control)
{
    const int r = grid->rowCount();
    grid->addWidget(NewLabel(id, text, control), r, 0);
    grid->addWidget(control, r, 1);
}

void SetUpUnits(veltctrl::CValueUnits* field, const QString& unit, int lowest, int highest, int width)
{
    field->SetValueType(veltctrl::RANGE_UNSIGNED_REAL);
    field->SetUnitsName(unit);
    field->SetUnitsPows(lowest, highest);
    field->SetUnitsWidth(width);
}

} // namespace settingsui
