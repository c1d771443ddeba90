#pragma once

#include "app/library/collected_text_controller.h"
#include "app/ui/page/page_controller.h"
#include "tests/support/fake_report_desktop.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <vector>

// What the library's tests share: a page that holds a controller for the readers to open over, the
// desktop and link opener they are given, and the query items the server saw.
namespace rarade::test {

class ReaderHost : public QWidget {
public:
    explicit ReaderHost(const PageContext &context)
        : controller(new PageController(context, this))
    {
        resize(900, 700);
    }
    PageController *controller;
};

struct LibraryFakes {
    FakeReportDesktop desktop;
    std::shared_ptr<std::vector<QUrl>> opened = std::make_shared<std::vector<QUrl>>();
    bool opens = true;

    library::LibraryReadOptions options()
    {
        library::LibraryReadOptions options;
        options.desktop = &desktop;
        options.opener = [this](const QUrl &url) {
            opened->push_back(url);
            return opens;
        };
        return options;
    }
};

// The query as sent, in order, decoded.
inline std::vector<std::pair<QString, QString>> queryItems(const FakeRequest &request)
{
    std::vector<std::pair<QString, QString>> items;
    for (const auto &[key, value] :
        QUrlQuery(QString::fromLatin1(request.query)).queryItems(QUrl::FullyDecoded)) {
        items.emplace_back(key, value);
    }
    return items;
}

inline std::vector<std::string> stdStrings(const QStringList &texts)
{
    std::vector<std::string> out;
    for (const QString &text : texts) {
        out.push_back(text.toStdString());
    }
    return out;
}

inline QString queryValue(const FakeRequest &request, const char *key)
{
    for (const auto &[name, value] : queryItems(request)) {
        if (name == QLatin1String(key)) {
            return value;
        }
    }
    return {};
}

} // namespace rarade::test
