#pragma once
// Window classes and control identifiers of the library's widgets.
//
// A widget's window class is its dynamic property "windowClass" (kWindowClassProperty):
// the fields set "veltctrl_value" (CValue) or "veltctrl_valueunit" (CValueUnits and
// its forms), the tip popup "veltctrl_tip". A dialog (code or .ui file) places a
// plain QWidget as a placeholder, with that property, the control identifier as
// its object name, and its geometry or layout position; then it creates the field
// of the class it wants and calls its Attach(placeholder): the field takes the
// placeholder's place (parent, layout slot, geometry, tab position, object name,
// enabled and hidden state) and the placeholder is deleted.
// FindByWindowClass finds fields and remaining placeholders alike.

#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

#include "controls/VeltCtrlsExport.h"

namespace veltctrl {

inline constexpr char kWindowClassProperty[] = "windowClass";
inline constexpr char kValueClass[] = "veltctrl_value";
inline constexpr char kValueUnitClass[] = "veltctrl_valueunit";
inline constexpr char kTipClass[] = "veltctrl_tip";

VELTCTRLS_EXPORT void SetWindowClass(QWidget* widget, const char* windowClass);
VELTCTRLS_EXPORT QString WindowClassOf(const QWidget* widget);
// root's descendants (not root) of that window class, in tree order.
VELTCTRLS_EXPORT QList<QWidget*> FindByWindowClass(const QWidget* root, const QString& windowClass);

// The control identifier: the object name read as a decimal number, 0 when it is not one.
VELTCTRLS_EXPORT int ControlIdOf(const QWidget* widget);
VELTCTRLS_EXPORT void SetControlId(QWidget* widget, int id);
// Puts a control created by code into parent at rect, with its identifier (not shown yet).
VELTCTRLS_EXPORT void PlaceControl(QWidget* control, QWidget* parent, const QRect& rect, int id);

// field takes placeholder's place and placeholder is deleted. False (nothing
// changes) for a null placeholder, the field itself, or a placeholder of another
// window class than the field's.
VELTCTRLS_EXPORT bool TakePlaceOf(QWidget* field, QWidget* placeholder);

} // namespace veltctrl
