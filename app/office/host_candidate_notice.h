#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/office/host_candidate_controller.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/page/page_controller.h"

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

// Which computer of the office the server proposes as the office's local server, and how much space
// its best drive offers: a notice the office owner's settings show above their content. The server
// chooses from the drive reports every computer sends; the notice only asks and shows.
namespace rarade {

// The framed row of a shown candidate: it reads to assistive technology as a notification, whose
// changes are announced.
class HostCandidateRow : public PlainCard {
    Q_OBJECT

public:
    explicit HostCandidateRow(QWidget *parent = nullptr);
};

// The notice: nothing at all, taking no room, without a candidate; else one row with the server
// icon, the title and the drive's line.
class HostCandidateNotice : public QWidget {
    Q_OBJECT

public:
    HostCandidateNotice(const PageContext &context, bool arabic, QWidget *parent = nullptr);

    HostCandidateController &controller() const { return *controller_; }
    HostCandidateRow *row() const { return row_; }
    QLabel *title() const { return title_; }
    QLabel *details() const { return details_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void redraw();

    bool arabic_;
    HostCandidateController *controller_;
    HostCandidateRow *row_;
    QLabel *title_;
    QLabel *details_;
};

} // namespace rarade
