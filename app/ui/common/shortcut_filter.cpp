#include "app/ui/common/shortcut_filter.h"

#include <QHash>

namespace rarade::shortcut_filter {

QString workFilterArtwork(const QString &key)
{
    static const QHash<QString, QString> table {
        { QStringLiteral("pending"), QStringLiteral("hourglass_done") },
        { QStringLiteral("on_hold"), QStringLiteral("hourglass_done") },
        { QStringLiteral("done"), QStringLiteral("check_mark_button") },
        { QStringLiteral("closed"), QStringLiteral("check_mark_button") },
        { QStringLiteral("late"), QStringLiteral("alarm_clock") },
        { QStringLiteral("decision"), QStringLiteral("balance_scale") },
        { QStringLiteral("cases"), QStringLiteral("balance_scale") },
        { QStringLiteral("cancelled"), QStringLiteral("wastebasket") },
        { QStringLiteral("today"), QStringLiteral("spiral_calendar") },
        { QStringLiteral("undated"), QStringLiteral("spiral_calendar") },
        { QStringLiteral("open"), QStringLiteral("file_folder") },
    };
    return table.value(key, QStringLiteral("card_index_dividers"));
}

} // namespace rarade::shortcut_filter
