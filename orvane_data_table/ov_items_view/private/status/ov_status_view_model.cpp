#include "ov_items_view/private/status/ov_status_view_model.h"

#include "ov_items_view/private/core/ov_items_view_core.h"

#include <algorithm>

OvCoreStatusModel::OvCoreStatusModel(const OvItemsViewCore &core)
    : m_core(core)
{
}

int OvCoreStatusModel::categoryCount() const
{
    return m_core.front().hasStatusBar() ? m_core.front().statusCategoryCount() : 0;
}

QString OvCoreStatusModel::categoryText(int c) const
{
    return validCategory(c) ? m_core.front().statusCategoryText(c) : QString();
}

QRgb OvCoreStatusModel::categoryColor(int c) const
{
    return validCategory(c) ? QRgb(m_core.front().statusCategoryColor(c)) : 0;
}

bool OvCoreStatusModel::isCategoryDisplayed(int c) const
{
    return validCategory(c) && m_core.front().isStatusCategoryDisplayed(c);
}

void OvCoreStatusModel::setCategoryDisplayed(int c, bool displayed)
{
    if (validCategory(c))
        m_core.front().setStatusCategoryDisplayed(c, displayed);
}

int OvCoreStatusModel::displayedCount() const
{
    return m_core.displayedCount();
}

void OvCoreStatusModel::collectRows(
    const std::vector<int> &categories, std::vector<std::vector<int> *> &out, int from, int to) const
{
    const OvItemsViewFront &front = m_core.front();
    const int n = std::min(m_core.displayedCount(), std::max(0, to));
    for (int row = std::max(0, from); row < n; ++row) {
        const int s = m_core.sourceRow(row);
        for (std::size_t i = 0; i < categories.size(); ++i) {
            if (validCategory(categories[i]) && front.statusMatches(categories[i], s))
                out[i]->push_back(row);
        }
    }
}

int OvCoreStatusModel::firstRowIn(int category, int from, int to) const
{
    if (!validCategory(category))
        return -1;
    const int n = std::min(m_core.displayedCount(), std::max(0, to));
    for (int row = std::max(0, from); row < n; ++row) {
        if (m_core.front().statusMatches(category, m_core.sourceRow(row)))
            return row;
    }
    return -1;
}

QString OvCoreStatusModel::tooltipText(int c, int row) const
{
    if (!validCategory(c) || !m_core.validRow(row))
        return QString();
    return m_core.front().statusTooltip(c, m_core.sourceRow(row));
}

void OvCoreStatusModel::jumpTo(int row)
{
    if (m_core.validRow(row))
        m_core.front().statusJump(m_core.sourceRow(row));
}
