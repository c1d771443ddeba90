#pragma once

#include "app/administration/governance_panel_controller.h"
#include "app/core/json.h"
#include "app/core/task.h"
#include "app/core/url.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

// The loading of the platform owner's agreement versions as rows, the drafting of a version and the
// review of a draft under a proof; what the review dialog shows of one version.
namespace rarade {

class RecordListModel;
class Strings;

namespace reviewed_agreements {

// The purposes a draft offers, value to catalog label, in the drop-down's order.
url::QueryItems purposeOptions();
// The purposes a draft is posted with for the one chosen: "branch_combined" stands for the five
// legal purposes, any other for itself.
QStringList purposesOf(const QString &chosen);

} // namespace reviewed_agreements

// What the review dialog shows of one version.
struct ReviewedVersion {
    // "Version: 3 · Draft".
    QString versionLine;
    QString textHash;
    QString text;

    static ReviewedVersion of(const Strings &strings, const Json &version);
};

// Closes accepted only through its confirm button, which waits for both boxes; Escape, closing and
class ReviewedAgreementsPanelController : public GovernancePanelController {
    Q_OBJECT
public:
    ReviewedAgreementsPanelController(PageContext context, QWidget *panel);

    // Reads the list the first time the panel is shown.
    void start();
    void reload();
    // The template's draft form, then its post and a reload.
    void draft();
    // The review of the version in this row: the dialog, the attestation, a proof, the post.
    void review(int row);

    RecordListModel &versions() const { return *versions_; }
    // The last list read's failure; empty once a read succeeds.
    const QString &error() const { return error_; }
    // A read has been asked and its answer is not applied yet.
    bool loading() const { return loading_; }

private:
    Task<> load(int generation);
    Task<> draftNow();
    Task<> reviewNow(Json version);

    RecordListModel *versions_;
    QString error_;
    bool started_ = false;
    bool loading_ = false;
    // Only the newest read is applied.
    int generation_ = 0;
};

} // namespace rarade
