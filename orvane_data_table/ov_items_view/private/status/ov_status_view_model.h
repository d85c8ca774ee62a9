#pragma once
// Internal to the items view, not part of the API.
//
// The status side bar's view of an items view: the categories its front offers (read at each
// call, so the application may swap the settings) over the view's displayed rows.

#include "ov_items_view/private/status/ov_status_view.h"

class OvItemsViewCore;
class OvStatusFront;

class OvCoreStatusModel final : public OvStatusViewModel
{
public:
    explicit OvCoreStatusModel(const OvItemsViewCore &core);

    int categoryCount() const override;
    QString categoryText(int c) const override;
    QRgb categoryColor(int c) const override;
    bool isCategoryDisplayed(int c) const override;
    void setCategoryDisplayed(int c, bool displayed) override;
    int displayedCount() const override;
    void collectRows(const std::vector<int> &categories, std::vector<std::vector<int> *> &out, int from,
        int to) const override;
    int firstRowIn(int category, int from, int to) const override;
    QString tooltipText(int c, int row) const override;
    void jumpTo(int row) override;

private:
    bool validCategory(int c) const { return c >= 0 && c < categoryCount(); }
    OvStatusFront *status() const; // set wherever a category is valid

    const OvItemsViewCore &m_core;
};
