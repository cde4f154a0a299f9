#pragma once
// The user manual (manual.md beside the program, or installed in share/doc/moduscan),
// rendered in a window of its own.

#include <QDialog>
#include <QString>

class QTextBrowser;

class CManualDialog : public QDialog {
    Q_OBJECT
public:
    explicit CManualDialog(QWidget* parent = nullptr);

    // The manual's path for this program (ManualPath(folder) of its folder).
    static QString ManualPath();
    // manual.md in programFolder, else the installed one in ../share/doc/moduscan of it
    // when that exists.
    static QString ManualPath(const QString& programFolder);
    // False (with the reason in error) when the manual cannot be read.
    bool Load(const QString& path, QString& error);
    QString Text() const;

private:
    QTextBrowser* browser_;
};
