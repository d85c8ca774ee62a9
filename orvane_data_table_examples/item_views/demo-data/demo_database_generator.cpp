/*
 * Builds a SQLite file of random people and finds one built earlier. The generation fills a
 * ".part" file through one prepared INSERT in large transactions, adds the indexes and statistics,
 * closes the connection and only then renames the file to its final name. Finding a file relies on
 * that order, as it looks for nothing but the final name. The progress callback can stop the work
 * while rows are written and while the indexes are built; a stop sets the cancelled flag, a
 * failure sets the error text.
 */
#include "item_views/demo-data/demo_database_generator.h"

#include "ov_random_data_generators/addresses/ov_random_address_generator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// With 25,000 rows the callback hears 10,000 and 20,000 from the row loop; the full count comes
// from the indexing phase.
constexpr int kReportEvery = 10000;
// Large batches spare SQLite a commit per row.
constexpr int kRowsPerTransaction = 200000;

// SQLite's text binding takes UTF-8 bytes, so converting the lists up front saves a conversion for
// each value of each row.
std::vector<std::string> utf8(const QStringList &list)
{
    std::vector<std::string> out;
    out.reserve(std::size_t(list.size()));
    for (const QString &s : list)
        out.push_back(s.toStdString());
    return out;
}

// The generator's lists, converted once, and draws from a generator of this run's own (the
// address generator's shared one belongs to the UI thread).
class PersonDraw
{
public:
    explicit PersonDraw(std::uint64_t seed)
        : m_random(seed)
        , m_first(utf8(RandomAddressGenerator::_firstNamesUs()))
        , m_last(utf8(RandomAddressGenerator::_lastNamesUs()))
        , m_streets(utf8(RandomAddressGenerator::_streetsUs()))
        , m_cities(utf8(RandomAddressGenerator::_citiesUs()))
        , m_states(utf8(RandomAddressGenerator::_statesUs()))
    {
    }

    // The reference points into a list that never changes after construction, so it stays valid as
    // long as this object. The list must not be empty.
    const std::string &pick(const std::vector<std::string> &list) { return list[below(list.size())]; }
    // Uniform in 0 to bound - 1. The bound must be at least 1, because 0 - 1 would wrap around to
    // the largest value.
    std::size_t below(std::size_t bound)
    {
        return std::uniform_int_distribution<std::size_t>(0, bound - 1)(m_random);
    }
    // "+1 ", three digits, a space and seven digits, such as "+1 042 9381750"; leading zeros can
    // occur because each digit is drawn separately.
    std::string phone()
    {
        std::string number = "+1 ";
        for (int i = 0; i < 3; ++i)
            number += char('0' + below(10));
        number += ' ';
        for (int i = 0; i < 7; ++i)
            number += char('0' + below(10));
        return number;
    }

    std::mt19937_64 m_random;
    const std::vector<std::string> m_first, m_last, m_streets, m_cities, m_states;
};

// Owns the database handle and the prepared statement, so leaving the scope releases both on every
// path.
struct Connection
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *insert = nullptr;
    ~Connection()
    {
        // The statement goes first: sqlite3_close refuses to close a connection that still has
        // unfinalized statements. Finalizing a null statement does nothing.
        sqlite3_finalize(insert);
        sqlite3_close(db);
    }
    bool exec(const char *sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    QString error() const { return QString::fromUtf8(sqlite3_errmsg(db)); }
};

} // namespace

// The row count is part of the name, so files of different sizes lie side by side and a new run
// replaces only the one of its own size.
QString DemoDatabaseGenerator::fileName(int rows)
{
    return QStringLiteral("people-%1.sqlite").arg(rows);
}

QString DemoDatabaseGenerator::existingFile(const QString &folder, int rows)
{
    const QString path = QDir(folder).filePath(fileName(rows));
    return QFileInfo(path).isFile() ? path : QString();
}

DemoDatabaseResult DemoDatabaseGenerator::generate(const QString &folder, int rows,
    const DemoGenerationProgress &progress, std::optional<std::uint64_t> seed)
{
    DemoDatabaseResult result;
    if (rows < 0) {
        result.error
            = QCoreApplication::translate("DemoDatabaseGenerator", "The number of rows cannot be negative.");
        return result;
    }
    if (!QDir().mkpath(folder)) {
        result.error = QCoreApplication::translate("DemoDatabaseGenerator", "Cannot create the folder %1.")
                           .arg(folder);
        return result;
    }
    const QString finalPath = QDir(folder).filePath(fileName(rows));
    // Same folder as the final file, so the rename at the end stays within one file system.
    const QString partPath = finalPath + QStringLiteral(".part");
    QFile::remove(partPath); // left by a run that died

    bool written = false;
    {
        // This block ends before the rename or removal below, so the file is closed by then.
        Connection c;
        // Reads SQLite's message while the connection is still open, so it must be called before
        // another SQLite call replaces that message.
        auto fail = [&](const QString &what) {
            result.error = what + QStringLiteral(": ") + c.error();
            return result;
        };
        if (sqlite3_open(QFile::encodeName(partPath).constData(), &c.db) != SQLITE_OK) {
            fail(QCoreApplication::translate("DemoDatabaseGenerator", "Cannot create %1").arg(partPath));
            QFile::remove(partPath);
            return result;
        }
        // Nothing needs to survive a crash while building: the file is renamed only when whole.
        const bool ready = c.exec("PRAGMA journal_mode=OFF") && c.exec("PRAGMA synchronous=OFF")
            && c.exec("PRAGMA locking_mode=EXCLUSIVE") && c.exec("PRAGMA cache_size=-131072")
            && c.exec("PRAGMA temp_store=MEMORY")
            && c.exec(
                "CREATE TABLE people (id INTEGER PRIMARY KEY, first_name TEXT NOT NULL, last_name TEXT NOT "
                "NULL, street TEXT NOT NULL, zip TEXT NOT NULL, city TEXT NOT NULL, state TEXT NOT NULL, "
                "phone TEXT NOT NULL, mobile TEXT NOT NULL)")
            && sqlite3_prepare_v2(c.db,
                   "INSERT INTO people (id, first_name, last_name, street, zip, city, state, phone, mobile) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   -1, &c.insert, nullptr)
                == SQLITE_OK;
        // The chain above stops at its first failure, so the message read here belongs to the step
        // that failed.
        if (!ready) {
            fail(QCoreApplication::translate("DemoDatabaseGenerator", "Cannot prepare the table"));
        } else {
            PersonDraw draw(seed ? *seed : std::random_device{}());
            bool stopped = false;
            bool ok = c.exec("BEGIN");
            for (int id = 1; ok && id <= rows; ++id) {
                // Drawn in the order of RandomAddress's fields.
                const std::string &first = draw.pick(draw.m_first);
                const std::string &last = draw.pick(draw.m_last);
                const std::string street = std::to_string(draw.below(1000)) + ' ' + draw.pick(draw.m_streets);
                // 10000 + 0..89999 gives 10000 to 99999: five digits with no leading zero.
                const std::string zip = std::to_string(10000 + draw.below(90000));
                const std::string &city = draw.pick(draw.m_cities);
                const std::string &state = draw.pick(draw.m_states);
                const std::string phone = draw.phone();
                const std::string mobile = draw.phone();
                sqlite3_bind_int64(c.insert, 1, id);
                // Same order as the columns after id in the INSERT; entry 0 goes to parameter 2.
                // SQLITE_STATIC makes SQLite read these strings in place, so they must live until
                // the step is done.
                const std::array<const std::string *, 8> texts{
                    &first, &last, &street, &zip, &city, &state, &phone, &mobile};
                for (int i = 0; i < 8; ++i)
                    sqlite3_bind_text(
                        c.insert, i + 2, texts[i]->data(), int(texts[i]->size()), SQLITE_STATIC);
                ok = sqlite3_step(c.insert) == SQLITE_DONE;
                // A stepped statement must be reset before new values can be bound to it.
                sqlite3_reset(c.insert);
                // A new transaction is opened right away, so the COMMIT after the loop always has
                // one to close: with exactly 200,000 rows it closes an empty one.
                if (ok && id % kRowsPerTransaction == 0)
                    ok = c.exec("COMMIT") && c.exec("BEGIN");
                if (ok && progress && id % kReportEvery == 0 && !progress(id, rows)) {
                    stopped = true;
                    break;
                }
            }
            // Indexing ten million rows takes seconds with every row written: the progress
            // callback is asked now and then meanwhile, so a stop is not held up by it.
            struct Indexing
            {
                const DemoGenerationProgress *progress;
                int rows;
                bool stopped = false;
            } indexing{&progress, rows};
            auto askWhileIndexing = [](void *context) {
                auto *i = static_cast<Indexing *>(context);
                // Once stopped it stays stopped and the callback is not asked again. A non-zero
                // return makes SQLite interrupt the running statement, which then fails in exec.
                i->stopped = i->stopped || !(*i->progress)(i->rows, i->rows);
                return i->stopped ? 1 : 0;
            };
            if (stopped) {
                result.cancelled = true;
            } else if (!ok || !c.exec("COMMIT")) {
                fail(QCoreApplication::translate("DemoDatabaseGenerator", "Cannot write the rows"));
            } else {
                if (progress)
                    sqlite3_progress_handler(c.db, 1000000, askWhileIndexing, &indexing);
                // Building the indexes after the rows avoids updating them at each insert. ANALYZE
                // comes last so that its statistics cover both.
                if (!c.exec("CREATE INDEX people_last_name ON people (last_name)")
                    || !c.exec("CREATE INDEX people_city ON people (city)") || !c.exec("ANALYZE")) {
                    // An interrupted statement looks like any other failure to exec; this flag
                    // tells a requested stop from a real error.
                    if (indexing.stopped)
                        result.cancelled = true;
                    else
                        fail(QCoreApplication::translate(
                            "DemoDatabaseGenerator", "Cannot index and analyse the table"));
                } else {
                    // The answer is ignored here, since the file is already complete.
                    if (progress)
                        progress(rows, rows);
                    written = true;
                }
            }
        }
    }
    if (!written) {
        QFile::remove(partPath);
        return result;
    }
    // rename() replaces an older file in one step; readers see the old file or the new one.
    if (std::rename(QFile::encodeName(partPath).constData(), QFile::encodeName(finalPath).constData()) != 0) {
        QFile::remove(partPath);
        result.error
            = QCoreApplication::translate("DemoDatabaseGenerator", "Cannot move the finished file to %1.")
                  .arg(finalPath);
        return result;
    }
    result.ok = true;
    result.filePath = finalPath;
    return result;
}
