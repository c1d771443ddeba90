#pragma once

#include <QListView>

namespace rarade {

class RecordListModel;

// The rows of a shared folder's cases, drawn from the controller's rows model: wide, the title,
// number and court at 3 : 2 : 3 with 8 logical pixels between them; narrow, the title over the
// number and the court. The detailed row is highlighted. The view is as tall as its rows, so the
// page's scroll area scrolls it, and draws only the rows in sight: a folder of thousands of cases
// redraws at once on every keystroke of the search.
class SharedCaseRowsView : public QListView {
    Q_OBJECT
public:
    static constexpr int gap = 8;

    SharedCaseRowsView(RecordListModel &rows, bool wide, QWidget *parent = nullptr);

    bool wide() const { return wide_; }
    int rowHeight() const;
    // Where a row is drawn, in the view's own coordinates.
    QRect rowRect(int row) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    RecordListModel &rows_;
    bool wide_;
};

} // namespace rarade
