#pragma once
// Creation of settings controls. A control's object name is its identifier; its label's
// object name is LabelName(identifier), so panels can enable and hide both together.

#include <QString>
#include <functional>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;
namespace veltctrl { class CComboEx; class CValue; class CValueUnits; class CTimeCtrl; class CVoltCtrl; }

namespace settingsui {

// Where a panel's controls go, in their order: a toolbar adds label and control side by
// side, a dialog page one row each. label may be empty (a control without a label).
using ControlSink = std::function<void(int id, const QString& label, QWidget* control)>;

QString LabelName(int id);

veltctrl::CComboEx* NewCombo(int id);
QCheckBox* NewCheck(int id, const QString& text);
veltctrl::CValue* NewValue(int id);
// A plain value-with-unit field; the panel sets its unit, prefixes and kind.
veltctrl::CValueUnits* NewValueUnits(int id);
veltctrl::CTimeCtrl* NewTime(int id);
veltctrl::CVoltCtrl* NewVolt(int id);
// A read-only text field.
QLineEdit* NewReadOnly(int id);
// A label for the control, with the control as its buddy (for "&" shortcuts).
QLabel* NewLabel(int forId, const QString& text, QWidget* buddy);
// A new last row of grid: the control's label in column 0, the control in column 1.
void AddRow(QGridLayout* grid, int id, const QString& text, QWidget* control);

// Unit fields: unsigned reals of the unit, prefixes 10^lowest to 10^highest, list width.
void SetUpUnits(veltctrl::CValueUnits* field, const QString& unit, int lowest, int highest, int width);

} // namespace settingsui
