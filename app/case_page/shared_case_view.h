#pragma once

#include "app/case_page/shared_case_controller.h"
#include "app/ui/page/page_controller.h"

#include <QString>
#include <QWidget>

class QPushButton;

// The read-only face of a case another office shares with this one: drawn from the summary the
// sharing office gave, with nothing read from the server, no timer and no use of the session.
namespace rarade {

class SharedCaseView : public QWidget {
    Q_OBJECT
public:
    SharedCaseView(const PageContext &context, QString caseId, SharedCaseSnapshot snapshot,
        SharedCaseActions actions = {}, QWidget *parent = nullptr);

    const QString &caseId() const { return caseId_; }
    const SharedCaseSnapshot &snapshot() const { return snapshot_; }
    SharedCaseController *controller() const { return controller_; }
    // "Case 360° · " and the number.
    QString title() const;

private:
    void showPinning();

    QString caseId_;
    SharedCaseSnapshot snapshot_;
    SharedCaseActions actions_;
    SharedCaseController *controller_;
    QPushButton *addToBag_ = nullptr;
};

namespace shared_case_view {

// The case's day as the view writes it: the local day, "dd/MM/yyyy", Western digits. Pages that
// list the same case write it so too, so that both show one day.
QString caseDay(const QDateTime &date);

// The shared view of the arguments' "case_id" and "snapshot", without actions, as the daily bag
// opens it; the error card of an invalid response when the snapshot does not read.
QWidget *fromArgs(const PageContext &context, const Json &args, QWidget *parent);

} // namespace shared_case_view
} // namespace rarade
