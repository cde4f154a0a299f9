#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <thread>

#include <sys/stat.h>

#include "DataFileTestSupport.h"
#include "support/FileSizeLimit.h"
#include "datafiles/DataFile.h"
#include "datafiles/DataFileHeader.h"
#include "platform/MessageBox.h"

namespace {

using Call = RecordingHost::Call;

class DataFileWriteTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        data.record.modelName = "RT-21";
        data.record.captureType = 1;
        data.record.settings.ResetToDefaults();
    }
    std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }

    // StartWrite, wait for UM_FILE_SAVED, FinishWrite.
    int Save(const std::string& path)
    {
        const int started = file.StartWrite(path, data.dateTime, &host);
        if (started != 0)
            return started;
        host.WaitForPost(UM_FILE_SAVED);
        return file.FinishWrite();
    }
    std::string Header() const { return DataFileHeader::Write(data.record, data.dateTime) + "\n"; }

    QTemporaryDir dir;
    FakeDataSet data;
    RecordingHost host;
    DataFile file{&data};
};

const TestSample kTwelve[] = {
    {0, 10000000.5, false}, {0.25, 9999999.123456789, false}, {1e-9, -3.14159265358979, false},
    {1e21, 2.5e-300, false}, {4, 0.1, false}, {5, 1.0 / 3, false},
    {6, 123456789012345678.0, false}, {7, -0.0, false}, {8, 1e16, false},
    {9, 42, false}, {10, 1e-5, false}, {11, 0.0001, false},
};

} // namespace

TEST_F(DataFileWriteTest, FreeRunningBlocksAreSeparatedByAnEmptyLine)
{
    data.samples.assign(std::begin(kTwelve), std::end(kTwelve));
    data.record.captureSettings.blockSize = 4;
    data.record.captureSettings.blocksNumber = 3;
    ASSERT_EQ(Save(Path("blocks.ssd")), 0);
    EXPECT_EQ(ReadWholeFile(Path("blocks.ssd")), Header() +
        "0 10000000.5\n"
        "0.25 9999999.123456789\n"
        "1e-09 -3.14159265358979\n"
        "1e+21 2.5e-300\n"
        "\n"
        "4 0.1\n"
        "5 0.3333333333333333\n"
        "6 1.234567890123457e+17\n"
        "7 -0\n"
        "\n"
        "8 1e+16\n"
        "9 42\n"
        "10 1e-05\n"
        "11 0.0001\n");
}

TEST_F(DataFileWriteTest, NoBlockSeparatorsWithStatisticsOrOtherKinds)
{
    data.samples.assign(std::begin(kTwelve), std::begin(kTwelve) + 3);
    data.record.captureSettings.blockSize = 1;
    data.record.settings.statistics.useStatistics = 1;
    ASSERT_EQ(Save(Path("stats.ssd")), 0);
    EXPECT_EQ(ReadWholeFile(Path("stats.ssd")),
              Header() + "0 10000000.5\n0.25 9999999.123456789\n1e-09 -3.14159265358979\n");

    data.record.settings.statistics.useStatistics = 0;
    data.record.captureType = 2;
    ASSERT_EQ(Save(Path("rep.rsd")), 0);
    EXPECT_EQ(ReadWholeFile(Path("rep.rsd")),
              Header() + "0 10000000.5\n0.25 9999999.123456789\n1e-09 -3.14159265358979\n");

    data.record.captureType = 3;
    data.samples[1].slope = true;
    ASSERT_EQ(Save(Path("wave.wad")), 0);
    EXPECT_EQ(ReadWholeFile(Path("wave.wad")),
              Header() + "0 10000000.5 -\n0.25 9999999.123456789 +\n1e-09 -3.14159265358979 -\n");
}

TEST_F(DataFileWriteTest, ProgressMessagesAndCompletion)
{
    for (int i = 0; i < 600; ++i)
        data.samples.push_back({double(i), 1.0, false});
    ASSERT_EQ(Save(Path("progress.ssd")), 0);
    const std::vector<Call> expected = {
        {"msg:Writing file..."}, {"range", 0, 600}, {"show", 1}, {"pos", 257}, {"pos", 514},
        {"show", 0}, {"post", int(UM_FILE_SAVED), 0}, {"msg:File saved"},
    };
    EXPECT_EQ(host.Calls(), expected);
}

TEST_F(DataFileWriteTest, EmptyDataSetWritesTheHeaderOnly)
{
    ASSERT_EQ(Save(Path("empty.ssd")), 0);
    EXPECT_EQ(ReadWholeFile(Path("empty.ssd")), Header());
}

TEST_F(DataFileWriteTest, Failures)
{
    data.samples.assign(std::begin(kTwelve), std::end(kTwelve));
    EXPECT_EQ(file.StartWrite(Path("missing/folder/x.ssd"), "", &host), DataFile::kCannotOpen);
    EXPECT_TRUE(host.Calls().empty());

    // A full device fails when the buffered text reaches it.
    EXPECT_EQ(Save("/dev/full"), DataFile::kWriteError);
    for (int i = 0; i < 100000; ++i)
        data.samples.push_back({double(i), 2.0, false});
    EXPECT_EQ(Save("/dev/full"), DataFile::kWriteError);

    // The next save works again.
    EXPECT_EQ(Save(Path("after.ssd")), 0);

    data.hasRecord = false;
    EXPECT_EQ(file.StartWrite(Path("norecord.ssd"), "", &host), DataFile::kInvalidFormat);
}

// A save goes to a temporary name beside the file and takes the file's name only when
// all of it was written: a failed save (a full disk) leaves what was there before.
TEST_F(DataFileWriteTest, AFailedSaveLeavesTheFileThatWasThere)
{
    for (int i = 0; i < 1000; ++i)
        data.samples.push_back({double(i), 2.0, false});
    const std::string path = Path("kept.ssd");
    {
        std::ofstream(path, std::ios::binary) << "the older file\n";
    }
    {
        const FileSizeLimit full(2000);   // writes beyond 2000 bytes fail as on a full disk
        EXPECT_EQ(Save(path), DataFile::kWriteError);
    }
    EXPECT_EQ(ReadWholeFile(path), "the older file\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.ssd"});

    // A save that succeeds replaces the file and keeps its permissions; a new file gets
    // the usual ones.
    namespace fs = std::filesystem;
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(Save(path), 0);
    EXPECT_EQ(ReadWholeFile(path).substr(0, Header().size()), Header());
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const mode_t mask = umask(0);
    umask(mask);
    ASSERT_EQ(Save(Path("new.ssd")), 0);
    EXPECT_EQ(fs::status(Path("new.ssd")).permissions(), fs::perms(0666 & ~mask));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"kept.ssd", "new.ssd"}));
}

TEST_F(DataFileWriteTest, AbortDoesNotStopASave)
{
    for (int i = 0; i < 5000; ++i)
        data.samples.push_back({double(i), 1.0, false});
    data.record.captureSettings.blockSize = 1000;   // 4 separators
    ASSERT_EQ(file.StartWrite(Path("abort.ssd"), "", &host), 0);
    file.RequestAbort();
    host.WaitForPost(UM_FILE_SAVED);
    EXPECT_EQ(file.FinishWrite(), 0);
    const std::string text = ReadWholeFile(Path("abort.ssd"));
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 8 + 5000 + 4);
}

namespace {

class BackupTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        record.modelName = "RT-20";
        record.captureType = 1;
        record.captureSettings.useBackup = 1;
        record.captureSettings.backupFolder = dir.path().toStdString();
        file.SetBackupRecordSource([this](FileSettingsRecord& r) {
            if (!connected)
                return false;
            r = record;
            return true;
        });
    }
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files, QDir::Name))
            names.push_back(name.toStdString());
        return names;
    }

    QTemporaryDir dir;
    FileSettingsRecord record;
    bool connected = true;
    DataFile file;
    platform::ScriptedMessageBoxes boxes;
};

} // namespace

TEST_F(BackupTest, EachPassWritesANewFileWithHeaderAndSamples)
{
    struct { int type; const char* prefix; const char* extension; const char* lines; } kinds[] = {
        {1, "FreeRun_", ".ssd", "1 2\n3 4\n5 6\n"},
        {2, "Repetitive_", ".rsd", "1 2\n3 4\n5 6\n"},
        {3, "WaveForm_", ".wad", "1 2 -\n3 4 +\n5 6 -\n"},
    };
    for (const auto& kind : kinds) {
        record.captureType = kind.type;
        const std::size_t before = Files().size();
        file.BeginBackup();
        const std::string path = file.BackupPath();
        ASSERT_FALSE(path.empty());
        const std::string name = path.substr(path.rfind('/') + 1);
        EXPECT_EQ(name.rfind(kind.prefix, 0), 0u) << name;
        EXPECT_EQ(name.substr(name.size() - 4), kind.extension);
        // <prefix>YYYY_MM_DD__HH-MM-SS
        EXPECT_EQ(name[std::strlen(kind.prefix) + 10], '_') << name;
        file.BackupSample(1, 2, 0, true);
        file.BackupSample(3, 4, 0, false);
        file.BackupSample(5, 6, 0, true);
        file.EndBackup();
        EXPECT_TRUE(file.BackupPath().empty());
        file.BackupSample(7, 8, 0, true);   // no file open: ignored
        EXPECT_EQ(Files().size(), before + 1);

        const std::string text = ReadWholeFile(path);
        const std::size_t body = text.find("\n1 2");
        ASSERT_NE(body, std::string::npos) << text;
        EXPECT_EQ(text.substr(body + 1), kind.lines);
        EXPECT_EQ(text.substr(0, 2), "# ");
        EXPECT_EQ(std::count(text.begin(), text.begin() + body, '\n'), kind.type == 3 ? 4 : 7);
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(BackupTest, PassesInTheSameSecondDoNotOverwriteEachOther)
{
    file.BeginBackup();
    file.BackupSample(1, 1, 0, true);
    const std::string first = file.BackupPath();
    file.BeginBackup();   // a new pass closes the old file and opens another
    file.BackupSample(2, 2, 0, true);
    const std::string second = file.BackupPath();
    file.EndBackup();
    EXPECT_NE(first, second);
    EXPECT_EQ(Files().size(), 2u);
    EXPECT_NE(ReadWholeFile(first).find("\n1 1\n"), std::string::npos);
    EXPECT_NE(ReadWholeFile(second).find("\n2 2\n"), std::string::npos);
}

TEST_F(BackupTest, NoBackupWhenOffDisconnectedOrOtherType)
{
    record.captureSettings.useBackup = 0;
    file.BeginBackup();
    EXPECT_TRUE(file.BackupPath().empty());
    record.captureSettings.useBackup = 1;
    record.captureType = 6;
    file.BeginBackup();
    EXPECT_TRUE(file.BackupPath().empty());
    record.captureType = 1;
    connected = false;
    file.BeginBackup();
    EXPECT_TRUE(file.BackupPath().empty());
    EXPECT_TRUE(Files().empty());
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(BackupTest, MissingFolderShowsTheErrorOncePerPass)
{
    record.captureSettings.backupFolder = dir.filePath("gone").toStdString();
    for (int pass = 1; pass <= 2; ++pass) {
        file.BeginBackup();
        file.BackupSample(1, 2, 0, true);
        file.EndBackup();
        const auto shown = boxes.Boxes();
        ASSERT_EQ(shown.size(), std::size_t(pass));
        EXPECT_EQ(shown.back().caption, "Moduscan: BackUp File Error");
        EXPECT_EQ(shown.back().icon, platform::BoxIcon::Error);
        const std::string prefix = "Cannot open backup file:\n" + record.captureSettings.backupFolder + "/FreeRun_";
        EXPECT_EQ(shown.back().text.rfind(prefix, 0), 0u) << shown.back().text;
    }
}

// A program killed during a capture leaves a backup that ends with a whole line.
TEST_F(BackupTest, TheFileOnDiskEndsWithAWholeLine)
{
    file.BeginBackup();
    const std::string path = file.BackupPath();
    for (int round = 1; round <= 3; ++round) {
        for (int i = 0; i < 7000 * round; ++i)
            file.BackupSample(1000000 + i, 0.5, 0, true);
        const std::string text = ReadWholeFile(path);
        ASSERT_GT(text.size(), 50000u);
        EXPECT_EQ(text.back(), '\n') << round;
    }
    file.EndBackup();
}

TEST_F(BackupTest, SamplesReachTheFileWithinASecondWhenNoMoreCome)
{
    file.BeginBackup();
    const std::string path = file.BackupPath();
    file.BackupSample(1.5, 2.5, 0, true);
    file.BackupSample(3.5, 4.5, 0, true);
    // The pass goes on without further samples; the last ones must not wait in a buffer.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ReadWholeFile(path).find("\n1.5 2.5\n3.5 4.5\n") == std::string::npos
           && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_NE(ReadWholeFile(path).find("\n1.5 2.5\n3.5 4.5\n"), std::string::npos);
    EXPECT_EQ(file.BackupPath(), path);
    file.EndBackup();
}
