#pragma once
// A SQLite file of generated people with addresses, for browsing a table larger than memory.
//
//   const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
//   QString path = DemoDatabaseGenerator::existingFile(folder, 10000000);   // made before: use it
//   if (path.isEmpty())
//       task->start([=](BackgroundTask::Progress &p) {                       // off the UI thread
//           *result = DemoDatabaseGenerator::generate(folder, 10000000,
//               [&](qint64 done, qint64 total) { return p.report(done, total); });
//       });
//
// The table "people" has an INTEGER PRIMARY KEY id (1..N) and the text columns first_name,
// last_name, street, zip, city, state, phone and mobile, drawn like RandomAddress, with
// indexes on last_name and on city (so sorting by them is served by an index) and the
// statistics of ANALYZE (so a reader knows the row count before counting).
//
// The file is written under a temporary name in the same folder and renamed when complete,
// so a file under the final name is always whole; a stopped or failed generation leaves
// nothing behind. Ten million rows take about a minute.

#include "item_views/demo-data/demo_item_generator.h"

#include <QString>

#include <cstdint>
#include <optional>

struct DemoDatabaseResult
{
    QString filePath; // the finished file; empty unless ok
    bool ok = false;
    bool cancelled = false; // stopped through the progress callback
    QString error; // why it failed (not set when cancelled)
};

class DemoDatabaseGenerator
{
public:
    DemoDatabaseGenerator() = delete;

    static QString tableName() { return QStringLiteral("people"); }
    // "people-10000000.sqlite"
    static QString fileName(int rows);
    // The finished file for `rows` people in `folder`, or empty when there is none yet.
    static QString existingFile(const QString &folder, int rows);

    // Writes the file (creating the folder when needed); blocking, for a worker thread.
    // `progress` hears rows written every 10,000 rows and stops the work by answering false.
    // With a seed the same rows come every time.
    static DemoDatabaseResult generate(const QString &folder, int rows,
        const DemoGenerationProgress &progress = {}, std::optional<std::uint64_t> seed = {});
};
