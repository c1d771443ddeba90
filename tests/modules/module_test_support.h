#pragma once

#include "app/modules/module_page_state.h"
#include "app/ui/page/record_list_model.h"
#include "tests/support/page_test.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <QUrlQuery>

#include <ctime>
#include <memory>
#include <utility>
#include <vector>

// The fixture of the module page tests: list answers, decoded queries and a module state on the
// page test's context, with the clock of the office's own time zone.
namespace rarade::test {

// Local times in these tests are Oman's, whatever the machine's zone.
inline const bool muscatTime = [] {
    qputenv("TZ", "Asia/Muscat");
    tzset();
    return true;
}();

inline Json listAnswer(Json items, qint64 total)
{
    return Json { { "items", std::move(items) }, { "total", total } };
}

// n records {"id": "<prefix><i>", "name": "<prefix> <i>"}, from first.
// The records a list's model holds, in order.
inline std::vector<Json> records(const RecordListModel &rows)
{
    std::vector<Json> out;
    for (int row = 0; row < rows.rowCount(); ++row) {
        out.push_back(rows.record(row));
    }
    return out;
}

inline Json numbered(int n, const char *prefix = "r", int first = 1)
{
    Json items = Json::array();
    for (int i = first; i < first + n; ++i) {
        items.push_back(Json { { "id", std::string(prefix) + std::to_string(i) },
            { "name", std::string(prefix) + " " + std::to_string(i) }, { "status", "open" } });
    }
    return items;
}

// The query of a request as (name, value) pairs in the order sent, values decoded.
inline std::vector<std::pair<QString, QString>> decodedQuery(const FakeRequest &request)
{
    std::vector<std::pair<QString, QString>> out;
    for (const auto &[name, value] :
        QUrlQuery(QString::fromLatin1(request.query)).queryItems(QUrl::FullyDecoded)) {
        out.emplace_back(name, value);
    }
    return out;
}

inline std::optional<QString> queryValue(const FakeRequest &request, const char *name)
{
    for (const auto &[key, value] : decodedQuery(request)) {
        if (key == QLatin1String(name)) {
            return value;
        }
    }
    return std::nullopt;
}

class ModuleStateTest : public PageTest {
protected:
    void TearDown() override
    {
        state_.reset();
        PageTest::TearDown();
    }

    // A state of the module, started; options the test does not set see an active, uncovered page.
    ModulePageState &start(const char *module, ModulePageOptions options = {})
    {
        if (!options.applicationActive) {
            options.applicationActive = [this] { return active_; };
        }
        if (!options.topmost) {
            options.topmost = [this] { return topmost_; };
        }
        if (!options.openRecord) {
            options.openRecord
                = [this](const Json &record, const QString &module) { opened_.emplace_back(record, module); };
        }
        state_
            = std::make_unique<ModulePageState>(context(), QString::fromLatin1(module), std::move(options));
        state_->start();
        return *state_;
    }
    bool idle() const { return !state_->loading() && !state_->backgroundLoading(); }
    bool settled()
    {
        return processUntil([this] { return idle(); });
    }

    std::unique_ptr<ModulePageState> state_;
    bool active_ = true;
    bool topmost_ = true;
    std::vector<std::pair<Json, QString>> opened_;
};

} // namespace rarade::test
