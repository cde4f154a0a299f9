#pragma once
// "Stability Options": what the stability view shows (the deviations, or a noise
// spectrum), the deviation kinds, the tau spacing, the confidence level of the bounds,
// the nominal value (the mean, or one given) and the carrier of L(f).

#include <QDialog>

#include <array>

#include "analysis/StabilityPlot.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class CStabilityOptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit CStabilityOptionsDialog(const StabilityViewOptions& options, QWidget* parent = nullptr);

    // The options as the controls show them.
    StabilityViewOptions Options() const;
    // Why OK is refused ("" when the controls are fine).
    QString Problem() const;

    QComboBox* ModeBox() const { return mode_; }
    QCheckBox* KindBox(stability::DeviationKind kind) const { return kinds_[std::size_t(kind)]; }
    QComboBox* SpacingBox() const { return spacing_; }
    QDoubleSpinBox* ConfidenceBox() const { return confidence_; }
    QRadioButton* GivenNominal() const { return given_; }
    QLineEdit* NominalEdit() const { return nominal_; }
    QLineEdit* CarrierEdit() const { return carrier_; }

    void accept() override;

private:
    void Enable();

    QComboBox* mode_ = nullptr;
    std::array<QCheckBox*, std::size(stability::kAllDeviationKinds)> kinds_{};
    QComboBox* spacing_ = nullptr;
    QDoubleSpinBox* confidence_ = nullptr;
    QRadioButton* mean_ = nullptr;
    QRadioButton* given_ = nullptr;
    QLineEdit* nominal_ = nullptr;
    QLineEdit* carrier_ = nullptr;
    QLabel* problem_ = nullptr;
};
