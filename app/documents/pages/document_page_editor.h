#pragma once

#include "app/documents/pages/document_page_editor_controller.h"
#include "app/ui/page/page_context.h"
#include "app/ui/page/page_result.h"

#include <QByteArray>
#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QHBoxLayout;

// The page editor as a full page: rotate, crop and reorder a document's pages and save them as a
// new version (document mode), or edit a set of page pictures and hand them back (pages mode).
// While it works every control is disabled and the back button keeps it.
namespace rarade {

class UserText;
class ZoomableImageView;

class DocumentPageEditor : public QWidget, public PageResult {
    Q_OBJECT

public:
    // Crops go through the crop page pushed over this one unless options give a picker.
    DocumentPageEditor(
        const PageContext &context, DocumentPageEditorOptions options, QWidget *parent = nullptr);

    static QString title(bool arabic);
    DocumentPageEditorController &controller() const { return *controller_; }

    bool canLeave() override { return !controller_->working(); }

private:
    void refresh();
    void rebuildStrip();
    QPushButton *button(const char *name, const char *arabic, const char *english, QLayout *row);

    PageContext context_;
    DocumentPageEditorController *controller_;
    QPushButton *action_;
    QProgressBar *progress_;
    QLabel *error_;
    QWidget *pagesPart_;
    QLabel *line_;
    ZoomableImageView *view_;
    QScrollArea *strip_;
    QPushButton *rotate_;
    QPushButton *crop_;
    QPushButton *earlier_;
    QPushButton *later_;
    QPushButton *remove_ = nullptr;
    // What the view and the strip show now, so that a refresh redraws only what changed.
    QByteArray shownPicture_;
    QList<QByteArray> stripPictures_;
    int stripSelected_ = -1;
    bool stripWorking_ = false;
};

// Pages mode as a call: the editor over the pictures; the edited pictures in their order, or
// nothing when the user left without "Use pages".
Task<std::optional<QList<QByteArray>>> editPagePictures(PageContext context, QList<QByteArray> pictures);

// The editor a registered name opens: "document" (a record) gives document mode, "pages" (base64
// texts) pages mode.
QWidget *makeDocumentPageEditor(const PageContext &context, const Json &args, QWidget *parent);

} // namespace rarade
