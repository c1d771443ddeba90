#pragma once

#include "app/clients/pages/client_profile_controller.h"
#include "app/ui/page/navigator.h"
#include "app/ui/page/page_context.h"

#include <QWidget>

#include <functional>
#include <map>

class QScrollArea;
class QToolButton;
class QVBoxLayout;

// The full page of one client: its details, the counts of its cases, the fees (to the office owner
// only) and the paged list of its cases, from one overview read; it leads to the details form, a
// case's page and the client portal. Drawn afresh from the controller at every change, so the
// permission and role gates are asked at every redraw.
namespace rarade {

class ScrollPlace;

// The places of the profile's sections that other parts of the program fill, in column order.
enum class ClientProfileSection { consent, documents, identityDocuments };

struct ClientProfileOptions {
    // Builds a section in its place; none: the profile's own (the WhatsApp consent panel and the two
    // documents sections); null: the place stays empty.
    std::function<QWidget *(
        ClientProfileSection section, const QString &clientId, bool sharedReadOnly, QWidget *parent)>
        section;
};

class ClientProfilePage : public QWidget {
    Q_OBJECT
public:
    ClientProfilePage(const PageContext &context, QString clientId, ClientProfileOptions options = {},
        QWidget *parent = nullptr);

    ClientProfileController &controller() const { return *controller_; }
    QWidget *body() const { return body_; }

private:
    void rebuild();
    void fillColumn(QVBoxLayout *column, QWidget *parent);
    // The card of the cases' row.
    QWidget *caseCard(int row, QWidget *parent);
    // The section of this place, made once and kept across redraws (made again only when the
    // client's shared read-only flag changed), so that its search, filter and page stay.
    QWidget *sectionFor(ClientProfileSection section, bool sharedReadOnly);

    struct MadeSection {
        QWidget *widget = nullptr;
        bool sharedReadOnly = false;
    };

    PageContext context_;
    ClientProfileOptions options_;
    ClientProfileController *controller_;
    QVBoxLayout *bar_;
    QToolButton *edit_;
    QToolButton *portal_;
    QScrollArea *scroll_;
    ScrollPlace *place_ = nullptr;
    QWidget *body_ = nullptr;
    std::map<ClientProfileSection, MadeSection> sections_;
};

QWidget *makeClientProfilePage(
    const PageContext &context, const PageArgs &args, QWidget *parent, ClientProfileOptions options = {});

} // namespace rarade
