// The CSV export on a full disk. This program's write(2) is replaced: while a test says so,
// every write into its folder fails as a full file system fails it (ENOSPC), or first takes a
// few bytes, as a disk that fills up midway does. The export must say "No space left on device",
// report a failure (never a success) and leave the folder as it was.
#include "ov_items_view/ov_csv_export.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <dlfcn.h>
#include <unistd.h>

namespace {

enum class Disk { fine, full, fillsUp };

std::atomic<Disk> g_disk{Disk::fine};
char g_folder[4096]; // the full folder, with a trailing '/'
std::atomic<int> g_lastFd{-1};

bool inFullFolder(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[4096];
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    if (n <= 0)
        return false;
    path[n] = 0;
    return std::strncmp(path, g_folder, std::strlen(g_folder)) == 0;
}

} // namespace

extern "C" ssize_t write(int fd, const void *data, size_t size)
{
    using Write = ssize_t (*)(int, const void *, size_t);
    static const Write next = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
    const Disk disk = g_disk.load();
    if (disk != Disk::fine && size > 0 && inFullFolder(fd)) {
        // The first write to a file takes a few bytes: the last free blocks.
        if (disk == Disk::fillsUp && g_lastFd.exchange(fd) != fd)
            return next(fd, data, std::min<size_t>(size, 7));
        errno = ENOSPC;
        return -1;
    }
    return next(fd, data, size);
}

namespace {

using Outcome = OvCsvExporter::Outcome;

OvCsvTable table(int rows)
{
    return {.captions = {"Pos", "Name"}, .rowCount = rows, .cellText = [](int row, int column) {
                return column == 0 ? QString::number(row) : QStringLiteral("name, of row %1").arg(row);
            }};
}

class CsvFullDisk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QByteArray folder = (QDir(dir.path()).canonicalPath() + u'/').toLocal8Bit();
        ASSERT_LT(std::size_t(folder.size()), sizeof g_folder);
        std::memcpy(g_folder, folder.constData(), std::size_t(folder.size()) + 1);
        // The file an export would replace: it must stay as it was.
        QFile old(dir.filePath("out.csv"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old\r\n");
    }
    void TearDown() override
    {
        g_disk = Disk::fine;
        g_lastFd = -1;
    }
    QByteArray oldFile() const
    {
        QFile file(dir.filePath("out.csv"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(gone)");
    }
    QStringList entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot); }

    QTemporaryDir dir;
};

struct DiskCase
{
    const char *name;
    Disk disk;
    int rows; // a few rows stay in the file's buffer until the commit; many are written at once
};

const DiskCase kCases[] = {
    {"full, a few rows", Disk::full, 10},
    {"full, many rows", Disk::full, 100000},
    {"filling up, a few rows", Disk::fillsUp, 10},
    {"filling up, many rows", Disk::fillsUp, 100000},
};

} // namespace

TEST_F(CsvFullDisk, ExportSaysNoSpaceAndLeavesTheFolderAsItWas)
{
    for (const DiskCase &c : kCases) {
        SCOPED_TRACE(c.name);
        g_lastFd = -1;
        g_disk = c.disk;
        OvCsvExporter exporter;
        QSignalSpy finished(&exporter, &OvCsvExporter::finished);
        ASSERT_TRUE(exporter.start(dir.filePath("out.csv"), table(c.rows)));
        ASSERT_TRUE(finished.wait(120000));
        g_disk = Disk::fine;
        ASSERT_EQ(finished.size(), 1);
        EXPECT_EQ(finished[0][0].value<Outcome>(), Outcome::failed);
        const QString error = finished[0][1].toString();
        EXPECT_TRUE(error.contains("No space left on device")) << error.toStdString();
        EXPECT_EQ(entries(), QStringList{"out.csv"}) << "no temporary file is left";
        EXPECT_EQ(oldFile(), "old\r\n");
    }
}

TEST_F(CsvFullDisk, WriterToAFileSaysNoSpace)
{
    for (const DiskCase &c : kCases) {
        SCOPED_TRACE(c.name);
        QFile file(dir.filePath("direct.csv"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        g_lastFd = -1;
        g_disk = c.disk;
        QString error;
        const bool written = ovWriteCsv(&file, table(c.rows), {}, &error);
        g_disk = Disk::fine;
        EXPECT_FALSE(written);
        EXPECT_TRUE(error.contains("No space left on device")) << error.toStdString();
    }
}

TEST_F(CsvFullDisk, AnExportWithRoomSucceeds)
{
    // The same program with the disk left alone: the replacement of write(2) changes nothing.
    OvCsvExporter exporter;
    QSignalSpy finished(&exporter, &OvCsvExporter::finished);
    ASSERT_TRUE(exporter.start(dir.filePath("out.csv"), table(3)));
    ASSERT_TRUE(finished.wait(120000));
    EXPECT_EQ(finished[0][0].value<Outcome>(), Outcome::succeeded);
    EXPECT_EQ(
        oldFile(), "Pos,Name\r\n0,\"name, of row 0\"\r\n1,\"name, of row 1\"\r\n2,\"name, of row 2\"\r\n");
}
