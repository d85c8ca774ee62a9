// Filters against a reference evaluated here: random condition lists with values full of
// quotes, '%', '_', backslashes, '!', NULs, non-ASCII letters, very long values and null
// strings find exactly the rows the rules of ov_database_condition.h say, on both drivers; no
// value ever stands in a statement the engine runs, nor in the PostgreSQL server's log with
// every statement logged; values that are no values of their column are refused before any
// SQL is made.
#include "database_test_support.h"
#include "ov_database/ov_database_table.h"
#include "ov_database/private/ov_database_statements.h"
#include "pg_test_server.h"

#include <QMutex>
#include <QSignalSpy>
#include <QTest>

#include <optional>
#include <random>

namespace {

// Ids run from 1 to this number. Expected row counts are worked out as kRows less the NULL or
// empty texts, so the table must hold exactly these rows.
constexpr int kRows = 120;

// The test's own copy of a stored row. Expected results are computed from these copies, so they
// never depend on what a database query answered.
struct Row
{
    qlonglong id = 0;
    std::optional<QString> t; // nullopt: NULL
    std::optional<qlonglong> n;
};

// Characters the values are made of: the LIKE specials and escape character, quotes, a
// backslash, spaces, ASCII letters of both cases, letters whose case is not ASCII's, and (SQLite
// only) NUL.
QString alphabet(bool withNul)
{
    // Upper and lower case of the same letter are both here so that case rules matter: a and A
    // must be treated alike by contains and startsWith, ü and Ü must not.
    QString a = QStringLiteral("aAbBzZ%_!'\"\\ -üÜß€x");
    if (withNul)
        a += QChar(0);
    return a;
}

QString randomText(std::mt19937 &random, const QString &chars, int maxLength)
{
    // The length runs from 0 to maxLength inclusive, so an empty text is a regular outcome: with
    // maxLength 8, one draw in nine gives it.
    const int length = int(random() % (maxLength + 1));
    QString s = QStringLiteral(""); // never null: Qt would store a null QString as NULL
    for (int i = 0; i < length; ++i)
        s += chars[int(random() % chars.size())];
    return s;
}

// Long texts: 60,000 characters and more, past SQLite's LIKE pattern limit of 50,000 bytes.
QString longText(std::mt19937 &random, const QString &chars)
{
    QString s = randomText(random, chars, 20);
    // Each step adds a random number and one random character, which makes the pieces differ and
    // spreads special characters over the whole length. The result is never shorter than 60,000
    // characters.
    while (s.size() < 60000)
        s += QStringLiteral("long %1 ").arg(int(random() % 1000)) + chars[int(random() % chars.size())];
    return s;
}

// Lowers the 26 ASCII capitals and nothing else. Working on UTF-8 bytes is enough, because the
// bytes of any other letter lie outside A to Z: Ü stays C3 9C and so remains different from ü.
QByteArray folded(const QString &s)
{
    QByteArray bytes = s.toUtf8();
    for (char &c : bytes)
        if (c >= 'A' && c <= 'Z')
            c = char(c + ('a' - 'A'));
    return bytes;
}

// The reference: what each condition means, on the values as they were stored.
bool matches(const Row &row, const OvDatabaseCondition &c)
{
    // An invalid variant and a null string both become empty bytes further down, so either one is
    // compared as the empty text.
    auto text = [](const QVariant &v) { return v.isValid() ? v.toString() : QString(); };
    if (c.column == u"t") {
        if (c.op == OvDatabaseCondition::isEmpty)
            return !row.t || row.t->isEmpty();
        // As in SQL, a NULL text satisfies no comparison, not even contains with an empty value.
        // Only isEmpty, handled above, accepts it.
        if (!row.t)
            return false;
        const QByteArray subject = row.t->toUtf8(); // both compare UTF-8 bytes (BINARY, "C")
        const QByteArray value = text(c.value).toUtf8();
        switch (c.op) {
        case OvDatabaseCondition::equals:
            return subject == value;
        case OvDatabaseCondition::lessThan:
            return subject < value;
        case OvDatabaseCondition::greaterThan:
            return subject > value;
        // Both ends belong to the range. Bounds given the wrong way round match no row, which does
        // happen for text, where the two values are drawn independently.
        case OvDatabaseCondition::between:
            return value <= subject && subject <= text(c.value2).toUtf8();
        // Only contains and startsWith ignore ASCII case: a stored "AB" contains "ab" but does not
        // equal it, and it sorts before "ab" because the byte of A is smaller.
        case OvDatabaseCondition::contains:
            return folded(*row.t).contains(folded(text(c.value)));
        case OvDatabaseCondition::startsWith:
            return folded(*row.t).startsWith(folded(text(c.value)));
        default:
            return false;
        }
    }
    if (c.op == OvDatabaseCondition::isEmpty)
        return !row.n;
    if (!row.n)
        return false;
    // Spaces around a number do not count, so " 12 " is 12. A text that is no number would read as
    // 0 here, so the lists checked against this function give the number column numbers only.
    const qlonglong v = c.value.toString().trimmed().toLongLong();
    switch (c.op) {
    case OvDatabaseCondition::equals:
        return *row.n == v;
    case OvDatabaseCondition::lessThan:
        return *row.n < v;
    case OvDatabaseCondition::greaterThan:
        return *row.n > v;
    case OvDatabaseCondition::between:
        return v <= *row.n && *row.n <= c.value2.toString().trimmed().toLongLong();
    // On a number column these two look at its decimal text: -425 contains "42" and "-42" and
    // starts with "-42", but does not start with "42".
    case OvDatabaseCondition::contains:
        return QString::number(*row.n).contains(text(c.value));
    case OvDatabaseCondition::startsWith:
        return QString::number(*row.n).startsWith(text(c.value));
    default:
        return false;
    }
}

// Every statement text the engine sends, from any thread.
struct Statements
{
    // The observer holds a pointer to this object, so the destructor has to take it out before the
    // mutex and the list go away. The lock is needed because the observer may append while the
    // test thread takes the list.
    Statements()
    {
        ovDbSetStatementObserver([this](const QString &sql) {
            QMutexLocker lock(&mutex);
            texts << sql;
        });
    }
    ~Statements() { ovDbSetStatementObserver({}); }
    // Hands over the texts gathered so far and leaves an empty list, so each call returns only the
    // statements sent since the call before it.
    QStringList take()
    {
        QMutexLocker lock(&mutex);
        return std::exchange(texts, {});
    }
    QMutex mutex;
    QStringList texts;
};

// The values of a condition list worth looking for in SQL texts and logs: long enough not to be
// part of the SQL's own words by chance.
QStringList telltales(const OvDatabaseConditions &conditions)
{
    QStringList values;
    for (const OvDatabaseCondition &c : conditions)
        for (const QVariant &v : {c.value, c.value2}) {
            // Surrounding spaces are cut because a number may be sent without them. The text then
            // ends at its first NUL, or after 40 characters if it has none: the start of a long
            // value is enough to recognise it.
            QString s = v.toString().trimmed();
            s.truncate(s.indexOf(QChar(0)) < 0 ? 40 : s.indexOf(QChar(0)));
            // Shorter pieces are dropped: "id" or "t" would be found in almost any statement.
            // "-1000" has five characters and is kept.
            if (s.size() >= 5)
                values << s;
        }
    return values;
}

// Fills the table cond and the vector rows with the same random data before each test, once per
// driver. The tests ask the engine about cond and compare its answer with what rows says.
class DatabaseConditions : public DriverTest
{
protected:
    void SetUp() override
    {
        DriverTest::SetUp();
        // A skip in the base class ends only the base class's SetUp, so it has to be asked for
        // here before the database is used.
        if (IsSkipped())
            return;
        // Fixed seeds make a failing run repeatable. The texts differ between the drivers in any
        // case, since only one alphabet has the NUL.
        std::mt19937 random(postgres() ? 31 : 32);
        const QString chars = alphabet(!postgres()); // PostgreSQL text cannot hold NUL
        ASSERT_TRUE(dbtest::run(reference(), "DROP TABLE IF EXISTS cond"));
        ASSERT_TRUE(
            dbtest::run(reference(), "CREATE TABLE cond (id INTEGER PRIMARY KEY, t TEXT, n INTEGER)"));
        // One transaction around all inserts spares a commit for each row.
        reference().transaction();
        for (int id = 1; id <= kRows; ++id) {
            Row row{id, {}, {}};
            // Of ten values, 0 gives an empty text, 1 a long one, 2 leaves NULL and 3 to 9 give up
            // to 8 random characters, which may again be none.
            const int kind = int(random() % 10);
            if (kind == 0)
                row.t = QStringLiteral("");
            else if (kind == 1)
                row.t = longText(random, chars);
            else if (kind != 2)
                row.t = randomText(random, chars, 8);
            // One row in five keeps NULL; the others get a number from -1000 to 999.
            if (random() % 5 != 0)
                row.n = qlonglong(random() % 2000) - 1000;
            rows.push_back(row);
            ASSERT_TRUE(dbtest::run(reference(), "INSERT INTO cond (id, t, n) VALUES (?, ?, ?)",
                {id, row.t ? QVariant(*row.t) : QVariant(), row.n ? QVariant(*row.n) : QVariant()}));
        }
        reference().commit();
    }

    // A value for a text condition: mostly a piece of a stored value, so that some rows match.
    QVariant textValue(std::mt19937 &random)
    {
        // Of eight values, 0 is a null string, 1 a fresh random text, 2 a long piece, 3 the start
        // of a stored text so that startsWith finds something, and 4 to 7 a piece from anywhere in
        // it.
        const int kind = int(random() % 8);
        if (kind == 0)
            return QString(); // null: looks for ""
        if (kind == 1)
            return randomText(random, alphabet(!postgres()), 4);
        if (kind == 2) {
            // A piece of 55,000 characters of a long value, from its start or from within.
            std::vector<const Row *> longRows;
            for (const Row &row : rows)
                if (row.t && row.t->size() > 55000)
                    longRows.push_back(&row);
            // This needs at least one long row, because the modulo divides by their number. The
            // strict comparison above does the same for the next line: t.size() - 55000 is at
            // least 1.
            const QString &t = *longRows[random() % longRows.size()]->t;
            const int from = random() % 2 ? 0 : int(random() % (t.size() - 55000));
            return t.mid(from, 55000);
        }
        const Row &row = rows[random() % rows.size()];
        if (!row.t)
            return QStringLiteral("zz'%_\\!");
        const QString &t = *row.t;
        const int from = t.isEmpty() ? 0 : int(random() % t.size());
        // A piece has 0 to 5 characters; mid stops at the end of the text, so it may be shorter
        // than asked for, and it is empty for an empty text.
        return t.mid(kind == 3 ? 0 : from, int(random() % 6));
    }

    // In ascending order of id. Expected id lists are built by walking this vector and are
    // compared in order with a table that has no sort keys.
    std::vector<Row> rows;
};

} // namespace

// Each of 60 rounds sets one or two conditions, which a row must all meet, computes the matching
// ids from rows, and compares them with the count and the keys the table shows. The SQL sent in
// that round is then searched for the round's values.
TEST_P(DatabaseConditions, RandomConditionListsFindWhatTheReferenceFindsAndNoValueReachesSql)
{
    std::mt19937 random(postgres() ? 41 : 42);
    // Declared before the table so that it outlives it: the statements of opening are seen, and
    // the observer is still in place while the table is destroyed.
    Statements statements;
    OvDatabaseTable table(connection(), QStringLiteral("cond"));
    ASSERT_TRUE(dbtest::waitOn(table, [&] { return table.isRowCountExact(); }));
    const QList<OvDatabaseCondition::Operator> ops{OvDatabaseCondition::equals, OvDatabaseCondition::contains,
        OvDatabaseCondition::startsWith, OvDatabaseCondition::lessThan, OvDatabaseCondition::greaterThan,
        OvDatabaseCondition::between, OvDatabaseCondition::isEmpty};
    // What the rounds met, so that the generator is seen to make what this test is about.
    int longMatched = 0;
    int nulMatched = 0;
    int nullStrings = 0;
    for (int round = 0; round < 60; ++round) {
        OvDatabaseConditions conditions;
        const int n = 1 + int(random() % 2);
        for (int i = 0; i < n; ++i) {
            OvDatabaseCondition c;
            c.op = ops[int(random() % ops.size())];
            if (random() % 3 == 0) {
                c.column = QStringLiteral("n");
                // Numbers as numbers or as text with spaces around.
                const qlonglong v = qlonglong(random() % 2000) - 1000;
                c.value = random() % 2 ? QVariant(v) : QVariant(QStringLiteral(" %1 ").arg(v));
                // The upper bound lies 0 to 899 above v, so a between on numbers is never the
                // wrong way round.
                c.value2 = v + qlonglong(random() % 900);
                // Whole numbers of up to four characters would seldom be found inside others, so
                // only the last two digits are used, with the sign: -342 becomes "-42", which -42
                // and -425 contain.
                if (c.op == OvDatabaseCondition::contains || c.op == OvDatabaseCondition::startsWith)
                    c.value = QString::number(v % 100);
            } else {
                c.column = QStringLiteral("t");
                c.value = textValue(random);
                c.value2 = textValue(random);
            }
            conditions << c;
        }
        // Built from the conditions as generated, before the engine sees them.
        QList<qlonglong> expected;
        for (const Row &row : rows)
            if (std::all_of(
                    conditions.begin(), conditions.end(), [&](const auto &c) { return matches(row, c); }))
                expected << row.id;
        SCOPED_TRACE(QStringLiteral("round %1: %2 rows").arg(round).arg(expected.size()).toStdString());
        for (const OvDatabaseCondition &c : std::as_const(conditions)) {
            const QString v = c.value.toString();
            // A variant holding a null string is valid while its string is null; that pair tells
            // it from an unset variant and from an empty text.
            nullStrings += c.column == u"t" && c.value.isValid() && v.isNull() ? 1 : 0;
            longMatched += v.size() > 50000 && !expected.isEmpty() ? 1 : 0;
            nulMatched += v.contains(QChar(0)) && !expected.isEmpty() ? 1 : 0;
        }

        ASSERT_TRUE(table.setConditions(conditions)) << table.errorString().toStdString();
        // Waiting also ends on a read error, so a failed statement is reported at once with its
        // message instead of as a timeout.
        ASSERT_TRUE(dbtest::waitOn(table, [&] {
            return (table.isRowCountExact() && !table.status().sortInProgress) || table.readError();
        }));
        ASSERT_FALSE(table.readError()) << table.readError().message.toStdString();
        ASSERT_EQ(table.rowCount(), expected.size());
        QList<qlonglong> shown;
        // An empty result has no last row to wait for: rowCount() - 1 would be -1.
        if (!expected.isEmpty()) {
            table.requestRows(0, kRows);
            ASSERT_TRUE(dbtest::waitOn(table, [&] { return table.isRowLoaded(table.rowCount() - 1); }));
            for (int r = 0; r < table.rowCount(); ++r)
                shown << table.keyOf(r).value(0).toLongLong();
        }
        EXPECT_EQ(shown, expected);
        for (const QString &sql : statements.take())
            for (const QString &value : telltales(conditions))
                ASSERT_FALSE(sql.contains(value))
                    << value.toStdString() << " in " << sql.left(300).toStdString();
    }
    // These guard the test itself. If a change to the generator or a seed stopped producing such
    // values, the rounds would still pass without having tried them.
    EXPECT_GT(longMatched, 0);
    EXPECT_GT(nullStrings, 0);
    if (!postgres()) {
        EXPECT_GT(nulMatched, 0);
    }
}

TEST_P(DatabaseConditions, ANullStringLooksForTheEmptyTextAndOnlyIsEmptyForNull)
{
    OvDatabaseTable table(connection(), QStringLiteral("cond"));
    ASSERT_TRUE(dbtest::waitOn(table, [&] { return table.isRowCountExact(); }));
    auto count = [&](auto test) { return int(std::count_if(rows.begin(), rows.end(), test)); };
    // Counts the rows of kind 0 together with random texts that came out with length 0.
    const int empty = count([](const Row &r) { return r.t && r.t->isEmpty(); });
    const int null = count([](const Row &r) { return !r.t; });
    // With no empty or no NULL row, the expected counts below would coincide and a mix-up of the
    // two would go unnoticed.
    ASSERT_GT(empty, 0);
    ASSERT_GT(null, 0);
    const struct
    {
        OvDatabaseCondition condition;
        int rows;
    } cases[]{
        {{.column = "t", .op = OvDatabaseCondition::equals, .value = QString()}, empty},
        {{.column = "t", .op = OvDatabaseCondition::equals, .value = QStringLiteral("")}, empty},
        {{.column = "t", .op = OvDatabaseCondition::equals, .value = QVariant()}, empty},
        {{.column = "t", .op = OvDatabaseCondition::isEmpty, .value = QString()}, empty + null},
        {{.column = "t", .op = OvDatabaseCondition::contains, .value = QString()}, kRows - null},
        {{.column = "t", .op = OvDatabaseCondition::greaterThan, .value = QString()}, kRows - null - empty},
    };
    // Every case replaces the filter of the one before, so the counts do not build on each other.
    // Contains with an empty text finds all rows but the NULL ones; greaterThan also leaves out
    // the empty ones.
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.condition.op));
        ASSERT_TRUE(table.setConditions({c.condition})) << table.errorString().toStdString();
        ASSERT_TRUE(
            dbtest::waitOn(table, [&] { return table.isRowCountExact() && !table.status().sortInProgress; }));
        EXPECT_EQ(table.rowCount(), c.rows);
    }
}

TEST_P(DatabaseConditions, ValuesThatAreNoValuesOfTheirColumnAreRefusedBeforeAnySql)
{
    Statements statements;
    OvDatabaseTable table(connection(), QStringLiteral("cond"));
    ASSERT_TRUE(dbtest::waitOn(table, [&] { return table.isRowCountExact(); }));
    const OvDatabaseConditions shown{{.column = "n", .op = OvDatabaseCondition::lessThan, .value = 0}};
    ASSERT_TRUE(table.setConditions(shown));
    ASSERT_TRUE(
        dbtest::waitOn(table, [&] { return table.isRowCountExact() && !table.status().sortInProgress; }));
    const int count = table.rowCount();
    // The row count can be exact while other reads are still running. Their statements would
    // otherwise turn up later in the list that has to stay empty.
    ASSERT_TRUE(dbtest::waitOn(table, [&] { return table.status().queriesInFlight == 0; }));
    struct Case
    {
        OvDatabaseCondition condition;
        const char *said; // part of the message
    };
    // A null string is refused here although a text column takes it as the empty text: it has no
    // numeric reading. The second bound of a between is checked like the first.
    QList<Case> cases{
        {{.column = "n", .op = OvDatabaseCondition::lessThan, .value = "abc"}, "\"abc\" is not a number"},
        {{.column = "n", .op = OvDatabaseCondition::equals, .value = QString()}, "is not a number"},
        {{.column = "n", .op = OvDatabaseCondition::between, .value = 1, .value2 = "1O"}, "\"1O\""},
        {{.column = "n", .op = OvDatabaseCondition::greaterThan, .value = qInf()}, "holds numbers"},
    };
    if (postgres()) {
        // PostgreSQL text has no NUL: nothing could match, and libpq would send less than given.
        cases << Case{{.column = "t",
                          .op = OvDatabaseCondition::contains,
                          .value = QStringLiteral("a") + QChar(0) + "b"},
            "NUL"};
    }
    // Throws away the statements of opening and of the first filter, so that anything found later
    // comes from a refused call.
    statements.take();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.said);
        EXPECT_FALSE(table.setConditions({c.condition}));
        EXPECT_TRUE(table.errorString().contains(QString::fromUtf8(c.said)))
            << table.errorString().toStdString();
        EXPECT_EQ(table.conditions().size(), 1); // the filter shown stays
        EXPECT_EQ(table.conditions().front().value, shown.front().value);
        EXPECT_FALSE(table.status().sortInProgress);
    }
    QTest::qWait(50); // a read that went out would be under way by now
    EXPECT_EQ(statements.take(), QStringList());
    // The count belongs to the filter set first; " 0 " below must give the same one, as it means
    // the same number.
    EXPECT_EQ(table.rowCount(), count);
    // Numbers written as text are numbers.
    ASSERT_TRUE(table.setConditions({{.column = "n", .op = OvDatabaseCondition::lessThan, .value = " 0 "}}));
    ASSERT_TRUE(
        dbtest::waitOn(table, [&] { return table.isRowCountExact() && !table.status().sortInProgress; }));
    EXPECT_EQ(table.rowCount(), count);
    // An edit with no number for a number column is refused the same way; nothing is sent.
    table.requestRows(0, 10);
    ASSERT_TRUE(
        dbtest::waitOn(table, [&] { return table.isRowLoaded(0) && table.status().queriesInFlight == 0; }));
    // Reading the rows to edit sent statements of its own; they are dropped before the edit is
    // tried.
    statements.take();
    // Column 2 is n, after id and t.
    EXPECT_FALSE(table.setValue(0, 2, QStringLiteral("twelve")));
    EXPECT_TRUE(table.errorString().contains("\"twelve\" is not a number"))
        << table.errorString().toStdString();
    QTest::qWait(50);
    EXPECT_EQ(statements.take(), QStringList());
}

TEST_P(DatabaseConditions, ANulInAValueMatchesExactlyOnSqliteAndIsRefusedOnPostgres)
{
    // SQLite's LIKE stops at a NUL on both sides: "x\0y" would find every "x...". Its text
    // functions here take lengths; PostgreSQL text holds no NUL, so the value is refused.
    const QString nul(QChar(0));
    if (!postgres()) {
        ASSERT_TRUE(dbtest::run(reference(), "DROP TABLE IF EXISTS nul"));
        ASSERT_TRUE(dbtest::run(reference(), "CREATE TABLE nul (id INTEGER PRIMARY KEY, t TEXT)"));
        // The NUL is joined in as a QString because a literal such as "x\0y" would end at it when
        // converted. Ids follow the list from 1, so "x" is 2 and the last value is 5.
        const QStringList values{"x" + nul + "y", "x", "xy", "ax" + nul + "yb", "X" + nul + "Y" + nul};
        for (int i = 0; i < values.size(); ++i)
            ASSERT_TRUE(dbtest::run(reference(), "INSERT INTO nul VALUES (?, ?)", {i + 1, values[i]}));
    }
    OvDatabaseTable table(connection(), postgres() ? QStringLiteral("cond") : QStringLiteral("nul"));
    ASSERT_TRUE(dbtest::waitOn(table, [&] { return table.isRowCountExact(); }));
    // Contains ignores case, so id 5 matches "x", NUL, "y", while equals finds only id 1. For
    // greaterThan the bytes decide: "xy" is above "x" and NUL because y is above 0, id 1 is longer
    // with the same start, and the plain "x" is shorter and so below.
    const struct
    {
        OvDatabaseCondition::Operator op;
        QString value;
        QList<qlonglong> ids; // SQLite
    } cases[]{
        {OvDatabaseCondition::contains, "x" + nul + "y", {1, 4, 5}},
        {OvDatabaseCondition::startsWith, "x" + nul, {1, 5}},
        {OvDatabaseCondition::equals, "x" + nul + "y", {1}},
        {OvDatabaseCondition::contains, "y" + nul, {5}},
        {OvDatabaseCondition::greaterThan, "x" + nul, {1, 3}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.op));
        const bool taken = table.setConditions({{.column = "t", .op = c.op, .value = c.value}});
        if (postgres()) {
            EXPECT_FALSE(taken);
            EXPECT_TRUE(table.errorString().contains("NUL")) << table.errorString().toStdString();
            continue;
        }
        ASSERT_TRUE(taken) << table.errorString().toStdString();
        ASSERT_TRUE(
            dbtest::waitOn(table, [&] { return table.isRowCountExact() && !table.status().sortInProgress; }));
        table.requestRows(0, 10);
        // An empty result counts as ready, so that a wrong answer fails in the comparison of ids
        // and not as a timeout.
        ASSERT_TRUE(dbtest::waitOn(
            table, [&] { return table.rowCount() == 0 || table.isRowLoaded(table.rowCount() - 1); }));
        QList<qlonglong> ids;
        for (int r = 0; r < table.rowCount(); ++r)
            ids << table.keyOf(r).value(0).toLongLong();
        EXPECT_EQ(ids, c.ids);
    }
}

TEST_P(DatabaseConditions, ColumnNamesWithQuestionMarksAndQuotesKeepTheParametersInPlace)
{
    // PostgreSQL's statements number their parameters ($1, $2 ...): a "?" inside a quoted name is
    // no parameter.
    ASSERT_TRUE(dbtest::run(reference(), "DROP TABLE IF EXISTS odd"));
    ASSERT_TRUE(dbtest::run(
        reference(), "CREATE TABLE odd (id INTEGER PRIMARY KEY, \"what?\" TEXT, \"it's ?\" INTEGER)"));
    // Every third row holds a lone question mark and the others "a?b", so equality with "?" must
    // pick the multiples of 3.
    for (int i = 1; i <= 30; ++i)
        ASSERT_TRUE(dbtest::run(reference(), "INSERT INTO odd VALUES (?, ?, ?)",
            {i, i % 3 ? QStringLiteral("a?b") : QStringLiteral("?"), i}));
    OvDatabaseTable table(connection(), QStringLiteral("odd"));
    ASSERT_TRUE(dbtest::waitOn(table, [&] { return table.isRowCountExact(); }));
    ASSERT_TRUE(table.setSortKeys({{.column = "it's ?", .descending = true}}));
    // Names and values both hold question marks here. Counting one in a name as a parameter would
    // shift the numbers of the three values after it.
    ASSERT_TRUE(table.setConditions({{.column = "what?", .op = OvDatabaseCondition::equals, .value = "?"},
        {.column = "it's ?", .op = OvDatabaseCondition::between, .value = 4, .value2 = 27}}));
    ASSERT_TRUE(dbtest::waitOn(table,
        [&] { return (table.isRowCountExact() && !table.status().sortInProgress) || table.readError(); }));
    ASSERT_FALSE(table.readError()) << table.readError().message.toStdString();
    table.requestRows(0, 10);
    ASSERT_TRUE(dbtest::waitOn(table, [&] { return table.isRowLoaded(table.rowCount() - 1); }));
    QList<qlonglong> ids;
    for (int r = 0; r < table.rowCount(); ++r)
        ids << table.keyOf(r).value(0).toLongLong();
    // From 4 to 27 the multiples of 3 are 6 to 27, eight rows, shown from the highest down because
    // of the sort.
    EXPECT_EQ(ids, (QList<qlonglong>{27, 24, 21, 18, 15, 12, 9, 6}));
}

TEST(DatabaseConditionsPostgres, NoValueInTheServerLogWithEveryStatementLogged)
{
    if (!dbtest::skipReason(OvDatabaseDriver::postgres).isEmpty())
        GTEST_SKIP() << dbtest::skipReason(OvDatabaseDriver::postgres).toStdString();
    QSqlDatabase db = dbtest::reference(OvDatabaseDriver::postgres);
    ASSERT_TRUE(dbtest::run(db, "ALTER SYSTEM SET log_statement = 'all'"));
    ASSERT_TRUE(dbtest::run(db, "SELECT pg_reload_conf()"));
    // The setting reaches new sessions once the server has read its files again.
    ASSERT_TRUE(dbtest::waitFor([] {
        QSqlDatabase probe = QSqlDatabase::cloneDatabase(
            dbtest::reference(OvDatabaseDriver::postgres), QStringLiteral("log_probe"));
        // Asks the server what a fresh session really has, since the reload above returns before
        // the setting is in force.
        const bool on = probe.open()
            && dbtest::rows(probe, "SHOW log_statement").value(0).value(0).toString() == u"all";
        probe.close();
        // The handle has to let go of the connection before removeDatabase, or Qt warns that it is
        // still in use.
        probe = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("log_probe"));
        return on;
    }));
    ASSERT_TRUE(dbtest::run(db, "DROP TABLE IF EXISTS logged"));
    ASSERT_TRUE(dbtest::run(db, "CREATE TABLE logged (id INTEGER PRIMARY KEY, t TEXT, n INTEGER)"));
    ASSERT_TRUE(
        dbtest::run(db, "INSERT INTO logged SELECT i, 'row ' || i, i FROM generate_series(1, 3000) AS s(i)"));
    // Taken after the table is filled, so only what the engine causes from here on is searched.
    const qint64 offset = dbtest::serverLogSize();

    // Filters, sorting and seeks (samples, far positions), a count, an edit, an export.
    const QStringList values{"Qu'ote%_\\ needle", "kappa-4711", "row 1234"};
    OvDatabaseTable table(dbtest::connection(OvDatabaseDriver::postgres), QStringLiteral("logged"),
        {.pageRows = 50, .sampleStride = 100});
    ASSERT_TRUE(table.setSortKeys({{.column = "t", .descending = true}}));
    ASSERT_TRUE(
        dbtest::waitOn(table, [&] { return table.isRowCountExact() && !table.status().sortInProgress; }));
    for (const QString &v : values) {
        // The second condition holds for all 3,000 rows. It is there to send a number that is easy
        // to find in a log.
        ASSERT_TRUE(table.setConditions({{.column = "t", .op = OvDatabaseCondition::contains, .value = v},
            {.column = "n", .op = OvDatabaseCondition::lessThan, .value = 9876543}}));
        ASSERT_TRUE(
            dbtest::waitOn(table, [&] { return table.isRowCountExact() && !table.status().sortInProgress; }));
    }
    ASSERT_TRUE(
        table.setConditions({{.column = "t", .op = OvDatabaseCondition::greaterThan, .value = "row 1500"}}));
    // "row 1501" to "row 3000" alone are 1,500 matches, so the positions up to 1230 asked for next
    // exist.
    ASSERT_TRUE(dbtest::waitOn(table, [&] {
        return table.isRowCountExact() && table.status().positioning == OvDatabaseTable::Positioning::sampled;
    }));
    table.requestRows(1200, 1230);
    ASSERT_TRUE(dbtest::waitOn(table, [&] { return table.isRowLoaded(1230); }));
    // The spy must listen before the edit is sent, or it could miss the answer. Its third argument
    // tells success and its fourth carries the message.
    QSignalSpy written(&table, &OvDatabaseTable::valueWritten);
    ASSERT_TRUE(table.setValue(1210, 1, QStringLiteral("edited-sigma-2077")));
    ASSERT_TRUE(dbtest::waitOn(table, [&] { return written.size() == 1; }));
    EXPECT_TRUE(written[0][2].toBool()) << written[0][3].toString().toStdString();

    const QString log = dbtest::serverLogSince(offset);
    // Without this, a log that recorded nothing would pass the checks that follow. PostgreSQL can
    // log bound parameters beside a statement, so those checks cover more than the statement text.
    EXPECT_TRUE(log.contains("execute")) << "the server logged no statement of the engine";
    for (const QString &v : values + QStringList{"9876543", "row 1500", "edited-sigma-2077"})
        EXPECT_FALSE(log.contains(v)) << v.toStdString() << " in the server's log";
    // And the live view of the server: what it shows as the session's statement.
    const auto activity = dbtest::rows(db, "SELECT query FROM pg_stat_activity WHERE query LIKE '%logged%'");
    for (const QVariantList &row : activity)
        EXPECT_FALSE(row.value(0).toString().contains("edited-sigma"))
            << row.value(0).toString().toStdString();
    // ALTER SYSTEM changes the whole server and outlasts this session, so the setting is taken
    // back and the files are read again for the tests that follow.
    ASSERT_TRUE(dbtest::run(db, "ALTER SYSTEM RESET log_statement"));
    ASSERT_TRUE(dbtest::run(db, "SELECT pg_reload_conf()"));
}

INSTANTIATE_TEST_SUITE_P(Drivers, DatabaseConditions, OV_BOTH_DRIVERS, driverName);
