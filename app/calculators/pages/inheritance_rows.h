#pragma once

#include "app/calculators/pages/inheritance_division.h"

#include <QAbstractListModel>
#include <QHash>
#include <QListView>
#include <QStringList>

#include <vector>

namespace rarade {

class Collapsible;

// The persons of a division, a row each: the card's title, its amount, the title of its details and
// their lines, and whether they are open.
class InheritanceRowsModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { AmountRole = Qt::UserRole + 1, HeaderRole, DetailsRole, OpenRole };

    explicit InheritanceRowsModel(std::vector<InheritanceDivisionRow> rows, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // OpenRole only.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    struct Shown {
        QString title;
        QString amount;
        QString header;
        QStringList details;
        bool open = false;
    };
    std::vector<Shown> rows_;
};

// The cards of a division's persons, drawn by one card laid out for each row on screen instead of
// a set of widgets per person: a result can hold two thousand of them. A card's details open from
// its title, by click or by the space key on the current card. As tall as its cards: the page
// scrolls, not the list.
class InheritanceRowsView : public QListView {
    Q_OBJECT

public:
    InheritanceRowsView(std::vector<InheritanceDivisionRow> rows, QWidget *parent = nullptr);
    ~InheritanceRowsView() override;

    InheritanceRowsModel &rows() const { return *model_; }
    bool isOpen(int row) const;
    void setOpen(int row, bool open);
    // The lines under a card's details title: none while they are closed.
    QStringList details(int row) const;

    // The height of a row's card with the gap under it, at the view's width.
    int rowHeight(int row) const;
    // Draws a row's card into rect.
    void paintRow(QPainter *painter, const QRect &rect, int row) const;
    // Where the details title of a card at the top left sits, for a card as wide as width.
    QRect headerRect(int row, int width) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Lays the card out for a row at a width; its height.
    int layOut(int row, int width) const;
    void fitHeight();

    InheritanceRowsModel *model_;
    // The one card every row is drawn with; hidden, a child so that it takes the page's look.
    QWidget *card_;
    QLabel *name_;
    QLabel *amount_;
    Collapsible *section_;
    mutable std::vector<QLabel *> lines_;
    mutable int measuredWidth_ = -1;
    mutable int closedHeight_ = 0;
    mutable QHash<int, int> openHeights_;
};

} // namespace rarade
