#pragma once

#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QScrollArea>
#include <QUrlQuery>

#include <ctime>
#include <initializer_list>
#include <vector>

// The fake office's whole lists, paged by 100 as the distribution dialogs read them, and the
// pieces of a dialog's content as a user sees them.
namespace rarade::test {

inline QStringList list(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *text : texts) {
        out.push_back(QString::fromUtf8(text));
    }
    return out;
}

inline QString queryValue(const FakeRequest &request, const char *key)
{
    return QUrlQuery(QString::fromLatin1(request.query))
        .queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
}

inline Json listPage(std::vector<Json> items, qint64 total)
{
    Json answer = Json::object();
    answer["items"] = Json(std::move(items));
    answer["total"] = total;
    return answer;
}

// Serves records at path a page of "page_size" at a time, with their count as "total".
inline void serveList(FakeOfficeServer &server, const QByteArray &path, std::vector<Json> records)
{
    server.route("GET", "/api/v1" + path, [records](const FakeRequest &request) {
        const int page = queryValue(request, "page").toInt();
        const int size = queryValue(request, "page_size").toInt();
        std::vector<Json> items;
        for (int i = (page - 1) * size; i >= 0 && i < page * size && i < int(records.size()); ++i) {
            items.push_back(records[size_t(i)]);
        }
        return jsonReply(listPage(std::move(items), qint64(records.size())));
    });
}

inline Json lawyer(int id, const char *name, const char *role = "LAWYER", bool active = true)
{
    return Json { { "id", id }, { "name", name }, { "role", role }, { "is_active", active } };
}

// Runs the office's tests in Oman's zone.
class MuscatZone {
public:
    MuscatZone()
    {
        qputenv("TZ", "Asia/Muscat");
        tzset();
    }
};

// The widgets of the content now shown (those being replaced are left out).
template<class W> std::vector<W *> shownIn(QScrollArea *scroll, const char *name)
{
    std::vector<W *> out;
    if (QWidget *content = scroll->widget()) {
        for (W *widget : content->findChildren<W *>(QLatin1String(name))) {
            out.push_back(widget);
        }
    }
    return out;
}

inline QStringList textsIn(QScrollArea *scroll, const char *name)
{
    QStringList out;
    for (QLabel *label : shownIn<QLabel>(scroll, name)) {
        out.push_back(label->text());
    }
    return out;
}

} // namespace rarade::test
