#pragma once

#include <QWidget>

class QBoxLayout;

// The body of a register with a selected record: the table of records with the record's detail
// beside it, at the trailing side, when the register is wide enough, else the detail under the
// table. Beside it, the table takes 17 parts of the 26 the two share after the gap between them. A
// register builds a new body whenever its shape changes and keeps it otherwise.
namespace rarade {

class MasterDetail : public QWidget {
    Q_OBJECT
public:
    static constexpr int sideBySideWidth = 740;
    static constexpr int gap = 12;
    static constexpr int tableParts = 17;
    static constexpr int allParts = 26;

    // How the table holds its share beside the detail: by its stretch against the detail's (which
    // also shares the height out when stacked), or at a fixed width that follows the register's.
    enum class Share { stretch, fixedWidth };

    static bool besideAt(int width, bool selected) { return selected && width >= sideBySideWidth; }
    static int tableWidthAt(int width, bool beside)
    {
        return beside ? (width - gap) * tableParts / allParts : width;
    }
    // What the register's look depends on at width: the detail beside the table or not, and the table
    // wide enough for cells (cellsWidth) or not.
    static int shapeAt(int width, bool selected, int cellsWidth)
    {
        const bool beside = besideAt(width, selected);
        return (beside ? 2 : 0) + (tableWidthAt(width, beside) >= cellsWidth ? 1 : 0);
    }

    // A body for a register of width, with or without a selected record.
    MasterDetail(int width, bool selected, Share share, QWidget *parent = nullptr);

    bool sideBySide() const { return sideBySide_; }
    // The width the table's rows are laid out for.
    int tableWidth() const { return tableWidth_; }
    // The table first; then the detail, when a record is selected.
    void setTable(QWidget *table);
    void setDetail(QWidget *detail);
    // The register's new width in the same shape: a fixed table beside the detail takes its new share.
    void follow(int width);

private:
    QBoxLayout *arrangement_;
    Share share_;
    bool sideBySide_;
    int tableWidth_;
    QWidget *table_ = nullptr;
};

} // namespace rarade
