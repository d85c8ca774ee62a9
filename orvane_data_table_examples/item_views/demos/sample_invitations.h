#pragma once
// Invitation overview: 500 random invitees with the state of their invitation. The status cell
// is a custom widget whose popup changes the state; the status side bar shows a tick per
// invitee of the chosen states.

#include "ov_items_view/ov_items_view.h"
#include "ov_random_data_generators/addresses/ov_random_address_generator.h"

#include <QCoreApplication>
#include <QWidget>

#include <memory>
#include <vector>

class ExampleView;
class OvPopupController;

enum class InvitationStatus { noAction, invitationSend, accepted, declined, addressWrong };

// "InvitationStatus.accepted": the enumeration's name, a full stop and the value's name. The
// status column sorts by it.
QString invitationStatusText(InvitationStatus status);

struct InvitationStatusItemViewModel
{
    RandomAddress address;
    InvitationStatus invitationsStatus = InvitationStatus::noAction;

    QString toString() const { return address.firstName + u' ' + address.lastName; }
};
using InvitationItem = std::shared_ptr<InvitationStatusItemViewModel>;

class SampleInvitations : public QWidget
{
    Q_OBJECT
public:
    explicit SampleInvitations(QWidget *parent = nullptr);

    static constexpr int kInvitees = 500;

    OvItemsView<InvitationItem> *itemsView() const { return m_view; }
    ExampleView *exampleView() const { return m_frame; }
    std::vector<InvitationItem> &items() { return m_items; }
    OvColumnDefs<InvitationItem> &columnDefs() { return m_columnDefs; }
    OvItemsViewSettings<InvitationItem> &settings() { return m_settings; }

    // What a label of the status chooser does: the new state, the chooser closed, the page
    // (cells, status bar) shown again.
    void changeStatus(const InvitationItem &item, InvitationStatus status, OvPopupController *controller);

private:
    QWidget *buildInvitationStatus(const OvBuildContext &context, const InvitationItem &item);
    QWidget *buildPopup(const InvitationItem &item, OvPopupController *controller);

    std::vector<InvitationItem> m_items;
    OvColumnDefs<InvitationItem> m_columnDefs;
    OvItemsViewSettings<InvitationItem> m_settings;
    OvItemsView<InvitationItem> *m_view = nullptr;
    ExampleView *m_frame = nullptr;
};

// The coloured label of a state, with a drop-down arrow when `arrow`. With `onTap` it shows
// the click cursor and handles its taps.
QWidget *buildInvitationStatusLabel(
    InvitationStatus status, bool arrow, std::function<void()> onTap = {}, QWidget *parent = nullptr);

class SampleInvitationsHelp
{
    Q_DECLARE_TR_FUNCTIONS(SampleInvitationsHelp)
public:
    static QString getCode();
    static QWidget *buildHelp();
};
