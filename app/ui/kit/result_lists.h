#pragma once

#include "app/ui/kit/layout_widget.h"
#include "app/ui/page/page_count.h"

#include <QColor>
#include <QMargins>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;
class QVBoxLayout;

// The pieces every list is drawn with: in-memory paging by 20 with a pager, the raised tappable
// row, and the loading placeholder.
namespace rarade {

class Pager;

// Pages a list already in memory. The page builder gets the index range of one page's items.
class LocalResultsPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int pageSize = 20;
    using PageBuilder = std::function<QWidget *(int first, int count, QWidget *parent)>;

    LocalResultsPage(bool keepPage, PageBuilder builder, QWidget *parent = nullptr);

    // A new list of count items; listId tells list objects apart (same id: the same list).
    void setItems(int count, quintptr listId);
    int pageIndex() const { return index_; }
    // 0 for an empty list.
    int pageCount() const { return count_ > 0 ? rarade::pageCount(count_, pageSize) : 0; }
    // The pager's text, "1 / 2 · 21 نتيجة"; empty when no pager is shown.
    QString pagerText() const;
    bool pagerShown() const;
    QPushButton *previousButton() const;
    QPushButton *nextButton() const;
    void setPageIndex(int index);

private:
    void rebuild();

    bool keepPage_;
    PageBuilder builder_;
    int count_ = 0;
    quintptr listId_ = 0;
    int index_ = 0;
    QVBoxLayout *layout_;
    QWidget *body_ = nullptr;
    Pager *pager_;
};

// The raised, tappable row of result lists.
class RaisedResultRow : public QWidget {
    Q_OBJECT
public:
    RaisedResultRow(QWidget *child, std::function<void()> onTap = {}, bool selected = false,
        bool emphasised = false, std::optional<QColor> accent = std::nullopt,
        QMargins padding = QMargins(16, 12, 16, 12), QWidget *parent = nullptr);

    double elevation() const;
    bool tappable() const { return bool(onTap_); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> onTap_;
    bool selected_, emphasised_;
    std::optional<QColor> accent_;
    bool hovered_ = false, pressed_ = false;
};

// A LocalResultsPage (keeping the page) whose page is a column of raised rows.
class PagedResultRows : public LocalResultsPage {
    Q_OBJECT
public:
    using RowBuilder = std::function<QWidget *(int index, QWidget *parent)>;
    PagedResultRows(int count, quintptr listId, RowBuilder rowBuilder, QWidget *parent = nullptr);
};

// The placeholder shown where results will appear while they load.
class ResultsSkeleton : public QWidget {
    Q_OBJECT
public:
    ResultsSkeleton(int rows, bool arabic, QWidget *parent = nullptr);
    int placeholderRows() const { return rows_; }

private:
    int rows_;
};

} // namespace rarade
