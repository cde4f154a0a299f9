#include "controls/CComboEx.h"

#include <QFontMetrics>
#include <algorithm>
#include <cstring>

#include "controls/WindowClass.h"

namespace veltctrl {

namespace {

constexpr int kDropHeight = 500;

} // namespace

CComboEx::CComboEx(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(false);
    toolTip_.Create(this, QString());
}

bool CComboEx::Create(QWidget* parent, const QRect& rect, int id, const QString& toolTip)
{
    PlaceControl(this, parent, rect, id);
    setMaxVisibleItems(std::max(1, kDropHeight / std::max(1, fontMetrics().height() + 2)));
    SetToolTipText(toolTip);
    show();
    return true;
}

void CComboEx::SetToolTipText(const QString& text) { toolTip_.SetText_Subclassed(this, text, 0); }

void CComboEx::SelectByLParam(qint64 data)
{
    const int index = GetItemByLParam(data);
    if (index >= 0)
        setCurrentIndex(index);
}

int CComboEx::GetItemByLParam(qint64 data) const
{
    for (int i = 0; i < count(); ++i)
        if (ItemLParam(i) == data)
            return i;
    return -1;
}

qint64 CComboEx::ItemLParam(int index) const { return itemData(index).toLongLong(); }

qint64 CComboEx::GetValue(char* buffer, std::size_t size) const
{
    if (buffer && size > 0) {
        const QByteArray text = currentText().toUtf8();
        std::size_t length = std::min<std::size_t>(text.size(), size - 1);
        // Never end inside a UTF-8 sequence.
        while (length > 0 && length < static_cast<std::size_t>(text.size())
               && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
        std::memcpy(buffer, text.constData(), length);
        buffer[length] = '\0';
    }
    return GetValue();
}

qint64 CComboEx::GetValue(QString* text) const
{
    if (text)
        *text = currentText();
    return currentIndex() >= 0 ? ItemLParam(currentIndex()) : 0;
}

int CComboEx::AddString(const QString& text, qint64 data)
{
    addItem(text, QVariant::fromValue(data));
    return count() - 1;
}

void CComboEx::DelString(const QString& text)
{
    if (text.isNull()) {
        clear();
        return;
    }
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).startsWith(text)) {
            removeItem(i);
            return;
        }
    }
}

} // namespace veltctrl
