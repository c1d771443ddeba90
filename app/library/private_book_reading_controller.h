#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// A private book as the server indexed it: its analysis, its text searched ten pages at a time, and
// its retained PDF. Only the latest search or page turn may change what is shown.
namespace rarade {

class RecordListModel;

// A line of the analysis that points at a page of the PDF: an excerpt or a heading.
struct PrivateBookPageLine {
    QString page;
    QString text;
};

// What the reader shows of the book itself, read once from its record.
struct PrivateBookFacts {
    QString title;
    QString author;
    qint64 textPages = 0;
    qint64 pages = 0;
    // False: some or all pages are scans without text.
    bool indexed = false;
    QStringList keywords;
    std::vector<PrivateBookPageLine> excerpts;
    std::vector<PrivateBookPageLine> headings;
};

PrivateBookFacts privateBookFacts(const Json &book);

class PrivateBookReadingController : public PageController {
    Q_OBJECT

public:
    static constexpr int pageSize = 10;
    static constexpr qint64 maxPages = 1000;

    PrivateBookReadingController(PageContext context, Json book, QObject *parent = nullptr);
    ~PrivateBookReadingController() override;

    const PrivateBookFacts &facts() const { return facts_; }
    // The matching pages of the shown result page: "page" and "text" of each.
    RecordListModel &items() const { return *items_; }
    int page() const { return page_; }
    qint64 total() const { return total_; }
    bool busy() const { return busy_; }
    const std::optional<QString> &errorText() const { return errorText_; }
    // (total + 9) / 10, held to 1 … 1000.
    qint64 pageCount() const;
    bool canGoBack() const { return !busy_ && page_ > 1; }
    bool canGoOn() const { return !busy_ && qint64(page_) * pageSize < total_; }

    // The search text as typed; read by each load.
    void setQuery(const QString &text) { query_ = text; }
    // From the first result page.
    void search();
    void previous();
    void next();
    void original();

private:
    Task<> load();
    void start();

    Json book_;
    PrivateBookFacts facts_;
    std::unique_ptr<RecordListModel> items_;
    QString query_;
    int page_ = 1;
    qint64 total_ = 0;
    quint64 generation_ = 0;
    bool busy_ = true;
    std::optional<QString> errorText_;
};

} // namespace rarade
