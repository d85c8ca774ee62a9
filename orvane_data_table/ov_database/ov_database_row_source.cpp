#include "ov_database/ov_database_row_source.h"

#include "ov_database/private/ov_database_export_reader.h"
#include "ov_items_view/ov_items_view_sort_def.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>

namespace {

// Rows not held answer keys with the top bit set and their position below it: no integer key
// short of -2^63 + 2^31 and no hashed key (top bit cleared) can equal one.
constexpr OvRowKey kPlaceholderKeyBit = OvRowKey(1) << 63;

// How far around the last window a key is looked for: the engine's held pages lie there.
constexpr int kKeySearchMargin = 4096;

bool isInteger(QMetaType type)
{
    return ovIsIntegerMetaType(type.id());
}

bool isNumber(QMetaType type)
{
    return isInteger(type) || type.id() == QMetaType::Double || type.id() == QMetaType::Float;
}

// What an edited text is written as: a number for a number column when it reads as one (the
// database refuses or converts anything else with its own message), the text otherwise.
QVariant editedValue(const OvValue &value, QMetaType type)
{
    if (value.isBool())
        return value.toBool(); // a tick: each driver writes its own boolean (SQLite: 1 or 0)
    if (!value.isText())
        return value.isNull() ? QVariant() : QVariant(value.toText());
    const QString text = value.toText().trimmed();
    bool ok = false;
    if (isInteger(type)) {
        const qlonglong n = text.toLongLong(&ok);
        if (ok)
            return n;
    } else if (isNumber(type)) {
        const double d = text.toDouble(&ok);
        if (ok)
            return d;
    }
    return value.toText();
}

} // namespace

OvDatabaseRowSource::OvDatabaseRowSource(const OvDatabaseConnection &connection, const QString &table,
    const OvDatabaseTable::Args &args, QObject *parent)
    : QObject(parent)
    , m_table(new OvDatabaseTable(connection, table, args, this))
    , m_pageRows(std::max(1, args.pageRows))
{
    connect(m_table, &OvDatabaseTable::opened, this, &OvDatabaseRowSource::onOpened);
    connect(m_table, &OvDatabaseTable::rowsArrived, this, &OvDatabaseRowSource::onRowsArrived);
    connect(m_table, &OvDatabaseTable::rowCountChanged, this,
        [this](int oldCount, int newCount, bool) { onRowCountChanged(oldCount, newCount); });
    connect(m_table, &OvDatabaseTable::rowsReset, this, &OvDatabaseRowSource::onReset);
    connect(m_table, &OvDatabaseTable::valueWritten, this, &OvDatabaseRowSource::onValueWritten);
    connect(m_table, &OvDatabaseTable::statusChanged, this, &OvDatabaseRowSource::statusChanged);
    connect(m_table, &OvDatabaseTable::statusChanged, this, &OvDatabaseRowSource::updateNotice);
    connect(m_table, &OvDatabaseTable::readErrorChanged, this, &OvDatabaseRowSource::updateNotice);
}

OvDatabaseRowSource::~OvDatabaseRowSource()
{
    // The engine stops its worker before anything of this object goes: no signal reaches a
    // half-destroyed source.
    delete m_table;
}

// ---- columns ------------------------------------------------------------------------------------

OvColumns OvDatabaseRowSource::columns(const ColumnArgs &args) const
{
    OvColumns result;
    QStringList names = args.shown;
    if (names.isEmpty()) {
        for (const OvDatabaseTable::Column &c : m_columns)
            names << c.name;
    }
    for (const QString &name : std::as_const(names)) {
        const int index = m_columnByName.value(name, -1);
        if (index < 0)
            continue;
        const OvDatabaseTable::Column &c = m_columns[index];
        const bool number = isNumber(c.type);
        const bool check = c.type.id() == QMetaType::Bool;
        const double width = args.widths.value(name, number || check ? 100 : 160);
        result.push_back(OvItemsViewColumnDefBase::create({.id = name,
            .header = args.headers.value(name, name),
            .columnWidth = width,
            .allowSorting = true,
            .editable = args.editable.contains(name),
            .alignment
            = check ? Qt::AlignCenter : (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
            .columnType = check ? std::optional(CdItemsViewColumnTypes::bool_) : std::nullopt}));
    }
    return result;
}

int OvDatabaseRowSource::columnIndex(const OvItemsViewColumnDefBase &column) const
{
    return m_columnByName.value(column.id, -1);
}

void OvDatabaseRowSource::onOpened()
{
    m_columns = m_table->columns();
    m_columnByName.clear();
    int keys = 0;
    int integerKeys = 0;
    for (int i = 0; i < m_columns.size(); ++i) {
        m_columnByName.insert(m_columns[i].name, i);
        if (m_columns[i].isKey) {
            ++keys;
            integerKeys += isInteger(m_columns[i].type) ? 1 : 0;
        }
    }
    // SQLite's hidden rowid is an integer key that columns() does not list.
    m_singleIntegerKey = (keys == 1 && integerKeys == 1) || keys == 0;
    m_opened = true;
    emit opened();
}

// ---- rows ---------------------------------------------------------------------------------------

int OvDatabaseRowSource::rowCount() const
{
    return m_table->rowCount();
}

bool OvDatabaseRowSource::isRowCountExact() const
{
    return m_table->isRowCountExact();
}

bool OvDatabaseRowSource::isRowLoaded(int row) const
{
    return m_table->isRowLoaded(row);
}

void OvDatabaseRowSource::fetchRows(int first, int last)
{
    // The grid asks after every layout pass for its whole band: that band is the engine's
    // window. The same band again changes nothing, unless the connection is down: then a fetch
    // is what tries it again (the engine waits a second between attempts).
    if (first == m_fetchFirst && last == m_fetchLast
        && m_table->status().connection == OvDatabaseTable::ConnectionState::connected)
        return;
    m_fetchFirst = first;
    m_fetchLast = last;
    m_table->requestRows(first, last);
}

OvRowKey OvDatabaseRowSource::keyFromValues(const QVariantList &values) const
{
    if (m_singleIntegerKey && values.size() == 1)
        return OvRowKey(values.front().toLongLong());
    // Composite or text keys: a hash of the values' text forms, with the top bit cleared.
    OvRowKey h = 1469598103934665603ull; // FNV-1a over the UTF-16 units, values separated
    for (const QVariant &v : values) {
        const QString text = v.toString();
        for (const QChar ch : text) {
            h ^= ch.unicode();
            h *= 1099511628211ull;
        }
        h ^= 0x1F;
        h *= 1099511628211ull;
    }
    return h & ~kPlaceholderKeyBit;
}

OvRowKey OvDatabaseRowSource::rowKey(int row) const
{
    const QVariantList key = m_table->keyOf(row);
    if (key.isEmpty())
        return kPlaceholderKeyBit | OvRowKey(std::uint32_t(row));
    return keyFromValues(key);
}

int OvDatabaseRowSource::loadedRowOfKey(OvRowKey key) const
{
    // Near the window the view asked for last first (the start before it asked), then the other
    // pages the table holds.
    const int n = rowCount();
    const int first = std::max(0, std::max(m_fetchFirst, 0) - kKeySearchMargin);
    const int last = std::min(n - 1, std::max(m_fetchLast, 0) + kKeySearchMargin);
    for (int r = first; r <= last; ++r) {
        if (m_table->isRowLoaded(r) && rowKey(r) == key)
            return r;
    }
    for (int page = 0; page < n; page += m_pageRows) {
        if ((page >= first && page + m_pageRows - 1 <= last) || !m_table->isRowLoaded(page))
            continue;
        for (int r = page; r < std::min(n, page + m_pageRows); ++r) {
            if ((r < first || r > last) && m_table->isRowLoaded(r) && rowKey(r) == key)
                return r;
        }
    }
    return -1;
}

const OvDatabaseRowSource::PendingEdit *OvDatabaseRowSource::pendingEdit(int row, int column) const
{
    if (m_edits.isEmpty())
        return nullptr;
    const OvRowKey key = rowKey(row);
    // The newest edit of the cell wins.
    for (auto it = m_edits.crbegin(); it != m_edits.crend(); ++it) {
        if (it->key == key && it->column == column)
            return &*it;
    }
    return nullptr;
}

OvValue OvDatabaseRowSource::cellValue(int row, const OvItemsViewColumnDefBase &column) const
{
    const int c = columnIndex(column);
    if (c < 0 || !m_table->isRowLoaded(row))
        return OvValue();
    if (const PendingEdit *edit = pendingEdit(row, c))
        return toValue(edit->value, m_columns[c].type);
    return toValue(m_table->value(row, c), m_columns[c].type);
}

QString OvDatabaseRowSource::rowText(int row) const
{
    if (m_columns.isEmpty() || !m_table->isRowLoaded(row))
        return QString();
    return toValue(m_table->value(row, 0)).toText();
}

OvValue OvDatabaseRowSource::toValue(const QVariant &value, QMetaType columnType)
{
    if (columnType.id() != QMetaType::Bool || value.isNull())
        return toValue(value);
    if (value.metaType().id() == QMetaType::QString) {
        // A text stored in a boolean column (SQLite takes anything): the usual spellings count.
        const QString text = value.toString().trimmed().toLower();
        if (text == u"true" || text == u"t" || text == u"1")
            return true;
        if (text == u"false" || text == u"f" || text == u"0")
            return false;
        return toValue(value);
    }
    bool ok = false;
    const qlonglong n = value.toLongLong(&ok);
    return ok ? OvValue(n != 0) : toValue(value);
}

OvValue OvDatabaseRowSource::toValue(const QVariant &value)
{
    if (value.isNull())
        return OvValue();
    // Dates and times as the database wrote them; a blob by its size, never its bytes.
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        return value.toTime().toString(Qt::ISODate);
    case QMetaType::QByteArray:
        return QStringLiteral("%1 bytes").arg(value.toByteArray().size());
    default:
        return ovValueFromVariant(value);
    }
}

// ---- notices from the engine --------------------------------------------------------------------

void OvDatabaseRowSource::onRowCountChanged(int oldCount, int newCount)
{
    // A count corrected by reading or counting: rows come or go at the end, so the rows above
    // (and the first one in sight) keep their places.
    if (newCount > oldCount)
        rowsInserted(oldCount, newCount - oldCount);
    else if (newCount < oldCount)
        rowsRemoved(newCount, oldCount - newCount);
}

void OvDatabaseRowSource::onRowsArrived(int first, int last)
{
    // Confirmed edits of these rows were read back: the held values show them now.
    if (!m_edits.isEmpty()) {
        m_edits.removeIf([&](const PendingEdit &e) {
            if (!e.confirmed)
                return false;
            for (int r = first; r <= last; ++r) {
                if (rowKey(r) == e.key)
                    return true;
            }
            return false;
        });
    }
    rowsLoaded(first, last);
}

void OvDatabaseRowSource::onReset()
{
    // Every row was read afresh (new order, filter, or after an edit of a sort column).
    m_edits.removeIf([](const PendingEdit &e) { return e.confirmed; });
    m_fetchFirst = m_fetchLast = -1;
    reset();
}

// ---- sorting and filtering ----------------------------------------------------------------------

void OvDatabaseRowSource::sort(const std::vector<const OvItemsViewSortDefBase *> &sortDefs)
{
    OvDatabaseSortKeys keys;
    for (const OvItemsViewSortDefBase *def : sortDefs) {
        if (!def || !def->column || def->direction == OvItemsViewSortDirections::none)
            continue;
        keys.append(
            {.column = def->column->id, .descending = def->direction == OvItemsViewSortDirections::desc});
    }
    // The engine refuses names the table does not have and keeps its order.
    m_table->setSortKeys(keys);
}

bool OvDatabaseRowSource::setConditions(const OvDatabaseConditions &conditions)
{
    if (!m_table->setConditions(conditions))
        return false;
    emit conditionsChanged();
    return true;
}

// ---- notices ------------------------------------------------------------------------------------

OvSourceNotice OvDatabaseRowSource::notice() const
{
    const QString why = m_table->errorString().section(u'\n', 0, 0);
    switch (m_table->status().connection) {
    case OvDatabaseTable::ConnectionState::disconnected:
        return {QCoreApplication::translate("OvDatabase",
                    "The connection to the database was lost: %1 Rows in sight come back when it returns.")
                    .arg(why),
            OvSourceNotice::retry};
    case OvDatabaseTable::ConnectionState::failed:
        return {QCoreApplication::translate("OvDatabase", "The table cannot be shown: %1").arg(why),
            OvSourceNotice::retry};
    case OvDatabaseTable::ConnectionState::opening:
    case OvDatabaseTable::ConnectionState::connected:
        break;
    }
    const OvDatabaseTable::ReadError error = m_table->readError();
    if (!error)
        return {};
    unsigned actions = 0;
    if (error.actions & OvDatabaseTable::ReadError::retry)
        actions |= OvSourceNotice::retry;
    if (error.actions & OvDatabaseTable::ReadError::clearFilter)
        actions |= OvSourceNotice::clearFilter;
    if (error.actions & OvDatabaseTable::ReadError::cancelSort)
        actions |= OvSourceNotice::cancelSort;
    return {error.message, actions};
}

void OvDatabaseRowSource::noticeAction(OvSourceNotice::Action action)
{
    switch (action) {
    case OvSourceNotice::retry:
        m_table->retry();
        break;
    case OvSourceNotice::clearFilter:
        setConditions({});
        break;
    case OvSourceNotice::cancelSort:
        break; // the view has sorted by none
    }
}

void OvDatabaseRowSource::updateNotice()
{
    const OvSourceNotice now = notice();
    if (now == m_notice)
        return;
    m_notice = now;
    noticeChanged();
}

// ---- export -------------------------------------------------------------------------------------

std::unique_ptr<OvRowExportReader> OvDatabaseRowSource::exportReader(const OvRowExportRequest &request) const
{
    std::shared_ptr<const OvDbReadSnapshot> snapshot = m_table->readSnapshot();
    if (!snapshot)
        return nullptr;
    QStringList ids;
    for (const auto &column : request.columns)
        ids << (column ? column->id : QString());
    OvDatabaseExportReader::Args args;
    if (!request.allRows) {
        args.targets.reserve(qsizetype(request.rows.size()));
        for (std::size_t i = 0; i < request.rows.size(); ++i) {
            const int row = request.rows[i];
            const OvRowKey key = i < request.keys.size() ? request.keys[i] : kPlaceholderKeyBit;
            // A held row is found again by key, wherever it is by then; a row that was not
            // held is known only by its place in the order.
            if (!(key & kPlaceholderKeyBit) && m_table->isRowLoaded(row) && rowKey(row) == key)
                args.targets.append(OvDatabaseExportReader::Target{row, m_table->keyOf(row)});
            else
                args.targets.append(OvDatabaseExportReader::Target{row, {}});
        }
        if (args.targets.isEmpty())
            return nullptr; // nothing chosen: the view's own path writes the header line alone
    }
    return std::make_unique<OvDatabaseExportReader>(std::move(snapshot), ids, std::move(args));
}

// ---- editing ------------------------------------------------------------------------------------

bool OvDatabaseRowSource::canEdit(int row, const OvItemsViewColumnDefBase &column) const
{
    return column.editable && columnIndex(column) >= 0 && m_table->isRowLoaded(row)
        && m_table->status().connection == OvDatabaseTable::ConnectionState::connected;
}

bool OvDatabaseRowSource::setCellValue(int row, const OvItemsViewColumnDefBase &column, const OvValue &value)
{
    const int c = columnIndex(column);
    if (c < 0 || !column.editable)
        return refuse(
            QCoreApplication::translate("OvDatabase", "The column %1 cannot be edited.").arg(column.id));
    const QVariant v = editedValue(value, m_columns[c].type);
    const OvRowKey key = rowKey(row);
    if (!m_table->setValue(row, c, v))
        return refuse(m_table->errorString()); // not held, no connection: refused now, nothing changed
    m_edits.append({key, row, c, v, false});
    return true;
}

void OvDatabaseRowSource::onValueWritten(int row, int column, bool ok, const QString &message)
{
    // Answers come in the order the writes went out.
    const qsizetype at = std::find_if(m_edits.cbegin(), m_edits.cend(), [&](const PendingEdit &e) {
        return !e.confirmed && e.row == row && e.column == column;
    }) - m_edits.cbegin();
    if (at >= m_edits.size())
        return;
    if (ok) {
        m_edits[at].confirmed = true;
        return;
    }
    const PendingEdit edit = m_edits.takeAt(at);
    // The row may have moved since (a sort finished meanwhile): report where it is now.
    int shownRow = m_table->isRowLoaded(edit.row) && rowKey(edit.row) == edit.key ? edit.row : -1;
    if (shownRow < 0)
        shownRow = loadedRowOfKey(edit.key);
    const QString columnId = m_columns.value(column).name;
    editFailed(shownRow, columnId,
        message.isEmpty() ? QCoreApplication::translate("OvDatabase", "The database refused the value.")
                          : message);
}
