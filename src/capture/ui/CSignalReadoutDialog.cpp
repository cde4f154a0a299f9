#include "capture/ui/CSignalReadoutDialog.h"

#include "capture/SignalReadoutProcedure.h"
#include "platform/Messages.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CSignalReadoutDialog::CSignalReadoutDialog(SignalReadoutProcedure& procedure, QWidget* parent)
    : QDialog(parent), procedure_(procedure)
{
    setWindowTitle("Signal Readout");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Channel A", this), 0, 1);
    grid->addWidget(new QLabel("Channel B", this), 0, 2);
    using Column = SignalReadoutProcedure::Column;
    const std::pair<const char*, int Column::*> rows[] = {
        {"Period", &Column::period},
        {"Pulse Width", &Column::pulseWidth},
        {"Voltage MAX", &Column::voltMax},
        {"Voltage MIN", &Column::voltMin},
        {"Voltage P-P", &Column::voltPeakToPeak},
        {"Carrier Frequency", &Column::carrier},
        {"Modulation Freq.", &Column::modulationFrequency},
        {"Modulation Depth", &Column::modulationDepth},
    };
    int row = 1;
    for (const auto& [name, member] : rows) {
        grid->addWidget(new QLabel(name, this), row, 0);
        for (int column = 0; column < 2; ++column) {
            const int control = SignalReadoutProcedure::kColumns[column].*member;
            auto* label = new QLabel(this);
            label->setObjectName(QString::number(control));
            label->setMinimumWidth(140);
            grid->addWidget(label, row, column + 1);
            labels_[control] = label;
        }
        ++row;
    }
    layout->addLayout(grid);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    update_ = buttons->addButton("Update", QDialogButtonBox::ActionRole);
    update_->setObjectName("update");
    connect(update_, &QPushButton::clicked, this, [this] { Update(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    procedure_.Panel().SetListener(
        [this] { platform::PostCall(this, [this] { Refresh(); }); });
    Refresh();
}

CSignalReadoutDialog::~CSignalReadoutDialog()
{
    procedure_.Panel().SetListener(nullptr);
    procedure_.Panel().Close();
}

void CSignalReadoutDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    procedure_.Panel().Open();
}

void CSignalReadoutDialog::done(int result)
{
    procedure_.Panel().Close();
    procedure_.Abort();
    QDialog::done(result);
}

void CSignalReadoutDialog::Refresh()
{
    const ReadoutPanel& panel = procedure_.Panel();
    for (auto& [control, label] : labels_)
        label->setText(QString::fromStdString(panel.Text(control)));
    update_->setEnabled(panel.IsEnabled(SignalReadoutProcedure::kUpdateButton));
}

void CSignalReadoutDialog::Update()
{
    // The panel keeps the button enabled: the new run sees that and analyses the modulation.
    update_->setEnabled(false);
    procedure_.Start();
}
