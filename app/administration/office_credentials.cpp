/*
 * Shows the credentials of one kind and carries out what their buttons ask for. The section
 * filters the controller's records by kind, and its buttons pass the record's row in the
 * unfiltered model to the controller's methods defined here. Those check for a manager first, then
 * open a form or start an upload or download. The two transfers carry the account guard taken at
 * the click and test it again after waiting, so a result that arrives after the account has
 * changed is dropped.
 */
#include "app/administration/office_credentials.h"

#include "app/administration/administration_page_controller.h"
#include "app/administration/employee_file_seams.h"
#include "app/net/api/api.h"
#include "app/offline/local_files_io.h"
#include "app/ui/forms/picked_file.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/office_icons.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/result_lists.h"
#include "app/ui/page/record_list_model.h"
#include "app/ui/theme.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace rarade {
namespace {

// The button shows only an icon, so the tip is also its accessible name. The parent supplies the
// theme for the icon's colour and must not be null.
QToolButton *rowAction(QWidget *parent, const char *name, const char *glyph, const QString &tip)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(glyphIcon(filledIcon(glyph), 20, Theme::of(parent).scheme.primary));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    return button;
}

} // namespace

// Any number other than the licences' section counts as the cards' section, with no error for an
// unknown one.
QString credentialKind(int section)
{
    return section == AdministrationController::licenseSection ? QStringLiteral("license")
                                                               : QStringLiteral("lawyer_card");
}

// Opens one form for two uses: without a row it creates a record, with a row it changes that one.
// A given row must be a current row of credentials(), since it is read as it stands.
void AdministrationController::credential(QString kind, std::optional<int> row)
{
    if (!manager()) {
        return;
    }
    // An empty stored value is treated like no value, so the field starts without an initial one,
    // as it does for a new record.
    const auto initial = [this, row](const char *key) -> std::optional<QString> {
        const QString text = row ? credentials().value(*row, key).toString() : QString();
        return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    };
    const bool card = kind == u"lawyer_card";
    std::vector<FieldSpec> fields {
        { .key = QStringLiteral("title"),
            .label = context().text("نوع الترخيص / اسم البطاقة", "License type / card name"),
            .required = true,
            .initial = initial("title") },
    };
    // A licence belongs to the office, so only a card asks for a user. The field is pushed here to
    // stand between the title and the expiry date.
    if (card) {
        fields.push_back({ .key = QStringLiteral("user_id"),
            .label = QStringLiteral("lawyer"),
            .required = true,
            .initial = initial("user_id"),
            .picker = QStringLiteral("users") });
    }
    fields.push_back({ .key = QStringLiteral("expires_on"),
        .label = context().text("تاريخ الانتهاء", "Expiry date"),
        .required = true,
        .date = true,
        .initial = initial("expires_on") });
    // The kind is not a field the user can edit, so it travels beside the form's values, for a
    // change as well as for a new record.
    FormOptions options;
    options.put = row.has_value();
    options.extra = Json { { "kind", json::toStd(kind) } };
    const QString path = row ? api::path({ "administration", "credentials",
                             api::Id { credentials().value(*row, "id").toString() } })
                             : QStringLiteral("/administration/credentials");
    run(form(card ? context().text("بطاقة المحامي", "Lawyer card")
                  : context().text("ترخيص المكتب", "Office license"),
        std::move(fields), path, std::move(options)));
}

void AdministrationController::upload(int row)
{
    // The row is checked and turned into an id before anything is awaited. From there on the work
    // depends on the id alone, and a list reloaded while the file dialog is open cannot point it
    // at another record.
    if (manager() && row >= 0 && row < credentials().rowCount()) {
        act(uploadNow(context().api().requestGuard(), credentials().value(row, "id").toString()));
    }
}

// The guard and the id are taken by value because they must live in the coroutine across its
// awaits, after the caller has returned.
Task<> AdministrationController::uploadNow(RequestGuard account, QString id)
{
    // Set only while the file is being picked. If that throws, the clearing line is skipped and
    // the word remains; a failure of the later request finds it empty.
    localFailure_ = QStringLiteral("error");
    const QString title = context().text("إرفاق صورة أو PDF", "Attach photo or PDF");
    std::optional<PickedFile> file = co_await untilClosed(pickEmployeeFile(host(), title));
    localFailure_.clear();
    // A changed account, a closed dialog, a file without bytes and an empty file all end here
    // quietly, with no request sent. The order matters: the file is tested before it is
    // dereferenced.
    if (!holds(account) || !file || !file->bytes || file->bytes->isEmpty()) {
        co_return;
    }
    ApiClient::UploadOptions options;
    options.path = credentialAttachmentPath(id);
    options.abort = abortSignal();
    co_await context().api().upload(file->name, *file->bytes, Json::object(), std::move(options));
    // The row's open button depends on has_attachment in the records, so they are read again after
    // the upload.
    if (holds(account)) {
        load();
    }
}

void AdministrationController::download(int row)
{
    // As in upload, the row is resolved at once. The title is copied too, since it is needed for
    // the file name after the download.
    if (manager() && row >= 0 && row < credentials().rowCount()) {
        act(downloadNow(context().api().requestGuard(), credentials().value(row, "id").toString(),
            credentials().cell(row, credentials().columnOf("title")).toString()));
    }
}

// Fetches the bytes before asking for a target, because the picker is handed them as well. They
// are moved away only in the last step, the write.
Task<> AdministrationController::downloadNow(RequestGuard account, QString id, QString title)
{
    ApiClient::DownloadOptions options;
    options.abort = abortSignal();
    QByteArray bytes = co_await context().api().download(credentialAttachmentPath(id), std::move(options));
    if (!holds(account)) {
        co_return;
    }
    // The title is the server's: it must not lead the file out of the folder the user chose.
    const QString name = offline::plainNameOr(title, QStringLiteral("attachment"));
    std::optional<QString> target = co_await untilClosed(
        pickAttachmentTarget(host(), context().text("فتح المرفق", "Open attachment"), name, bytes));
    // The account is tested a second time, as the dialog may have stayed open for long. Without a
    // target nothing is written.
    if (target && holds(account)) {
        // Covers the write alone: if it throws, the word stays set. A failed download never
        // reaches this line.
        localFailure_ = QStringLiteral("saveCopyUnavailable");
        co_await untilClosed(offline::writeLocalFile(*target, std::move(bytes)));
        localFailure_.clear();
    }
}

QWidget *credentialSection(AdministrationController &controller, QWidget *parent)
{
    const bool arabic = controller.arabic();
    const int section = controller.section();
    const QString kind = credentialKind(section);
    const RecordListModel &records = controller.credentials();
    // Maps a place in the shown list to a row of the model. With the kinds license, lawyer_card,
    // license and the licences' section open, rows is {0, 2}, so the second shown row is model row
    // 2.
    std::vector<int> rows;
    for (int row = 0; row < records.rowCount(); ++row) {
        if (records.value(row, "kind").toString() == kind) {
            rows.push_back(row);
        }
    }
    auto *add = new QPushButton(controller.context().text("إضافة", "Add"));
    add->setObjectName(QStringLiteral("addCredential"));
    add->setEnabled(!controller.loading());
    QObject::connect(add, &QPushButton::clicked, &controller,
        [controller = &controller, kind] { controller->credential(kind); });
    // The map is copied into the builder, while the records are read afresh for each row built.
    // The two agree only as long as the model is unchanged, so a reload needs a new section.
    const auto rowBuilder
        = [controller = &controller, rows, arabic](int index, QWidget *rowParent) -> QWidget * {
        const RecordListModel &records = controller->credentials();
        const int row = rows[size_t(index)];
        auto *body = new QWidget(rowParent);
        auto *line = new QHBoxLayout(body);
        line->setContentsMargins(0, 0, 0, 0);
        auto *texts = new QVBoxLayout;
        texts->addWidget(plainLabel(records.cell(row, records.columnOf("title")).toString(), body,
            { .name = "credentialTitle", .role = TextRole::titleSmall }));
        texts->addWidget(
            plainLabel(writtenNumbers(records.cell(row, records.columnOf("detail")).toString(), arabic), body,
                "credentialDetail"));
        line->addLayout(texts, 1);
        auto *renew = rowAction(
            body, "renewCredential", "edit", controller->context().text("تجديد / تعديل", "Renew / edit"));
        const QString kind = records.value(row, "kind").toString();
        QObject::connect(renew, &QToolButton::clicked, controller,
            [controller, kind, row] { controller->credential(kind, row); });
        line->addWidget(renew);
        auto *attach = rowAction(body, "attachCredential", "attach_file",
            controller->context().text("إرفاق صورة أو PDF", "Attach photo or PDF"));
        QObject::connect(
            attach, &QToolButton::clicked, controller, [controller, row] { controller->upload(row); });
        line->addWidget(attach);
        if (records.value(row, "has_attachment").toBool()) {
            auto *open = rowAction(body, "openCredential", "open_in_new",
                controller->context().text("فتح المرفق", "Open attachment"));
            QObject::connect(
                open, &QToolButton::clicked, controller, [controller, row] { controller->download(row); });
            line->addWidget(open);
        }
        // The list raises each row itself.
        return body;
    };
    QWidget *body = nullptr;
    if (rows.empty()) {
        body = plainLabel(controller.context().text("لا توجد سجلات", "No records"), nullptr, "noCredentials");
    } else {
        body = new PagedResultRows(int(rows.size()), quintptr(section), rowBuilder);
    }
    const QString title = section == AdministrationController::licenseSection
        ? controller.context().text("تراخيص المكتب", "Office licenses")
        : controller.context().text("بطاقات المحامين", "Lawyer cards");
    auto *card = new ReferenceSection(title,
        filledIcon(section == AdministrationController::licenseSection ? "verified" : "badge"), body,
        controller.context().text("تذكيرات تلقائية قبل الانتهاء ومتابعة التجديد",
            "Automatic expiry reminders and renewal tracking"),
        add, false, parent);
    card->setObjectName(QStringLiteral("credentialSection"));
    return card;
}

} // namespace rarade
