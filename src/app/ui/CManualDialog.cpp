#include "app/ui/CManualDialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QVBoxLayout>

CManualDialog::CManualDialog(QWidget* parent)
    : QDialog(parent), browser_(new QTextBrowser(this))
{
    setWindowTitle(QStringLiteral("Moduscan Help"));
    auto* layout = new QVBoxLayout(this);
    browser_->setOpenExternalLinks(true);
    layout->addWidget(browser_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(760, 640);
}

QString CManualDialog::ManualPath() { return ManualPath(QCoreApplication::applicationDirPath()); }

QString CManualDialog::ManualPath(const QString& programFolder)
{
    // Beside the program in the build tree; in share/doc/moduscan of the installed layout.
    const QString installed = programFolder + QStringLiteral("/../share/doc/moduscan/manual.md");
    const QString beside = programFolder + QStringLiteral("/manual.md");
    return !QFileInfo::exists(beside) && QFileInfo::exists(installed) ? QFileInfo(installed).absoluteFilePath()
                                                                         : beside;
}

bool CManualDialog::Load(const QString& path, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = file.errorString();
        return false;
    }
    browser_->setMarkdown(QString::fromUtf8(file.readAll()));
    return true;
}

QString CManualDialog::Text() const { return browser_->toPlainText(); }
