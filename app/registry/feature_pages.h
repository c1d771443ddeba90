#pragma once

#include "app/core/task.h"
#include "app/ui/page/navigator.h"

#include <QString>
#include <QWidget>

#include <functional>

// The registry by feature: registerApplicationPages calls one of these for each feature folder of
// the program, and each adds that feature's pages, hosts, dialogs and seams to pages (which
// outlives every page made from it). Below them, the few pieces of wiring the features share.
namespace rarade {

class PageContext;
class ShellHost;
class ShellPages;
struct GovernanceSteps;

// app/calculators/pages: the legal calculators' hub.
void registerCalculatorPages(ShellPages &pages);
// app/sign_in: the platform owner's account security.
void registerSignInPages(ShellPages &pages);
// app/office_settings: the office's terminology and its activity history.
void registerOfficeSettingsPages(ShellPages &pages);
// app/cases: task and hearing distribution, the registers and legal periods, the daily bag and a
// case's notes.
void registerCasesPages(ShellPages &pages);
// app/templates: the Word template library, the draft editor, the manual Word templates and the
// template preview's process.
void registerTemplatePages(ShellPages &pages);
// app/documents: viewing, adding, editing pages, marks, import, packets, the action menu, the trash.
void registerDocumentPages(ShellPages &pages);
// app/library: the reader of a library PDF, which the library's index and a legal unit push.
void registerLibraryReaderPages(ShellPages &pages);
// app/clients: a client's profile and portal, the fee claim editor, and sharing documents with
// clients.
void registerClientPages(ShellPages &pages);
// app/library: the judicial principles of the collected library.
void registerJudicialPrinciplesPages(ShellPages &pages);
// app/library: the legal library's own index.
void registerLibraryPages(ShellPages &pages);
// app/library: the platform owner's private library and the directory of official legal sources.
void registerPrivateLibraryPages(ShellPages &pages);
// app/support_desk: the support centre, a user's own requests and the central queue.
void registerSupportDeskPages(ShellPages &pages);
// app/whatsapp: the messages sent by hand, compact on the office home and in full.
void registerWhatsAppManualTaskPages(ShellPages &pages);
// app/office: the office network setup assistant, from the settings hub and the sign-in page, and
// the host candidate notice of the office settings.
void registerOfficePages(ShellPages &pages);
// app/office: the owner's review of registration requests and the office joining code.
void registerRegistrationReviewPages(ShellPages &pages);
// app/office: the owner's device invitations and joining an office by one on the sign-in page.
void registerOfficeInvitePages(ShellPages &pages);
// app/office: the office registration page the sign-in page opens.
void registerOfficeRegistrationPages(ShellPages &pages);
// app/office: the owner's formal device transfers under the devices module.
void registerDeviceTransferPages(ShellPages &pages);
// app/office: pairing a phone or tablet with the signed-in account by a QR code, and the host that
// takes an opened pairing link around the whole application of a normal run.
void registerMobileInstallPages(ShellPages &pages);
// app/office: remote maintenance, the owner's side and the support staff's.
void registerMaintenancePages(ShellPages &pages);
// app/administration: the settings hub's governance panels (the identity card, the security panel,
// the reviewed agreements).
void registerAdministrationPages(ShellPages &pages);
// app/modules: the module page, the settings destination, the shell's record opener and the
// desktop chrome's module pages.
void registerModulePages(ShellPages &pages);
// app/support_desk: the office intercom's host, page and panel.
void registerIntercomPages(ShellPages &pages);
// app/whatsapp: the office's reminder rules and reply controls, and a lawyer's own sending mode.
void registerWhatsAppSettingsPages(ShellPages &pages);
// app/whatsapp: the assistant page at "whatsapp".
void registerWhatsAppAssistantPages(ShellPages &pages);
// The design preview's session, for "--preview-whatsapp-design" and "--preview-home-design".
void registerWhatsAppDesignPreview(ShellPages &pages);
// app/case_page: a case's own page, its deadlines and required actions, hearing decisions and task
// completion.
void registerCasePages(ShellPages &pages);
// app/branches: the case folders shared with other offices, over the shell's review model or its
// connection.
void registerSharedCasePages(ShellPages &pages);
// app/branches: the unified case and finance browsers of linked branches and the platform owner's
// branch-link complaints.
void registerUnifiedBranchPages(ShellPages &pages);
// app/branches: the branch linking page, from the shell's branches row and the settings tab.
void registerBranchPages(ShellPages &pages);
// app/dashboard: notification choices, the private calendar, the published design host and the
// home header image.
void registerDashboardPages(ShellPages &pages);
// app/dashboard/workbench: the developer workbench, alone and in the platform owner's shell, and
// the desktop end of phone uploads.
void registerWorkbenchPages(ShellPages &pages);
// app/platform: the platform owner's measurements of storage, activity and servers.
void registerPlatformPages(ShellPages &pages);
// app/platform: the announcements over every page, the owner's announcement list and the notifications.
void registerPlatformBulletinPages(ShellPages &pages);

namespace wiring {

// Another part's page, card or piece by the name it is registered under, made with context.
using NamedPiece = std::function<QWidget *(const QString &name, const PageArgs &args, QWidget *parent)>;
// The not-in-this-build page for a name nobody registered.
NamedPiece namedPage(const ShellPages *registry, const PageContext &context);
// Null for a name nobody registered: the asker leaves it out.
NamedPiece namedPiece(const ShellPages *registry, const PageContext &context);

// The shell shows its destination and each page pushed over it as layers of one stack, the last
// pushed in front: a page of the shell is in front when it sits in that layer. A page outside a
// shell has nothing pushed over it.
bool inShellFront(Navigator *navigator, const QWidget *page);

// A dialog that answers nothing closes with null.
Task<Json> answerless(Task<> dialog);

// The administration's authenticator proof and consent review, for the office's sensitive steps.
GovernanceSteps governanceSteps();

// The host the shell wraps each page in: it shows the page as it is, and lets the one before go.
ShellHost *panelEntrance(QWidget *parent);

} // namespace wiring
} // namespace rarade
