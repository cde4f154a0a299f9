#include "analysis/ui/CStabilityOptionsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

using namespace stability;

namespace {

// A number in the C locale or the user's; empty when neither reads it.
std::optional<double> ReadNumber(const QString& text)
{
    bool ok = false;
    double v = text.trimmed().toDouble(&ok);
    if (!ok)
        v = QLocale().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

QString Text(double v) { return QString::number(v, 'g', 12); }

} // namespace

CStabilityOptionsDialog::CStabilityOptionsDialog(const StabilityViewOptions& o, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Stability Options"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    mode_ = new QComboBox(this);
    mode_->addItems({QStringLiteral("Deviations (sigma-tau)"), QStringLiteral("S_y(f), fractional frequency noise"),
                     QStringLiteral("S_x(f), phase noise in time"), QStringLiteral("L(f), SSB phase noise in dBc/Hz")});
    mode_->setCurrentIndex(int(o.mode));
    form->addRow(QStringLiteral("&Show:"), mode_);
    layout->addLayout(form);

    auto* kinds = new QGroupBox(QStringLiteral("Deviations"), this);
    auto* grid = new QGridLayout(kinds);
    int i = 0;
    for (DeviationKind k : kAllDeviationKinds) {
        auto* box = new QCheckBox(QString::fromUtf8(DeviationName(k).data(), int(DeviationName(k).size())), kinds);
        box->setChecked(std::find(o.kinds.begin(), o.kinds.end(), k) != o.kinds.end());
        kinds_[std::size_t(k)] = box;
        grid->addWidget(box, i % 4, i / 4);
        ++i;
    }
    layout->addWidget(kinds);

    auto* more = new QFormLayout;
    spacing_ = new QComboBox(this);
    spacing_->addItems({QStringLiteral("All"), QStringLiteral("Octave (1, 2, 4, ...)"),
                        QStringLiteral("Decade (1, 2, 5, 10, ...)")});
    spacing_->setCurrentIndex(int(o.spacing));
    more->addRow(QStringLiteral("&Tau set:"), spacing_);
    confidence_ = new QDoubleSpinBox(this);
    confidence_->setRange(1, 99.9);
    confidence_->setDecimals(1);
    confidence_->setSuffix(QStringLiteral(" %"));
    confidence_->setValue(o.confidence * 100);
    more->addRow(QStringLiteral("&Confidence:"), confidence_);
    auto* nominalRow = new QHBoxLayout;
    mean_ = new QRadioButton(QStringLiteral("&Mean"), this);
    given_ = new QRadioButton(QStringLiteral("&Given:"), this);
    nominal_ = new QLineEdit(this);
    nominal_->setPlaceholderText(QStringLiteral("e.g. 10e6"));
    (o.nominal ? given_ : mean_)->setChecked(true);
    if (o.nominal)
        nominal_->setText(Text(*o.nominal));
    nominalRow->addWidget(mean_);
    nominalRow->addWidget(given_);
    nominalRow->addWidget(nominal_, 1);
    more->addRow(QStringLiteral("Nominal:"), nominalRow);   // a row of buttons: no buddy for a mnemonic
    carrier_ = new QLineEdit(Text(o.carrier), this);
    more->addRow(QStringLiteral("C&arrier of L(f) (Hz):"), carrier_);
    layout->addLayout(more);
    problem_ = new QLabel(this);
    problem_->setStyleSheet(QStringLiteral("color: #b00000"));
    layout->addWidget(problem_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    connect(mode_, &QComboBox::currentIndexChanged, this, [this] { Enable(); });
    connect(given_, &QRadioButton::toggled, this, [this] { Enable(); });
    Enable();
}

void CStabilityOptionsDialog::Enable()
{
    const bool deviations = mode_->currentIndex() == int(StabilityMode::Deviations);
    for (QCheckBox* box : kinds_)
        box->setEnabled(deviations);
    spacing_->setEnabled(deviations);
    confidence_->setEnabled(deviations);
    nominal_->setEnabled(given_->isChecked());
    carrier_->setEnabled(mode_->currentIndex() == int(StabilityMode::SsbPhaseNoise));
}

StabilityViewOptions CStabilityOptionsDialog::Options() const
{
    StabilityViewOptions o;
    o.mode = StabilityMode(mode_->currentIndex());
    o.kinds.clear();
    for (DeviationKind k : kAllDeviationKinds)
        if (kinds_[std::size_t(k)]->isChecked())
            o.kinds.push_back(k);
    o.spacing = TauSpacing(spacing_->currentIndex());
    o.confidence = confidence_->value() / 100;
    if (given_->isChecked())
        o.nominal = ReadNumber(nominal_->text());
    if (const auto carrier = ReadNumber(carrier_->text()))
        o.carrier = *carrier;
    return o;
}

QString CStabilityOptionsDialog::Problem() const
{
    const StabilityViewOptions o = Options();
    if (o.mode == StabilityMode::Deviations && o.kinds.empty())
        return QStringLiteral("Choose at least one deviation.");
    if (given_->isChecked() && (!o.nominal || *o.nominal == 0))
        return QStringLiteral("The nominal value is a number other than 0.");
    const auto carrier = ReadNumber(carrier_->text());
    if (o.mode == StabilityMode::SsbPhaseNoise && (!carrier || !(*carrier > 0)))
        return QStringLiteral("The carrier is a frequency above 0 Hz.");
    return {};
}

void CStabilityOptionsDialog::accept()
{
    const QString problem = Problem();
    problem_->setText(problem);
    if (problem.isEmpty())
        QDialog::accept();
}
