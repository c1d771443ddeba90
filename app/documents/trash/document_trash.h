#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QToolButton;
class QVBoxLayout;

// The office owner's document trash: the deleted documents that can still return, twenty a page,
// each with its restore button.
namespace rarade {
class PageContext;
class Pager;
} // namespace rarade

namespace rarade::documents {

class DocumentTrashController;

class DocumentTrash : public QWidget {
    Q_OBJECT

public:
    explicit DocumentTrash(const PageContext &context, QWidget *parent = nullptr);

    DocumentTrashController &controller() const { return *controller_; }

private:
    void refresh();
    void rebuild();
    QWidget *card(int row, QWidget *parent);

    DocumentTrashController *controller_;
    bool arabic_;
    QToolButton *refresh_;
    QProgressBar *loading_;
    QLabel *failure_;
    QLabel *empty_;
    QVBoxLayout *cardsLayout_;
    QWidget *cards_ = nullptr;
    Pager *pager_;
    quint64 builtGeneration_ = 0;
};

} // namespace rarade::documents
