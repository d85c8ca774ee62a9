/*
 * Looks up visible columns by name and extends a view's sort keys with the row's key columns, so
 * ties cannot remain.
 */
#include "ov_database/private/ov_database_types.h"

#include <algorithm>

int OvDbSchema::indexOf(const QString &name) const
{
    // Stops before the hidden keys, so an implicit rowid yields -1.
    for (int i = 0; i < visibleCount; ++i)
        if (columns[i].name == name)
            return i;
    return -1;
}

QList<OvDbSortKey> OvDbViewDef::order(const OvDbSchema &schema) const
{
    QList<OvDbSortKey> all = sortKeys;
    const bool keysDescending = !sortKeys.isEmpty() && sortKeys.back().descending;
    for (const int key : schema.keys) {
        // Sort keys {2 descending} with schema keys {0, 2} give {2 descending, 0 descending}.
        const bool present = std::any_of(
            sortKeys.begin(), sortKeys.end(), [key](const OvDbSortKey &s) { return s.column == key; });
        if (!present)
            all.append({key, keysDescending});
    }
    return all;
}
