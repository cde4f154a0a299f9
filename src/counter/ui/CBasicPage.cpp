#include "counter/ui/CBasicPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

#include "controls/CComboEx.h"
#include "controls/CTimeCtrl.h"
#include "counter/ui/SettingsControls.h"

using namespace settingsui;

CBasicPage::CBasicPage(SettingsAccessor& accessor, QWidget* parent)
    : SettingsPage(1, parent)
{
    auto* grid = new QGridLayout(this);
    AddRow(grid, CounterSettingsPanel::IdFunction, QStringLiteral("Measurement &Function"), NewCombo(CounterSettingsPanel::IdFunction));
    AddRow(grid, CounterSettingsPanel::IdChannel1, QStringLiteral("Channel &1"), NewCombo(CounterSettingsPanel::IdChannel1));
    AddRow(grid, CounterSettingsPanel::IdChannel2, QStringLiteral("Channel &2"), NewCombo(CounterSettingsPanel::IdChannel2));
    AddRow(grid, CounterSettingsPanel::IdMeasureTime, QStringLiteral("Measurement &Time"), NewTime(CounterSettingsPanel::IdMeasureTime));
    grid->addWidget(NewCheck(CounterSettingsPanel::IdSingle, QStringLiteral("&Single Mode")), grid->rowCount(), 1);
    AddRow(grid, CounterSettingsPanel::IdPacingTime, QStringLiteral("&Pacing Time"), NewTime(CounterSettingsPanel::IdPacingTime));
    grid->setRowStretch(grid->rowCount(), 1);
    panel_ = std::make_unique<CounterSettingsPanel>(this, accessor);
    panel_->Load();
    panel_->Enable(true);
}

CBasicPage::~CBasicPage() = default;

void CBasicPage::Load()
{
    panel_->UpdateData(false);
}
