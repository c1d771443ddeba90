#pragma once

#include "app/core/json.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;

// The register of one page of cases: counts by status, the search field, status chips, the cases
// as rows and the detail panel of the selected case with the button that opens it. It reads
// nothing itself; its owner hands it the cases and the server's total. The chosen status and the
// selection hold while the owner hands in new cases.
namespace rarade {

class ColumnGrid;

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

    static constexpr int sideBySideWidth = 740;
    static constexpr int cellsWidth = 690;
    static constexpr int fourCountersWidth = 540;

    // search: the owner's field; it becomes a child of the directory.
    CaseDirectory(std::vector<Json> cases, qint64 total, bool arabic, QLineEdit *search,
        std::function<void()> onSearch, std::function<void(const Json &)> onOpen, Options options = {},
        QWidget *parent = nullptr);

    void setCases(std::vector<Json> cases, qint64 total);

    // The text of a field: an object's "name" or "title", else the field or its "_name" variant.
    static QString value(const Json &record, const QString &key);
    // The status's label; none is All.
    static QString label(const std::optional<QString> &status, bool arabic);

    const std::optional<QString> &statusFilter() const { return statusFilter_; }
    void setStatusFilter(std::optional<QString> status);
    void select(const QString &id);
    std::vector<const Json *> visibleCases() const;
    const Json *selectedCase() const;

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
    QWidget *row(const Json &record, bool selected, int width, QWidget *parent);
    QWidget *buildDetail(const Json &record, QWidget *parent);

    std::vector<Json> cases_;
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
    QWidget *body_ = nullptr;
    QWidget *table_ = nullptr;
    QWidget *detail_ = nullptr;
    QLabel *foot_ = nullptr;
    int tableWidth_ = 0;
    bool sideBySide_ = false;
    int builtFor_ = -1;
};

} // namespace rarade
