#include "controls/CEditEx.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include "controls/NumberText.h"
#include "controls/WindowClass.h"

namespace veltctrl {

CEditEx::CEditEx(QWidget* parent)
    : QLineEdit(parent)
{
    // Every character arrives as a key press, where it is checked.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    toolTip_.Create(this, QString());
}

bool CEditEx::Create(QWidget* parent, const QRect& rect, int id, const QString& toolTip)
{
    PlaceControl(this, parent, rect, id);
    SetToolTipText(toolTip);
    show();
    return true;
}

void CEditEx::SetRange(double minimum, double maximum)
{
    minimum_ = minimum;
    maximum_ = maximum;
}

void CEditEx::SetRangeType(RANGETYPES kind) { kind_ = kind; }

void CEditEx::SetToolTipText(const QString& text) { toolTip_.SetText_Subclassed(this, text, 0); }

double CEditEx::GetValue() const { return ReadNumber(text(), kind_); }

void CEditEx::SetValue(double value)
{
    if (value > maximum_)
        value = maximum_;
    else if (value < minimum_)
        value = minimum_;
    setText(RangeSafeText(value));
}

QString CEditEx::RangeSafeText(double value) const
{
    const QString text = WriteNumber(value, kind_);
    if (kind_ != RANGE_SIGNED_REAL && kind_ != RANGE_UNSIGNED_REAL)
        return text;
    const double readBack = ReadNumber(text, kind_);
    const bool valueInRange = value >= minimum_ && value <= maximum_;
    return valueInRange && (readBack < minimum_ || readBack > maximum_) ? ExactNumber(value) : text;
}

CHECK_RESULT CEditEx::CheckInput(const QString& text) const { return CheckNumberText(text, kind_); }

QPoint CEditEx::TipPosition() const { return mapToGlobal(QPoint(10, height() - 10)); }

void CEditEx::ShowCheckErrorTip(CHECK_RESULT result)
{
    if (result == CHECK_INCORRECT) {
        CToolTipEx::MsgShowErr(TipPosition(), QStringLiteral("Input is incorrect"));
    } else if (result == CHECK_OUT_OF_RANGE) {
        CToolTipEx::MsgShowErr(TipPosition(), QStringLiteral("Input was out of range (")
                                                  + GetValueString(minimum_) + QStringLiteral(" : ")
                                                  + GetValueString(maximum_) + QStringLiteral(")"));
    }
}

QString CEditEx::GetValueString(double value) const { return LimitText(value, kind_); }

void CEditEx::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste)) {
        RunChecked([&] { QLineEdit::keyPressEvent(event); });
        return;
    }
    const QString typed = event->text();
    const bool backspace = event->key() == Qt::Key_Backspace;
    const bool character = !typed.isEmpty() && typed.at(0).isPrint();
    if (!backspace && !character) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    CToolTipEx::MsgHide();
    QString candidate = text();
    int at = cursorPosition();
    if (hasSelectedText()) {
        at = selectionStart();
        candidate.remove(at, selectedText().size());
    }
    if (character)
        candidate.insert(at, typed);
    const CHECK_RESULT verdict = CheckInput(candidate);
    if (verdict != CHECK_CORRECT) {
        ShowCheckErrorTip(verdict);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CEditEx::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason)
        return;
    const double value = GetValue();
    if (value < minimum_ || value > maximum_) {
        ShowCheckErrorTip(CHECK_OUT_OF_RANGE);
        setText(RangeSafeText(value < minimum_ ? minimum_ : maximum_));
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
    }
    emit FocusLeft();
}

void CEditEx::CheckEdited()
{
    const CHECK_RESULT verdict = CheckInput(text());
    if (verdict != CHECK_CORRECT) {
        clear();
        ShowCheckErrorTip(verdict);
    }
}

template <class Edit>
void CEditEx::RunChecked(Edit edit)
{
    CToolTipEx::MsgHide();
    edit();
    CheckEdited();
}

void CEditEx::contextMenuEvent(QContextMenuEvent* event)
{
    CToolTipEx::MsgHide();
    const QPointer<CEditEx> self(this);
    const QPointer<QMenu> menu(createStandardContextMenu());
    menu->exec(event->globalPos());
    // The menu's run may have closed the field's dialog.
    delete menu.data();
    if (self)
        CheckEdited();
}

void CEditEx::dropEvent(QDropEvent* event)
{
    RunChecked([&] { QLineEdit::dropEvent(event); });
}

} // namespace veltctrl
