#pragma once

#include "app/cases/session_distribution_controller.h"
#include "app/cases/task_distribution.h"

#include <QDate>

#include <optional>

// The hearing distribution: the scheduled hearings of one Oman day or week handed to one lawyer,
// with a card per weekday in weekly mode that narrows the list to that day.
namespace rarade {

class SessionDistribution : public DistributionDialog {
    Q_OBJECT
public:
    SessionDistribution(
        const PageContext &context, std::optional<QDate> startDay, bool arabic, QWidget *parent = nullptr);
    SessionDistributionController &sessions() const { return *sessions_; }

protected:
    void addBody(QVBoxLayout *column, QWidget *content) override;
    int contentHeight() const override;
    QString instruction() const override;
    QString countLine() const override;

private:
    SessionDistributionController *sessions_;
};

namespace session_distribution {

// Shows the dialog over parent, modal; completes with whether anything was distributed.
Task<bool> openSessionDistribution(
    QWidget *parent, PageContext context, std::optional<QDate> startDay, bool arabic);

} // namespace session_distribution

} // namespace rarade
