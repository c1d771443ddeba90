#pragma once

#include "app/modules/today_work.h"
#include "app/ui/page/page_context.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QCalendarWidget;
class QVariantAnimation;
class QVBoxLayout;

namespace rarade {

class PageContext;
class TimerSource;

namespace today_work_board {

enum Mode { boardMode = 0, listMode = 1, calendarMode = 2 };

// Lanes side by side on one line of the body.
int lanesPerLine(int bodyWidth, int mode, bool compact);
// The width of each lane when n share a body, 8 pixels apart.
int laneWidth(int bodyWidth, int perLine);
// The tall lanes need room for their cards: only a wide window's board.
int laneMinHeight(int mode, bool compact, int windowWidth);

// The days that have work, in order, and the day the calendar opens on.
struct CalendarSpan {
    std::vector<QDate> days;
    QDate first() const { return days.empty() ? QDate() : days.front(); }
    QDate last() const { return days.empty() ? QDate() : days.back(); }
    bool has(const QDate &day) const;
    QDate opening(const std::optional<QDate> &selected) const;
};
CalendarSpan calendarSpan(const std::vector<TodayWorkItem> &items);

} // namespace today_work_board

// The modes the boards of one page chose, by title. The page owns it, so a rebuilt or reloaded
// board keeps its mode, and a new page starts afresh.
class TodayWorkModeStore : public QObject {
    Q_OBJECT
public:
    explicit TodayWorkModeStore(QObject *owner = nullptr);
    // The store that lives on owner, made on first use.
    static TodayWorkModeStore *of(QObject *owner);

    std::optional<int> mode(const QString &title) const;
    void setMode(const QString &title, int mode);

private:
    QHash<QString, int> modes_;
};

struct TodayWorkBoardOptions {
    bool arabic = false;
    bool calendarOffered = false;
    bool compact = false;
    QString title;
    std::vector<TodayWorkItem> items;
    // Null: the mode lasts as long as the board.
    QPointer<TodayWorkModeStore> modes;
    std::function<void(const TodayWorkItem &)> open;
};

// Today's work in four lanes, as a board, a list or a calendar of the days with work.
class TodayWorkBoard : public QWidget {
    Q_OBJECT
public:
    TodayWorkBoard(const PageContext &context, TodayWorkBoardOptions options, QWidget *parent = nullptr);

    int mode() const { return mode_; }
    void selectMode(int mode);
    QWidget *body() const { return body_; }
    QCalendarWidget *calendar() const { return calendar_; }
    QVariantAnimation *sizeAnimation() const { return animation_; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    void fillLanes(QVBoxLayout *layout, int width);
    void fillCalendar(QVBoxLayout *layout);
    QWidget *entry(const TodayWorkItem &item, QWidget *parent);
    void animateTo(int height);

    PageContext context_;
    TodayWorkBoardOptions options_;
    int mode_ = today_work_board::boardMode;
    std::optional<QDate> selected_;
    QWidget *header_ = nullptr;
    QWidget *body_ = nullptr;
    QWidget *content_ = nullptr;
    QCalendarWidget *calendar_ = nullptr;
    QVariantAnimation *animation_ = nullptr;
    int builtWidth_ = -1;
    int builtWindow_ = -1;
};

} // namespace rarade
