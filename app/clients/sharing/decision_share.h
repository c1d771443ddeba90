#pragma once

#include "app/clients/pages/decision_image.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_context.h"
#include "app/ui/page/page_controller.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class QWidget;

// After a hearing decision is saved: the offer to send the client a picture of it. It asks whether
// to share, completes the office name, case number, client and opposing party (asking for what is
// missing), draws the notice and hands the PNG to the desktop, which saves it where the user picks.
// Nothing goes to the server and nothing is kept.
namespace rarade {

class ReportDesktop;

struct DecisionShareOptions {
    // Null: the system's.
    ReportDesktop *desktop = nullptr;
    // Empty: decision_image::decisionImage.
    std::function<Task<QByteArray>(QString title, std::vector<decision_image::Row> rows, bool arabic)> draw;
    // Empty: offline::writeLocalFile.
    std::function<Task<>(QString path, QByteArray bytes)> write;
};

// The image's rows from the details (office name, case number, client, opposing party) and the
// decision: the case number, the parties, the decision ("—" without one), the next hearing's day when
// there is one, and one row per urgent order.
std::vector<decision_image::Row> decisionImageRows(
    const std::array<QString, 4> &details, const Json &decision, bool arabic);

// The hearing row ("case_id", "office_name", "case_number", "client_name", "opponent_name") and the
// decision ("decision", "next_session_at", "urgent_orders"). It never fails outward: a failure after
// the first question shows one notice; a change of server, office, token or user ends it silently.
// It runs on the controller of the page that saved the decision: its dialogs open over its host(),
// and it ends with the page at whatever it waits for.
Task<> shareSessionPortal(
    PageController &page, Json hearing, Json decision, DecisionShareOptions options = {});

} // namespace rarade
