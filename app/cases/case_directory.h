#pragma once

#include "app/cases/register_rows.h"
#include "app/core/json.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;

// The register of one page of cases: counts by status, the search field, status chips, the cases
// as rows and the detail panel of the selected case with the button that opens it. It draws the
// rows of its model (case_rows::model) and draws again whenever the owner loads other cases into
// it; the owner also tells it the server's total. The chosen status and the selection hold.
namespace rarade {

class ColumnGrid;
class MasterDetail;

struct CaseDirectoryOptions {
    // Wraps the search field (the owner's sort chooser); none: the field stands alone.
    std::function<QWidget *(QWidget *field)> searchBuilder;
    // The open button's label in picker mode (with a check mark in place of the folder).
    std::optional<QString> openLabel;
    // Every change of the search text searches.
    bool searchAsYouType = false;
};

class CaseDirectory : public QWidget {
    Q_OBJECT
public:
    using Options = CaseDirectoryOptions;

    static constexpr int cellsWidth = 690;
    static constexpr int fourCountersWidth = 540;

    // cases: the directory's model, which it takes as its child. search: the owner's field; it
    // becomes a child of the directory.
    CaseDirectory(std::unique_ptr<RecordListModel> cases, qint64 total, bool arabic, QLineEdit *search,
        std::function<void()> onSearch, std::function<void(const Json &)> onOpen, Options options = {},
        QWidget *parent = nullptr);

    RecordListModel &cases() const { return *cases_; }
    // The number of cases the server holds for the search, of which the model holds one page.
    void setTotal(qint64 total);

    const std::optional<QString> &statusFilter() const { return statusFilter_; }
    void setStatusFilter(std::optional<QString> status);
    void select(const QString &id);
    // Rows of the model, in order.
    std::vector<int> visibleRows() const;
    std::optional<int> selectedRow() const;

    QLabel *title() const { return title_; }
    QLabel *foot() const { return foot_; }
    QWidget *detail() const { return detail_; }
    QWidget *table() const { return table_; }
    // The widths the table's rows were laid out for, and whether the detail stands beside them.
    int tableWidth() const { return tableWidth_; }
    bool sideBySide() const { return sideBySide_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void rebuildBody();
    void showCounts();
    QWidget *row(int row, bool selected, int width, QWidget *parent);
    QWidget *buildDetail(int row, QWidget *parent);

    RecordListModel *cases_;
    qint64 total_;
    bool arabic_;
    std::function<void()> onSearch_;
    std::function<void(const Json &)> onOpen_;
    Options options_;
    std::optional<QString> statusFilter_;
    std::optional<QString> selectedId_;
    QVBoxLayout *layout_;
    QWidget *summary_;
    QLabel *title_;
    ColumnGrid *counters_ = nullptr;
    QWidget *chips_ = nullptr;
    MasterDetail *body_ = nullptr;
    QWidget *table_ = nullptr;
    QWidget *detail_ = nullptr;
    QLabel *foot_ = nullptr;
    int tableWidth_ = 0;
    bool sideBySide_ = false;
    int builtFor_ = -1;
};

} // namespace rarade
