#pragma once

#include "app/core/json.h"
#include "app/ui/kit/layout_widget.h"
#include "app/ui/kit/result_lists.h"

#include <QAbstractButton>
#include <QColor>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QMenu;
class QScrollArea;

// The common form of an office's long lists: the sort orders a register offers, the search field
// beside its sort chooser, one row of a register, and the small in-memory table with a header. The
// pieces hold no data: the page owns the rows, the order and the search text.
namespace rarade {

enum class RegisterOrder { newest, oldest, alphabetical };

// In menu order.
inline constexpr std::array<RegisterOrder, 3> registerOrders { RegisterOrder::newest, RegisterOrder::oldest,
    RegisterOrder::alphabetical };
// The sort parameter the register pages send: "newest", "oldest", "alphabetical".
QString registerOrderName(RegisterOrder order);
QString registerOrderLabel(RegisterOrder order, bool arabic);

// What a register page shows of an answer: its first LocalResultsPage::pageSize records. A server
// that sends more than the page asked for must not make the page build widgets for all of them.
std::vector<Json> registerPage(std::vector<Json> records);

// The sort chooser: a chip with a sort glyph and the label of the current order.
class RegisterOrderChip : public QAbstractButton {
    Q_OBJECT
public:
    RegisterOrderChip(const QString &label, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A register's search field and its sort chooser: one row from a width of 370, else the field above
// and the chip under it at the start side.
class RegisterSearch : public LayoutWidget {
    Q_OBJECT
public:
    static constexpr int oneRowWidth = 370;

    RegisterSearch(QWidget *search, RegisterOrder order, bool arabic,
        std::function<void(RegisterOrder)> onOrder, QWidget *parent = nullptr);

    QWidget *search() const { return search_; }
    RegisterOrderChip *chip() const { return chip_; }
    RegisterOrder order() const { return order_; }
    // The order now in force, after the page took the chosen one.
    void setOrder(RegisterOrder order);
    // The menu of the three orders; built when the chip is tapped, null before.
    QMenu *menu() const { return menu_; }
    bool oneRow() const { return oneRow_; }

protected:
    int arrange(int width, bool apply) const override;

private:
    void openMenu();

    QWidget *search_;
    RegisterOrder order_;
    bool arabic_;
    std::function<void(RegisterOrder)> onOrder_;
    RegisterOrderChip *chip_;
    QMenu *menu_ = nullptr;
    mutable bool oneRow_ = true;
};

// One row of a register: a raised result row with the register's padding.
class RegisterStrip : public RaisedResultRow {
    Q_OBJECT
public:
    RegisterStrip(std::optional<QColor> accent, bool selected, std::function<void()> onTap, QWidget *child,
        QWidget *parent = nullptr);
};

// Builds one piece of a table (a label, a cell) under parent; the table builds each page afresh.
using PieceBuilder = std::function<QWidget *(QWidget *parent)>;
// A plain text piece; the table gives it its heading or cell style.
PieceBuilder textPiece(const QString &text);

struct ReferenceTableColumn {
    PieceBuilder label;
};

struct ReferenceTableRow {
    std::optional<QString> key;
    std::vector<PieceBuilder> cells;
    std::function<void(bool)> onSelect;
};

// A small table: a header and raised rows, paged in memory by 20 (keeping the page when the rows
// change), at least minWidth wide and scrolled sideways as a whole when wider than its space.
class ReferenceTable : public LayoutWidget {
    Q_OBJECT
public:
    ReferenceTable(std::vector<ReferenceTableColumn> columns, std::vector<ReferenceTableRow> rows,
        int minWidth, QWidget *parent = nullptr);

    void setRows(std::vector<ReferenceTableRow> rows);
    // The width the table is drawn at for an available width.
    int tableWidth(int available) const { return std::max(available, minWidth_); }
    LocalResultsPage *pages() const { return pages_; }
    QWidget *header() const { return header_; }
    QScrollArea *scroller() const { return scroll_; }
    // The rows of the page shown, in order.
    QList<RaisedResultRow *> shownRows() const;

protected:
    int arrange(int width, bool apply) const override;
    int preferredWidth() const override { return minWidth_; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildPage(int first, int count, QWidget *parent);

    std::vector<ReferenceTableColumn> columns_;
    std::vector<ReferenceTableRow> rows_;
    int minWidth_;
    QScrollArea *scroll_;
    QWidget *content_;
    QWidget *header_;
    LocalResultsPage *pages_;
    QPointer<QWidget> page_;
};

} // namespace rarade
