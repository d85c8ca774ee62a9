/*
 * Gives a row source the behaviour of a flat, read-only list whose rows are at hand, so a subclass
 * overrides only where it differs. The defaults build on each other: cell text, edit text and sort
 * keys come from cellValue(), and the block calls loop over the single-row ones. The notice
 * helpers work the other way, handing a change to the one listener within the same call. The
 * listener may read the source right then, so the change must be complete before it is reported.
 */
#include "ov_items_view/ov_row_source.h"

#include "ov_items_view/ov_items_view_column_def.h"

#include <algorithm>
#include <limits>

OvRowSource::~OvRowSource() = default;

QString OvRowSource::cellText(int row, const OvItemsViewColumnDefBase &column) const
{
    return cellValue(row, column).toText();
}

OvValue OvRowSource::sortValue(int row, const OvItemsViewSortDefBase &sortDef) const
{
    if (!sortDef.column)
        return OvValue();
    OvValue v = cellValue(row, *sortDef.column);
    // A null cell sorts as empty text; a null key is returned as such only for a definition
    // without a column.
    return v.isNull() ? OvValue(QString()) : v;
}

double OvRowSource::rowHeight(int) const
{
    return std::numeric_limits<double>::quiet_NaN();
}

void OvRowSource::rowHeights(const std::uint32_t *rows, std::size_t count, double *heights) const
{
    // Goes through the virtual rowHeight(), so overriding that alone is enough; heights[i] belongs
    // to rows[i], and both arrays need room for `count` entries.
    for (std::size_t i = 0; i < count; ++i)
        heights[i] = rowHeight(int(rows[i]));
}

void OvRowSource::sortValues(const OvItemsViewSortDefBase &sortDef, const std::uint32_t *rows,
    std::size_t count, OvValue *values) const
{
    for (std::size_t i = 0; i < count; ++i)
        values[i] = sortValue(int(rows[i]), sortDef);
}

bool OvRowSource::rowBackgroundColor(int, unsigned *) const
{
    return false;
}

QString OvRowSource::rowText(int) const
{
    return QString();
}

bool OvRowSource::isRowLoaded(int) const
{
    return true;
}

void OvRowSource::fetchRows(int, int)
{
}

int OvRowSource::childCount(int) const
{
    return 0;
}

bool OvRowSource::isExpanded(int) const
{
    return false;
}

void OvRowSource::setExpanded(int, bool)
{
}

int OvRowSource::treeLevel(int, const OvItemsViewColumnDefBase &) const
{
    return 0;
}

void OvRowSource::sort(const std::vector<const OvItemsViewSortDefBase *> &)
{
}

// A source that sets windowedRows must override this: -1 says that no row at hand has the key.
int OvRowSource::loadedRowOfKey(OvRowKey) const
{
    return -1;
}

bool OvRowSource::allParentsExpanded(int) const
{
    return true;
}

int OvRowSource::subtreeEnd(int) const
{
    return -1;
}

OvRowFilter::~OvRowFilter() = default;

bool OvRowFilter::appendPassingRows(std::vector<std::uint32_t> &, bool, bool) const
{
    return false;
}

bool OvRowSource::canEdit(int row, const OvItemsViewColumnDefBase &column) const
{
    // With 3 rows, rows 0 to 2 pass and -1 or 3 is refused before the column is asked.
    return row >= 0 && row < rowCount() && column.hasEditor();
}

QString OvRowSource::editText(int row, const OvItemsViewColumnDefBase &column) const
{
    return cellText(row, column);
}

// Refuses without calling refuse(), so takeRefusal() gives no reason unless a subclass sets one.
bool OvRowSource::setCellValue(int, const OvItemsViewColumnDefBase &, const OvValue &)
{
    return false;
}

bool OvRowSource::cellStyle(int, const OvItemsViewColumnDefBase &, OvCellStyle *) const
{
    return false;
}

QString OvRowSource::cellToolTip(int, const OvItemsViewColumnDefBase &) const
{
    return QString();
}

bool OvRowSource::setCellChecked(int, const OvItemsViewColumnDefBase &, bool)
{
    return false;
}

bool OvRowSource::canMoveRows(const std::vector<int> &, int) const
{
    return false;
}

bool OvRowSource::moveRows(const std::vector<int> &, int, OvDropPosition)
{
    return false;
}

// ---- notices --------------------------------------------------------------------------------

void OvRowSource::rowsChanged(int first, int last)
{
    if (m_listener)
        m_listener->sourceRowsChanged(first, last);
}
void OvRowSource::rowsInserted(int first, int count)
{
    if (m_listener)
        m_listener->sourceRowsInserted(first, count);
}
void OvRowSource::rowsRemoved(int first, int count)
{
    if (m_listener)
        m_listener->sourceRowsRemoved(first, count);
}
// `to` counts without the moved rows: of rows 0 1 2 3 4, moving (1, 2) to 2 leaves 0 3 4 and then
// gives 0 3 1 2 4.
void OvRowSource::rowsMoved(int first, int count, int to)
{
    if (m_listener)
        m_listener->sourceRowsMoved(first, count, to);
}
void OvRowSource::reset()
{
    if (m_listener)
        m_listener->sourceReset();
}
void OvRowSource::rowsLoaded(int first, int last)
{
    if (m_listener)
        m_listener->sourceRowsLoaded(first, last);
}
void OvRowSource::headersChanged()
{
    if (m_listener)
        m_listener->sourceHeadersChanged();
}
// The message travels with the call and leaves m_refusal alone, which holds only the reason for a
// write refused at once.
void OvRowSource::editFailed(int row, const QString &columnId, const QString &message)
{
    if (m_listener)
        m_listener->sourceEditFailed(row, columnId, message);
}
void OvRowSource::noticeChanged()
{
    if (m_listener)
        m_listener->sourceNoticeChanged();
}

std::unique_ptr<OvRowExportReader> OvRowSource::exportReader(const OvRowExportRequest &) const
{
    return nullptr;
}

OvRowExportReader::~OvRowExportReader() = default;
