#pragma once

#include "app/core/clock.h"
#include "app/core/json.h"
#include "app/ui/page/page_controller.h"
#include "app/ui/page/record_list_model.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace rarade {

namespace zeziv_ticker {

// Strictly before "expires_at"; an item without a parseable one never shows.
bool valid(const Json &item, const QDateTime &now);
// 36 pixels a second, to the nearest millisecond.
int motionMs(int totalWidth);
// "Last automatic sync: yyyy-MM-dd HH:mm" in local time, with the attention mark; none without a
// parseable "checked_at".
std::optional<QString> statusLine(const Json &sync, bool arabic, bool attention);
bool needsAttention(const Json &answer);

} // namespace zeziv_ticker

// The news of new legislation: loads them, drops them as they expire by the server's clock, and
// loads again every minute.
class ZezivNewsTicker : public PageController {
    Q_OBJECT
public:
    explicit ZezivNewsTicker(PageContext context, QObject *parent = nullptr);

    void load();
    QDateTime now() const;
    // The items as the band draws them: the columns "title" and "source_url".
    const RecordListModel &rows() const { return *rows_; }
    bool attention() const { return attention_; }
    const std::optional<QString> &status() const { return status_; }
    bool loadRunning() const { return loading_; }

private:
    Task<> fetch();
    void expire();
    void armReload();
    void armExpiry();
    // The items changed: their rows follow, then the band hears of it.
    void itemsChanged();

    std::vector<Json> items_;
    RecordListModel *rows_;
    bool attention_ = false;
    bool loading_ = false;
    std::optional<QDateTime> serverTime_;
    Milliseconds answeredAt_ { 0 };
    std::optional<QString> status_;
    // The "sync" record of the last answer, which a failed load marks as needing attention.
    Json lastSync_;
    TimerHandle reload_;
    TimerHandle expiry_;
};

} // namespace rarade
