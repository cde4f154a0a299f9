#include "controls/CValue.h"

#include "controls/CEditEx.h"
#include "controls/WindowClass.h"

namespace veltctrl {

CValue::CValue(QWidget* parent)
    : QWidget(parent)
    , edit_(new CEditEx(this))
{
    SetWindowClass(this, kValueClass);
    edit_->Create(this, rect(), kEditId, QStringLiteral("NotInitedToolTips"));
    setFocusProxy(edit_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(edit_, &CEditEx::FocusLeft, this, [this] {
        if (client_)
            client_->ValueChanged(ControlId());
    });
}

bool CValue::Create(QWidget* parent, const QRect& rect, int id)
{
    PlaceControl(this, parent, rect, id);
    show();
    LayoutControls();
    return true;
}

bool CValue::Attach(QWidget* placeholder)
{
    if (!TakePlaceOf(this, placeholder))
        return false;
    LayoutControls();
    return true;
}

void CValue::Initialize(IClient* client, const QString& toolTip, double minimum, double maximum, RANGETYPES kind)
{
    client_ = client;
    edit_->SetToolTipText(toolTip);
    edit_->SetRangeType(kind);
    edit_->SetRange(minimum, maximum);
    LayoutControls();
}

double CValue::GetValue() const { return edit_->GetValue(); }
void CValue::SetValue(double value) { edit_->SetValue(value); }
void CValue::SetRange(double minimum, double maximum) { edit_->SetRange(minimum, maximum); }
void CValue::EnableWindow(bool enable) { edit_->setEnabled(enable); }
void CValue::LayoutControls() { edit_->setGeometry(rect()); }
int CValue::ControlId() const { return ControlIdOf(this); }

QSize CValue::sizeHint() const { return QSize(80, edit_->sizeHint().height()); }

void CValue::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutControls();
}

} // namespace veltctrl
