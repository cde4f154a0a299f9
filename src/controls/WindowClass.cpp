#include "controls/WindowClass.h"

#include <QLayout>
#include <QVariant>

namespace veltctrl {

void SetWindowClass(QWidget* widget, const char* windowClass)
{
    widget->setProperty(kWindowClassProperty, QString::fromLatin1(windowClass));
}

QString WindowClassOf(const QWidget* widget)
{
    return widget ? widget->property(kWindowClassProperty).toString() : QString();
}

QList<QWidget*> FindByWindowClass(const QWidget* root, const QString& windowClass)
{
    QList<QWidget*> found;
    if (!root)
        return found;
    for (QWidget* widget : root->findChildren<QWidget*>())
        if (WindowClassOf(widget) == windowClass)
            found.append(widget);
    return found;
}

int ControlIdOf(const QWidget* widget)
{
    bool ok = false;
    const int id = widget ? widget->objectName().toInt(&ok) : 0;
    return ok ? id : 0;
}

void SetControlId(QWidget* widget, int id) { widget->setObjectName(QString::number(id)); }

void PlaceControl(QWidget* control, QWidget* parent, const QRect& rect, int id)
{
    control->setParent(parent);
    control->setGeometry(rect);
    SetControlId(control, id);
}

bool TakePlaceOf(QWidget* field, QWidget* placeholder)
{
    if (!field || !placeholder || placeholder == field)
        return false;
    const QString placeholderClass = WindowClassOf(placeholder);
    if (!placeholderClass.isEmpty() && placeholderClass != WindowClassOf(field))
        return false;

    QWidget* parent = placeholder->parentWidget();
    const bool hidden = placeholder->isHidden();
    field->setParent(parent);
    field->setObjectName(placeholder->objectName());
    field->setGeometry(placeholder->geometry());
    field->setEnabled(!placeholder->testAttribute(Qt::WA_Disabled));
    if (parent && parent->layout())
        delete parent->layout()->replaceWidget(placeholder, field, Qt::FindChildrenRecursively);
    // Put the field where the placeholder was in the tab chain, then drop the placeholder.
    // setTabOrder ignores widgets without focus: the placeholder gets some, the
    // field is represented by its focus proxy.
    placeholder->setFocusPolicy(Qt::TabFocus);
    QWidget::setTabOrder(placeholder, field->focusProxy() ? field->focusProxy() : field);
    delete placeholder;
    field->setVisible(!hidden);
    return true;
}

} // namespace veltctrl
