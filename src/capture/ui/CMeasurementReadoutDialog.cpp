#include "capture/ui/CMeasurementReadoutDialog.h"

#include "capture/ReadoutProcedure.h"
#include "platform/Messages.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

CMeasurementReadoutDialog::CMeasurementReadoutDialog(ReadoutProcedure& procedure, QWidget* parent)
    : QDialog(parent), procedure_(procedure)
{
    setWindowTitle("Measurement Readout");
    auto* layout = new QVBoxLayout(this);
    value_ = new QLabel(this);
    value_->setObjectName("value");
    value_->setMinimumWidth(240);
    value_->setAlignment(Qt::AlignCenter);
    QFont font = value_->font();
    font.setPointSizeF(font.pointSizeF() * 2);
    value_->setFont(font);
    layout->addWidget(value_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    procedure_.Panel().SetListener(
        [this] { platform::PostCall(this, [this] { Refresh(); }); });
    Refresh();
}

CMeasurementReadoutDialog::~CMeasurementReadoutDialog()
{
    procedure_.Panel().SetListener(nullptr);
    procedure_.Panel().Close();
}

void CMeasurementReadoutDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    procedure_.Panel().Open();
}

void CMeasurementReadoutDialog::done(int result)
{
    // The measuring thread never touches this window: it may go at once.
    procedure_.Panel().Close();
    procedure_.Abort();
    QDialog::done(result);
}

void CMeasurementReadoutDialog::Refresh()
{
    value_->setText(QString::fromStdString(procedure_.Panel().Text(ReadoutProcedure::kValueControl)));
}
