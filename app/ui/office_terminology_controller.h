#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/page_controller.h"

#include <QObject>

#include <optional>
#include <vector>

namespace rarade {

// State and server work of the office terminology page: one page of the office's catalog of
// renameable labels in one catalog language, searched on the server, with edits and resets of one
// label at a time. Only the latest list load may change what is shown; writes are serialised by busy.
class OfficeTerminologyController : public PageController {
    Q_OBJECT

public:
    static constexpr int kPageSize = 20;
    static constexpr int kMaxLabelLength = 72;

    explicit OfficeTerminologyController(PageContext context, QObject *parent = nullptr);

    const QString &language() const { return language_; }
    const std::vector<Json> &items() const { return items_; }
    qint64 total() const { return total_; }
    int page() const { return page_; }
    int pageCount() const;
    bool loading() const { return loading_; }
    bool busy() const { return busy_; }
    const std::optional<QString> &message() const { return message_; }
    bool canGoBack() const { return page_ > 1 && !busy_; }
    bool canGoForward() const { return qint64(page_) * kPageSize < total_ && !busy_; }

    // Each sets the page and loads the list.
    void open();
    void chooseLanguage(const QString &language);
    void search(const QString &text);
    void previousPage();
    void nextPage();

    // A new label for a catalog entry: trimmed; an empty one sends nothing.
    void saveLabel(const Json &entry, const QString &label);
    void resetLabel(const Json &entry);

signals:
    // The office's labels were installed into the catalog: the page rebuilds its texts.
    void labelsInstalled();

private:
    // keepMessage: the reload after a refused edit keeps the refusal on screen.
    void load(bool keepMessage = false);
    Task<> loadList(quint64 number, QString language, QString query, int page);
    Task<> write(Json entry, std::optional<QString> label);
    Task<> refreshLabels();
    void listFailed(quint64 number, const Error &error);
    void writeFailed(bool edit, const Error &error);

    QString language_ = QStringLiteral("ar");
    QString query_;
    std::vector<Json> items_;
    qint64 total_ = 0;
    int page_ = 1;
    quint64 requests_ = 0;
    bool loading_ = false;
    bool busy_ = false;
    std::optional<QString> message_;
};

} // namespace rarade
