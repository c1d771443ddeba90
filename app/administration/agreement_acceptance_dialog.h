#pragma once

#include "app/administration/governance_terms.h"
#include "app/ui/page/page_context.h"

#include <QDialog>
#include <QWidget>

class QCheckBox;
class QPushButton;
class QScrollArea;

// The owner's review of one consent: what is approved and, for a legal purpose, the exact
// operation agreement with the two acknowledgements its acceptance needs.
namespace rarade {

class Strings;

// The exact copy of an operation agreement, read only: its title, status and version, the names
// of its template and copy, and its full text.
class OperationAgreementPreview : public QWidget {
    Q_OBJECT
public:
    OperationAgreementPreview(
        const Strings &strings, const OperationAgreementTerms &terms, QWidget *parent = nullptr);
};

// Closes accepted only through its accept button, which waits for a verified copy and, for a legal
// purpose, both boxes; Escape, closing and Cancel reject.
class AgreementAcceptanceDialog : public QDialog {
    Q_OBJECT
public:
    AgreementAcceptanceDialog(const PageContext &context, ConsentTerms terms, QWidget *parent = nullptr);

    const ConsentTerms &terms() const { return terms_; }
    QPushButton *acceptButton() const { return accept_; }
    // Null for an operational consent.
    QCheckBox *copyAccepted() const { return copyAccepted_; }
    QCheckBox *authorityConfirmed() const { return authorityConfirmed_; }

private:
    void refresh();

    ConsentTerms terms_;
    QCheckBox *copyAccepted_ = nullptr;
    QCheckBox *authorityConfirmed_ = nullptr;
    QPushButton *accept_;
    QScrollArea *scroll_;
};

} // namespace rarade
