#pragma once
// OvRowSourceTester: checks a row source against the contract of ov_row_source.h, as
// QAbstractItemModelTester checks a Qt item model. Made over a source, it checks the source at
// once and after every notice the source sends: counts, keys, rows at hand and notices against
// each other and against what it saw before. checkRefusals() asks the source for what it must
// refuse (rows out of range, moves that cannot be made) and checks that nothing changed.
//
//   OvRowSourceTester tester(source, columns);     // the tester listens to the source now
//   model.insertRows(3, 2);                        // every notice is checked as it comes
//   tester.checkRefusals();
//   EXPECT_TRUE(tester.failures().isEmpty()) << tester.failures().join(u'\n').toStdString();
//
// A failure is one line, "rule: what happened", with the rules:
//   count        rowCount() is not negative
//   keys-unique  rows at hand have keys of their own
//   keys-stable  a notice other than reset leaves every row it does not name with its key
//                (rows after an insertion, removal or move shifted with their keys)
//   notice-range a notice names rows that exist, and the count follows it (insertions and
//                removals change it by their count, other notices not at all)
//   loaded       the rows rowsLoaded names are at hand
//   window       with windowedRows, loadedRowOfKey finds every row at hand by its key
//   tree         childCount is not negative; subtreeEnd is -1 or after its row, within the
//                rows; showsOpenNodesOnly and hasTreeRows do not come together
//   notice       a notice that offers a way out says what it is about
//   refuse       a row out of range cannot be edited, written or moved, a move of no rows is
//                refused, and a refused call changes nothing and sends no notice
//
// The tester is the source's listener while it lives (a source has one): it forwards every
// notice to the listener it found, so it may watch a source a view shows; destroy it before
// that view. Everything runs on the UI thread.

#include "ov_data_table_export.h"
#include "ov_items_view/ov_items_view_column_def.h"
#include "ov_items_view/ov_row_source.h"

#include <QStringList>

#include <functional>
#include <vector>

// Checks a row source against its contract while it lives (the rules: ov_row_source_tester.h); made over the
// source, destroyed before the source.
class OV_DATA_TABLE_EXPORT OvRowSourceTester final : private OvRowSourceListener
{
public:
    // `columns`: the columns the source is shown with (edits are asked of them).
    explicit OvRowSourceTester(OvRowSource &source, OvColumns columns = {});
    ~OvRowSourceTester();
    OvRowSourceTester(const OvRowSourceTester &) = delete;
    OvRowSourceTester &operator=(const OvRowSourceTester &) = delete;

    // The broken rules so far, one line each; empty while the source keeps the contract.
    const QStringList &failures() const { return m_failures; }
    // Told of every failure as it is found (a test may fail at once).
    std::function<void(const QString &failure)> onFailure;

    // Checks the source as it stands (after a change the source did not announce, call it).
    void check();
    // Asks for what the source must refuse; every answer that is not a refusal, and every
    // change a refused call made, is a failure.
    void checkRefusals();

private:
    // OvRowSourceListener: each notice is checked against what the tester saw before it.
    void sourceRowsChanged(int first, int last) override;
    void sourceRowsInserted(int first, int count) override;
    void sourceRowsRemoved(int first, int count) override;
    void sourceRowsMoved(int first, int count, int to) override;
    void sourceReset() override;
    void sourceRowsLoaded(int first, int last) override;
    void sourceHeadersChanged() override;
    void sourceEditFailed(int row, const QString &columnId, const QString &message) override;
    void appendHeldKeys(std::vector<OvRowKey> &keys) const override;
    void sourceNoticeChanged() override;

    struct Row
    {
        bool loaded = false;
        OvRowKey key = 0;
    };
    void fail(const char *rule, const QString &what);
    std::vector<Row> snapshot() const;
    // The rows as they stood before the notice, mapped to where the notice says they went
    // (-1: gone), against the rows now.
    void expectKeysFollow(const std::vector<int> &newRowOfOld, const char *notice);
    void checkRange(int first, int last, int count, const char *notice);

    OvRowSource *m_source;
    OvColumns m_columns;
    OvRowSourceListener *m_forward;
    std::vector<Row> m_rows; // as the tester saw them last
    int m_notices = 0; // notices heard, to see a refused call send none
    QStringList m_failures;
};
