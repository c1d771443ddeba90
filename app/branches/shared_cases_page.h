#pragma once

#include "app/branches/shared_cases_controller.h"

#include <QWidget>

class QLineEdit;
class QScrollArea;
class QVBoxLayout;

// The shared cases page: the partner offices with their folders, the invitations and four counts;
// an office invited by its serial and the invited owner's decision; a folder opened onto its cases,
// filtered and searched; a folder deleted at both offices. Arabic and right to left whatever the
// program's language. In server mode it works through the shell's connection, in the offline review
// on the review model, acting as any of its three offices.
namespace rarade {

class SharedCaseFolderReviewPage : public QWidget {
    Q_OBJECT
public:
    using Options = SharedCasesController::Options;

    // The folder view lays its rows out wide from this page width.
    static constexpr int wideFrom = 850;

    SharedCaseFolderReviewPage(const PageContext &context, Options options, QWidget *parent = nullptr);
    ~SharedCaseFolderReviewPage() override;

    SharedCasesController &controller() const { return *controller_; }
    QScrollArea *scrollArea() const { return scroll_; }
    // The folder view's search field; null outside it.
    QLineEdit *searchField() const { return search_; }
    bool wide() const { return wide_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void refreshFolderParts();
    QWidget *officesHeader(QWidget *parent);
    QWidget *chooser(QWidget *parent);
    QWidget *serverLine(QWidget *parent);
    QWidget *officesView(QWidget *parent);
    QWidget *folderView(QWidget *parent);
    QWidget *folderStatistics(QWidget *parent);
    QWidget *caseChips(QWidget *parent);
    QWidget *caseRows(QWidget *parent);
    void invite();
    void closeFolder(SharedFolder folder);

    SharedCasesController *controller_;
    QVBoxLayout *layout_;
    QScrollArea *scroll_ = nullptr;
    QWidget *view_ = nullptr;
    // The folder view's parts that change with the filter, the search and the selection, drawn again
    // without the search field losing its text or focus.
    QVBoxLayout *folderParts_ = nullptr;
    QWidget *statistics_ = nullptr;
    QWidget *chips_ = nullptr;
    QWidget *rows_ = nullptr;
    // The list card beside (wide) or over (narrow) the details of the detailed case.
    QWidget *split_ = nullptr;
    QWidget *details_ = nullptr;
    QLineEdit *search_ = nullptr;
    // What the view shows; a change of it draws the whole view again.
    struct Shape {
        int view = 0;
        SharedFolder folder;
        QString ownSerial;
        bool ownerView = true;
        bool wide = false;
        bool operator==(const Shape &) const = default;
    };
    Shape shape_;
    bool wide_ = false;
};

} // namespace rarade
