/*
 * Collects change bits until take() hands them over, along with two narrower records: a single row
 * splice and the rows whose values changed. Every mark goes through markChanged(), where
 * m_inSplice and m_inRowValues tell a narrowed change from a broad one that overrules the record.
 * The listener is called synchronously from there.
 */
#include "ov_items_view/private/changes/ov_change_log.h"

#include <utility>

void OvChangeLog::markChanged(OvChanges what)
{
    // Any other change of the rows makes a recorded splice meaningless.
    if (!m_inSplice && (ovHas(what, OvChange::items) || ovHas(what, OvChange::order)))
        m_splice.reset();
    // Stays set until take(), so one unnamed value change outweighs rows named before or after it.
    if (!m_inRowValues && ovHas(what, OvChange::values))
        m_allValues = true;
    m_pending |= what;
    if (m_listener)
        m_listener->stateChanged(what);
}

// Returns only the bits, so read the splice and the rows first.
OvChanges OvChangeLog::take()
{
    m_splice.reset();
    m_valueRows.clear();
    m_allValues = false;
    m_named = false;
    clearNamedRows();
    return std::exchange(m_pending, 0u);
}

void OvChangeLog::addValueRow(int row)
{
    if (!m_allValues)
        m_valueRows.push_back(row);
}

void OvChangeLog::clearNamedRows()
{
    m_namedSourceRows.clear();
    m_namedKeys.clear();
}

void OvChangeLog::markSomeRowValues()
{
    m_inRowValues = true;
    markChanged(OvChange::values);
    m_inRowValues = false;
}

void OvChangeLog::markRowValues(int row)
{
    addValueRow(row);
    markSomeRowValues();
}

void OvChangeLog::markSourceRowValues(const std::vector<int> &sourceRows)
{
    // With 60 held, 4 more fit; 5 more store none and make all values stale.
    if (m_namedSourceRows.size() + sourceRows.size() > kNamedRowsKept) {
        markChanged(OvChange::values); // many at once: every row's cells
        return;
    }
    m_namedSourceRows.insert(m_namedSourceRows.end(), sourceRows.begin(), sourceRows.end());
    m_named = true;
    markSomeRowValues();
}

void OvChangeLog::markKeyValues(OvRowKey key)
{
    if (m_namedKeys.size() >= kNamedRowsKept) {
        markChanged(OvChange::values); // many at once: every row's cells
        return;
    }
    m_namedKeys.push_back(key);
    m_named = true;
    markSomeRowValues();
}

std::optional<std::vector<int>> OvChangeLog::pendingValueRows() const
{
    if (m_allValues || !ovHas(m_pending, OvChange::values) || ovHas(m_pending, OvChange::items)
        || ovHas(m_pending, OvChange::order))
        return std::nullopt;
    // May repeat a row, and includes named rows only after addValueRow() received them.
    return m_valueRows;
}

void OvChangeLog::noteSplice(int at, int removed, int inserted)
{
    // Read before markChanged() sets the items bit, which would make this always false.
    const bool first = !ovHas(m_pending, OvChange::items) && !ovHas(m_pending, OvChange::order);
    m_inSplice = true;
    markChanged(OvChange::items);
    m_inSplice = false;
    if (first)
        m_splice = OvRowSplice{at, removed, inserted};
    else
        m_splice.reset();
}
