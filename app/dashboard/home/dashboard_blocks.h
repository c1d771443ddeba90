#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/dashboard/home/home_rows.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/tappable.h"

#include <QDate>
#include <QMouseEvent>
#include <QSet>

#include <array>
#include <functional>
#include <optional>

class QVBoxLayout;

// The blocks the office home and the plain board both place: titled cards, the metric tiles, the
// month calendar with its hearing marks, the short record lists and the case status ring. Each is
// drawn from the module page's state and answer; taps go back to the state.
namespace rarade {

class ModulePageState;
class Navigator;

// A card with a heading row (icon, title in bold) over its content.
class DashboardCard : public PlainCard {
    Q_OBJECT
public:
    struct Heading {
        QString title;
        IconGlyph icon;
        QColor color;
        int iconSize = 21;
        // The icon in a rounded square tinted with its colour, as the plain board's panels draw it.
        bool tinted = false;
        // A divider under the heading, as the office home's tiles draw it.
        bool divider = false;
    };
    DashboardCard(const Heading &heading, QWidget *content, QWidget *parent = nullptr);
    QWidget *content() const { return content_; }

private:
    QWidget *content_;
};

// The width the dashboards measure against: the top-level window's.
int windowWidth(const QWidget *widget);

namespace dashboard {

// Pushes a named page over the module page and completes when it closes (or the page goes).
Task<> openNamed(ModulePageState &state, Navigator &navigator, QString name, Json args);

// The metric tiles the user may see, or null when none qualifies.
QWidget *metrics(ModulePageState &state, const Json &dashboard, QWidget *parent);
// The month calendar: home rows 44 high, else by the window's width.
QWidget *calendar(ModulePageState &state, const Json &dashboard, bool home, QWidget *parent);
// A short list of the home (HomeLists); notifications in the module's record table.
QWidget *miniRecords(
    ModulePageState &state, const HomeLists &lists, HomeList which, const QString &module, QWidget *parent);
// The ring of case counts by status.
QWidget *caseStatusSummary(ModulePageState &state, const std::array<qint64, 3> &counts, QWidget *parent);

} // namespace dashboard

// One day of the calendar: a circle with the day number and the mark of a hearing under it.
class CalendarDay : public QWidget {
    Q_OBJECT
public:
    struct Look {
        int day = 0;
        bool selected = false;
        bool today = false;
        bool marked = false;
    };
    CalendarDay(Look look, std::function<void()> onTap, QWidget *parent = nullptr);
    const Look &look() const { return look_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Look look_;
    std::function<void()> onTap_;
};

} // namespace rarade
