/*
 * Answers the status bar's questions by joining the categories of the view's current front with
 * the rows its pipeline displays. The front is fetched anew at each call; a null one counts as
 * zero categories, so validCategory then turns down every index before a category call reaches the
 * front. Rows come in as display rows and are turned into source rows before the front sees them.
 */
#include "ov_items_view/private/status/ov_status_view_model.h"

#include "ov_items_view/private/core/ov_items_view_core.h"

#include <algorithm>

OvCoreStatusModel::OvCoreStatusModel(const OvItemsViewCore &core)
    : m_core(core)
{
}

OvStatusFront *OvCoreStatusModel::status() const
{
    return m_core.front().statusFront();
}

int OvCoreStatusModel::categoryCount() const
{
    const OvStatusFront *front = status();
    return front ? front->statusCategoryCount() : 0;
}

QString OvCoreStatusModel::categoryText(int c) const
{
    return validCategory(c) ? status()->statusCategoryText(c) : QString();
}

QRgb OvCoreStatusModel::categoryColor(int c) const
{
    return validCategory(c) ? QRgb(status()->statusCategoryColor(c)) : 0;
}

bool OvCoreStatusModel::isCategoryDisplayed(int c) const
{
    return validCategory(c) && status()->isStatusCategoryDisplayed(c);
}

void OvCoreStatusModel::setCategoryDisplayed(int c, bool displayed)
{
    if (validCategory(c))
        status()->setStatusCategoryDisplayed(c, displayed);
}

int OvCoreStatusModel::displayedCount() const
{
    return m_core.pipeline.displayedCount();
}

void OvCoreStatusModel::collectRows(
    const std::vector<int> &categories, std::vector<std::vector<int> *> &out, int from, int to) const
{
    // May be null here; the validCategory test in the loop comes first and keeps it from being
    // dereferenced.
    const OvStatusFront *front = status();
    // Clamps the range to the rows there are: with 100 displayed rows, from -5 to 400 reads rows 0
    // to 99, and a negative end reads none.
    const int n = std::min(m_core.pipeline.displayedCount(), std::max(0, to));
    for (int row = std::max(0, from); row < n; ++row) {
        const int s = m_core.pipeline.sourceRow(row);
        for (std::size_t i = 0; i < categories.size(); ++i) {
            // A row that belongs to two categories goes into both lists. Walking the rows upwards
            // keeps each list ascending.
            if (validCategory(categories[i]) && front->statusMatches(categories[i], s))
                out[i]->push_back(row);
        }
    }
}

int OvCoreStatusModel::firstRowIn(int category, int from, int to) const
{
    if (!validCategory(category))
        return -1;
    const int n = std::min(m_core.pipeline.displayedCount(), std::max(0, to));
    for (int row = std::max(0, from); row < n; ++row) {
        if (status()->statusMatches(category, m_core.pipeline.sourceRow(row)))
            return row;
    }
    return -1;
}

QString OvCoreStatusModel::tooltipText(int c, int row) const
{
    // The row is checked before sourceRow maps it, so a stale display row gives an empty text.
    if (!validCategory(c) || !m_core.pipeline.validRow(row))
        return QString();
    return status()->statusTooltip(c, m_core.pipeline.sourceRow(row));
}

void OvCoreStatusModel::jumpTo(int row)
{
    if (m_core.pipeline.validRow(row))
        status()->statusJump(m_core.pipeline.sourceRow(row));
}
