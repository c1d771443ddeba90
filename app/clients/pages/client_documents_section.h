#pragma once

#include "app/clients/pages/client_documents_section_controller.h"
#include "app/ui/page/page_context.h"

#include <QByteArray>
#include <QPixmap>
#include <QWidget>

class QLineEdit;
class QVBoxLayout;

// One documents section of a client's profile, in one of two kinds: the identity kind lists the
// client's identity documents with their pictures; the documents kind lists the office's powers of
// attorney and the client's other documents, with a filter that lists the client's cases instead.
// Rows unfold to show a document's details, expiry and picture and open its preview; buttons add
// documents of preset types. The search field stays; everything else is drawn afresh at every change.
namespace rarade::detail {

class ClientDocumentsSection : public QWidget {
    Q_OBJECT
public:
    ClientDocumentsSection(const PageContext &context, QString clientId, bool identity, bool sharedReadOnly,
        QWidget *parent = nullptr);

    ClientDocumentsController &controller() const { return *controller_; }
    QLineEdit *searchField() const { return search_; }

private:
    void rebuild();
    void fillControls(QVBoxLayout *column, QWidget *parent);
    void fillList(QVBoxLayout *column, QWidget *parent);
    QWidget *documentRow(int row, QWidget *parent);
    QWidget *caseRow(int row, QWidget *parent);
    QWidget *pictureOf(const QByteArray &bytes, QWidget *parent);

    PageContext context_;
    bool sharedReadOnly_;
    ClientDocumentsController *controller_;
    QWidget *controls_;
    QLineEdit *search_;
    QWidget *list_;
    // The last picture drawn and the bytes it came from, so a redraw does not decode them again.
    QByteArray pictureSource_;
    QPixmap picture_;
};

} // namespace rarade::detail
