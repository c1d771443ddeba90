#pragma once

#include "app/ui/page/page_controller.h"

#include <QStringList>

#include <memory>
#include <optional>

// The client selection of a manual campaign: a paged search of the office's clients, ticked one by
// one into a selection that paging and searching keep, up to 500.
namespace rarade {

class RecordListModel;

class CampaignClientsController : public PageController {
    Q_OBJECT
public:
    static constexpr int pageSize = 20;
    static constexpr int most = 500;
    static constexpr const char *path = "/clients";

    explicit CampaignClientsController(PageContext context, QObject *parent = nullptr);
    ~CampaignClientsController() override;

    // "name"; "line" (the language's label · the phone); row value "id".
    RecordListModel &rows() const { return *rows_; }
    // Bumped each time an answer fills the rows.
    int fills() const { return fills_; }

    // Page 1 of this text.
    void search(QString text);
    void previous();
    void next();
    bool loading() const { return loading_; }
    int page() const { return page_; }
    bool hasPrevious() const { return !loading_ && page_ > 1; }
    bool hasNext() const { return !loading_ && qint64(page_) * pageSize < total_; }
    const std::optional<QString> &failure() const { return failure_; }

    // Ids as text, in the order first ticked.
    const QStringList &selection() const { return selection_; }
    bool ticked(int row) const;
    void setTicked(int row, bool on);
    // Adds every row shown; removes none.
    void selectDisplayed();
    bool mayContinue() const { return !selection_.isEmpty() && selection_.size() <= most; }

private:
    void fetch();
    Task<> fetchNow(int generation, int page, QString text);

    std::unique_ptr<RecordListModel> rows_;
    QStringList selection_;
    int page_ = 1;
    qint64 total_ = 0;
    QString search_;
    bool loading_ = false;
    std::optional<QString> failure_;
    // Answers of an older fetch are dropped.
    int generation_ = 0;
    int fills_ = 0;
};

} // namespace rarade
