// The GUI program's --version and --help, run as a child without any display.

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

struct ProgramOption {
    const char* option;
    const char* pattern;   // what standard output matches
};

class GuiProgramOption : public ::testing::TestWithParam<ProgramOption> {};

TEST_P(GuiProgramOption, PrintsWithoutADisplay)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A desktop platform with no display to reach: a QApplication would abort.
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    process.setProcessEnvironment(environment);
    process.start(QString::fromLocal8Bit(qgetenv("MODUSCAN_TEST_BIN")) + "/moduscan", {GetParam().option});
    ASSERT_TRUE(process.waitForFinished(60000)) << process.errorString().toStdString();
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(QRegularExpression(GetParam().pattern).match(out).hasMatch()) << out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Options, GuiProgramOption,
                         ::testing::Values(ProgramOption{"--version", "^moduscan \\d+\\.\\d+\\.\\d+ \\(build [0-9a-z]+\\)\n$"},
                                           ProgramOption{"--help", "^Usage: moduscan \\[--simulate\\] \\[file\\]\n"}),
                         [](const auto& info) { return std::string(info.param.option + 2); });

} // namespace
