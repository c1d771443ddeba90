/*
 * Turns one storage record into a card of labels, bars and status boxes, all laid out from the
 * constructor. The mode and the measurement's condition come first, then the office section if
 * details were asked for, and the totals if no single office was chosen. Real and sample upload
 * checks alike pass through uploadStatusLine, which maps a health code to a text and a tone. Rows
 * of a long office list are made through stored callbacks, which is why the context and options
 * are kept as members.
 */
#include "app/platform/object_storage_panel.h"

#include "app/platform/platform_bars.h"
#include "app/platform/platform_formats.h"
#include "app/platform/platform_page_top.h"
#include "app/ui/kit/bidi_text.h"
#include "app/ui/kit/collapsible.h"
#include "app/ui/kit/common_widgets.h"
#include "app/ui/kit/growing_column.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/plain_label.h"
#include "app/ui/kit/reference_widgets.h"
#include "app/ui/kit/text_cut.h"
#include "app/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace rarade {

using platform_page::leftToRight;
using platform_page::line;

namespace {

// Past this many offices the list scrolls inside the card and lays out as it is read.
constexpr size_t directOffices = 6;
// Used only for the scrolling list; seven offices or more share this fixed height, while up to six
// take the height they need.
constexpr int officeListHeight = 560;

// Stacks a value over its caption. The name goes to the value's line alone, so the caption is left
// unnamed.
QWidget *figure(const QString &value, const QString &label, QWidget *parent, const char *name = nullptr)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(line(value, box, name, TextRole::titleMedium));
    column->addWidget(line(label, box, nullptr, TextRole::bodySmall));
    return box;
}

} // namespace

// Readiness is tested before the health code, so an out-of-date measurement never repeats an
// earlier verdict, not even "verified". Only "verified" comes back calm. For example, ready with
// "missing" and "3" gives "Review missing or size-mismatched files: 3" with calm false.
UploadStatusLine uploadStatusLine(bool ready, const QString &health, const QString &missingFiles, bool arabic)
{
    if (!ready) {
        return { inlineText(arabic, u"القياس غير محدّث", u"Measurement unavailable"), false };
    }
    if (health == u"verified") {
        return { inlineText(arabic, u"طابقت السحابة جميع المستندات الحالية المسجّلة",
                     u"All current registered documents matched"),
            true };
    }
    if (health == u"missing") {
        return { inlineText(arabic, u"تحتاج مراجعة · ملفات مفقودة أو مختلفة الحجم: ",
                     u"Review missing or size-mismatched files: ")
                + missingFiles,
            false };
    }
    // Not calm although nothing is wrong with a file: with no documents registered, nothing was
    // matched either.
    if (health == u"empty") {
        return { inlineText(arabic, u"لا توجد مستندات حالية مسجّلة للفحص", u"No current documents registered"),
            false };
    }
    if (health == u"disabled") {
        return { inlineText(arabic, u"الرفع المباشر غير مفعّل", u"Direct upload disabled"), false };
    }
    // Any code not named above ends here, an empty one included, so a new health value reads as
    // not verified until it gets its own case.
    return { inlineText(arabic, u"تعذر التحقق من قاعدة المكتب", u"Office database not verified"), false };
}

// The record is read during construction and its pointer is not kept, so the caller may replace
// the record afterwards. A later change to the record needs a new panel.
ObjectStoragePanel::ObjectStoragePanel(const ObjectStorage *storage, const PageContext &context,
    ObjectStoragePanelOptions options, QWidget *parent)
    : QWidget(parent)
    , context_(context)
    , options_(std::move(options))
{
    setObjectName(QStringLiteral("object-storage-panel"));
    const bool arabic = context.isArabic();
    // Stands in for a null storage, so the code below needs no null checks. Both arms of the
    // conditional are const objects of one type, so record refers to the caller's record without
    // copying it, and none must live as long as record does.
    const ObjectStorage none;
    const ObjectStorage &record = storage ? *storage : none;
    const PlatformColours &colours = Theme::of(this).platform;

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *body = new QWidget;
    // The layout has to be installed on body here: addOffices and addTotals receive only the
    // column and get their parent widget back through column->parentWidget().
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    outer->addWidget(new ReferenceCard(body, false, true, {}, QMargins(16, 16, 16, 16), this));

    column->addWidget(line(context.text(u"تخزين مستندات المكاتب السحابي", u"Office document cloud storage"),
        body, "storage-title", TextRole::titleLarge));
    if (record.elastic) {
        QLabel *mode = line(
            context.text(u"حسب الاستخدام · لا يوجد سقف 3 TB للمكاتب", u"Pay as you use · no 3 TB office cap"),
            body, "storage-mode");
        QFont bold = mode->font();
        bold.setBold(true);
        mode->setFont(bold);
        column->addWidget(mode);
    }
    QString measurement;
    // The first match wins: healthy, then stale, then preview. A stale record in a preview session
    // therefore reads as stale, and the preview text appears only when the record is neither
    // healthy nor stale.
    if (record.healthy) {
        measurement = context.text(
            u"قياس فعلي من مخزني المستندات والنسخ", u"Measured from document and backup storage");
    } else if (record.stale) {
        measurement = context.text(u"القياس قديم — أعد التحديث", u"Measurement is stale — refresh");
    } else if (options_.preview) {
        measurement = context.text(u"لا تتوفر قياسات فعلية في المعاينة التجريبية",
            u"Live usage measurements are unavailable in preview");
    } else {
        measurement
            = context.text(u"قياس الاستهلاك غير متاح حاليًا", u"Usage measurement currently unavailable");
    }
    QLabel *measured = line(measurement, body, "storage-measurement");
    tint(measured, record.healthy ? colours.teal : colours.orange);
    column->addWidget(measured);

    // The two sections are chosen independently. Detailed without an office shows both, detailed
    // with an office shows only that office, and an office without detailed shows neither.
    if (options_.detailed) {
        addOffices(column, record);
    }
    if (!options_.officeId) {
        addTotals(column, record);
    }
    if (storage && record.measuredAt) {
        column->addWidget(line(context.text(u"آخر قياس", u"Measured") + QStringLiteral(": ")
                + leftToRight(*record.measuredAt, arabic),
            body, "storage-measured-at", TextRole::bodySmall));
    }
}

void ObjectStoragePanel::addOffices(QVBoxLayout *column, const ObjectStorage &storage)
{
    QWidget *body = column->parentWidget();
    // Points into the caller's record, which is enough while the constructor runs; anything kept
    // for later has to copy the entry.
    std::vector<const StorageOffice *> entries;
    if (storage.offices) {
        for (const StorageOffice &entry : *storage.offices) {
            if (!options_.officeId || entry.id == *options_.officeId) {
                entries.push_back(&entry);
            }
        }
    }
    // Said only when one office was asked for. If the record has no office list at all, the audit
    // line at the end of this method appears as well.
    if (options_.officeId && entries.empty()) {
        column->addWidget(line(context_.text(u"قياس هذا المكتب غير متاح", u"Office measurement unavailable"),
            body, "storage-office-unavailable"));
    }
    const bool healthy = storage.healthy;
    // Six entries are still built at once; the seventh moves the whole list into the scrolling
    // part.
    if (entries.size() <= directOffices) {
        for (const StorageOffice *entry : entries) {
            column->addWidget(office(*entry, healthy, body));
        }
    } else {
        ScrollingOptions scrolling;
        scrolling.name = "storage-office-list";
        scrolling.sideways = false;
        scrolling.seeThrough = true;
        scrolling.margins = QMargins(0, 0, 0, 0);
        ScrollingPart list = scrollingPart(body, scrolling);
        list.scroll->setFixedHeight(officeListHeight);
        std::vector<GrowingColumn::Make> makes;
        makes.reserve(entries.size());
        for (const StorageOffice *entry : entries) {
            // A copy: the page may replace its record before this panel goes.
            makes.push_back([this, copy = *entry, healthy, content = list.content] {
                // Runs when the growing column makes this row, perhaps after the constructor has
                // returned. It therefore works from its own copy of the entry and of healthy, and
                // needs this only for the context.
                return office(copy, healthy, content);
            });
        }
        column->addWidget(list.scroll);
        list.column->addStretch();
        GrowingColumn::fill(list.scroll, list.column, std::move(makes), 20);
    }

    auto *alerts = new Collapsible(context_.text(u"معاينة تنبيهات الرفع", u"Preview upload alerts"), body);
    alerts->setObjectName(QStringLiteral("storage-alerts-preview"));
    alerts->content()->addWidget(
        line(context_.text(u"مكتب افتراضي · بيانات تجريبية", u"Sample office · simulated data"), alerts));
    // The samples use the same uploadStatus as real offices, with ready fixed to true. They look
    // the same whatever the record holds, and a change to the wording or tints shows here too.
    alerts->content()->addWidget(uploadStatus(true, QStringLiteral("disabled"), QString(), alerts));
    alerts->content()->addWidget(uploadStatus(true, QStringLiteral("missing"), QStringLiteral("1"), alerts));
    alerts->setOpen(options_.alertsExpanded);
    column->addWidget(alerts);

    // Tells a list that is absent from one that is present but empty; the empty one gets no line.
    if (!storage.offices) {
        column->addWidget(line(context_.text(u"لم يصل تدقيق المكاتب بعد", u"Office audit pending"), body,
            "storage-audit-pending"));
    }
}

// Builds one office's block from the entry alone, without looking at the rest of the record. That
// lets it serve both the direct rows and the ones made later, with healthy handed in because it
// belongs to the whole measurement.
QWidget *ObjectStoragePanel::office(const StorageOffice &entry, bool healthy, QWidget *parent) const
{
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("storage-office"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(6);
    column->addWidget(line(entry.name, box, "storage-office-name", TextRole::titleMedium));
    auto *figures = new QHBoxLayout;
    figures->setSpacing(24);
    // For an elastic office the quota value is ignored and the words "Usage based" take its place.
    figures->addWidget(figure(entry.elastic ? context_.text(u"حسب الاستخدام", u"Usage based")
                                            : leftToRight(entry.quota, context_.isArabic()),
        context_.text(u"حصة المكتب", u"Office quota"), box, "storage-office-quota"));
    figures->addWidget(figure(leftToRight(entry.usage, context_.isArabic()),
        context_.text(u"المستهلك الفعلي للمكتب", u"Actual office usage"), box, "storage-office-usage"));
    figures->addStretch();
    column->addLayout(figures);
    // An entry without a fill gets no bar at all, rather than a bar at zero.
    if (entry.fill) {
        auto *bar = new ShareBar(*entry.fill, Theme::of(this).platform.blue, 6, box);
        bar->setObjectName(QStringLiteral("storage-office-bar"));
        column->addWidget(bar);
    }
    // The line is joined first and then passed through writtenNumbers, so the object count and the
    // upload time are treated together.
    column->addWidget(
        line(writtenNumbers(context_.text(u"الكائنات السحابية", u"Cloud objects") + u' ' + entry.objects
                     + QStringLiteral(" · ") + context_.text(u"آخر رفع مرصود", u"Latest observed upload")
                     + u' ' + platform_formats::localTime(entry.lastUpload, context_.isArabic()),
                 context_.isArabic()),
            box, "storage-office-objects", TextRole::bodySmall));
    column->addWidget(line(context_.text(u"حالة الرفع والتنبيهات", u"Upload status and alerts"), box, nullptr,
        TextRole::titleSmall));
    column->addWidget(uploadStatus(healthy, entry.health, entry.missingFiles, box));
    // The comparison with other offices appears only for a current measurement, while the upload
    // status above is always there and says so itself when the measurement is not. Any relative
    // value besides "high" and "low" adds no line.
    if (healthy && entry.relative == u"high") {
        column->addWidget(line(context_.text(u"استهلاك مرتفع · أربعة أضعاف وسيط المكاتب الأخرى أو أكثر",
                                   u"High usage · at least four times peer median"),
            box, "storage-office-relative"));
    } else if (healthy && entry.relative == u"low") {
        column->addWidget(line(context_.text(u"استهلاك منخفض · ربع وسيط المكاتب الأخرى أو أقل",
                                   u"Low usage · at most one quarter of peer median"),
            box, "storage-office-relative"));
    }
    return box;
}

// Only the calm flag picks the tint, so the decision about what counts as sound stays in
// uploadStatusLine.
QWidget *ObjectStoragePanel::uploadStatus(
    bool ready, const QString &health, const QString &missingFiles, QWidget *parent) const
{
    const UploadStatusLine status = uploadStatusLine(ready, health, missingFiles, context_.isArabic());
    const PlatformColours &colours = Theme::of(this).platform;
    auto *box = new TintedBox(status.text, status.calm ? colours.calmTint : colours.attentionTint, parent);
    box->setObjectName(QStringLiteral("upload-status"));
    return box;
}

// Adds everything that concerns the store as a whole. A panel for one office skips this method,
// and with it the cost, the backups and the warnings.
void ObjectStoragePanel::addTotals(QVBoxLayout *column, const ObjectStorage &storage)
{
    QWidget *body = column->parentWidget();
    const PlatformColours &colours = Theme::of(this).platform;
    column->addWidget(line(context_.text(u"إجمالي استهلاك المخزنين لجميع المكاتب", u"Total used")
            + QStringLiteral(": ") + leftToRight(storage.total, context_.isArabic()),
        body, "storage-total", TextRole::titleLarge));
    // The order is that of the record's parts: documents, backups, temporary. The labels and names
    // arrays below follow the same order, and the Arabic labels spell out the colour, so a change
    // of colour or order has to be made in all three places.
    const QColor partColours[] = { colours.blue, colours.green, colours.orange };
    StackedBar::Parts parts;
    for (const StackedShare &share : stackedShares(storage)) {
        // The colour is looked up by the share's own part index, which must be 0 to 2, and not by
        // its place in the list. A list holding only parts 0 and 2 would still come out blue and
        // orange.
        parts.emplace_back(partColours[share.part], share.share);
    }
    if (!parts.empty()) {
        auto *bar = new StackedBar(std::move(parts), 14, body);
        bar->setObjectName(QStringLiteral("storage-stacked-bar"));
        column->addWidget(bar);
    }
    const QString labels[] = {
        context_.text(u"المستندات والمرفقات (أزرق)", u"Documents and attachments"),
        context_.text(u"النسخ الاحتياطية المحمية (أخضر)", u"Protected backups"),
        context_.text(u"ملفات أخرى ومؤقتة (برتقالي)", u"Other and temporary cloud data"),
    };
    const char *names[] = { "storage-part-documents", "storage-part-backups", "storage-part-temporary" };
    auto *figures = new QHBoxLayout;
    figures->setSpacing(24);
    // Runs over the record's parts but indexes two arrays of three, so a fourth part needs a label
    // and a name here, and a colour above.
    for (size_t part = 0; part < storage.parts.size(); ++part) {
        figures->addWidget(figure(
            leftToRight(storage.parts[part].shown, context_.isArabic()), labels[part], body, names[part]));
    }
    figures->addStretch();
    column->addLayout(figures);
    column->addWidget(line(context_.text(u"يشمل القياس مخزني هذا المشروع فقط. قد توجد مخازن أخرى في الحساب.",
                               u"Measures this project’s two buckets only. Other account buckets may exist."),
        body, nullptr, TextRole::bodySmall));
    if (storage.cost) {
        column->addWidget(
            line(context_.text(u"تقدير تكلفة التخزين الشهري", u"Estimated monthly storage cost"), body,
                nullptr, TextRole::titleSmall));
        // The range is put together before leftToRight sees it, so low, dash, high and currency
        // are handled as one piece. A low of "4.10" and a high of "5.30" give "4.10–5.30 USD".
        column->addWidget(line(
            leftToRight(storage.cost->low + QStringLiteral("–") + storage.cost->high + QStringLiteral(" USD"),
                context_.isArabic()),
            body, "storage-cost", TextRole::titleLarge));
        column->addWidget(line(
            context_.text(u"تقدير عند ثبات الاستهلاك طوال الشهر، يشمل الحد الأساسي للحساب. لا يشمل النقل "
                          u"والضرائب والمخازن الأخرى، وليس فاتورة نهائية.",
                u"Estimate at constant usage for the full month, including the account base charge. "
                u"Excludes transfer, tax and other buckets; not a final invoice."),
            body, nullptr, TextRole::bodySmall));
    }
    if (storage.backup) {
        column->addWidget(
            line(context_.text(u"حماية البيانات", u"Data protection"), body, nullptr, TextRole::titleSmall));
        // One flag covers both the backup and the restore test, so the text for a false flag names
        // both as possible causes. The two times below are shown either way and help tell which
        // one is old.
        column->addWidget(
            line(storage.backup->verified ? context_.text(
                     u"نسخة حديثة واختبار استعادة متحقق", u"Recent backup and verified restore test")
                                          : context_.text(u"تحتاج النسخة أو اختبار الاستعادة إلى مراجعة",
                                              u"Backup or restore verification needs review"),
                body, "storage-backup"));
        column->addWidget(
            line(writtenNumbers(context_.text(u"آخر نسخة", u"Latest backup") + QStringLiteral(": ")
                         + platform_formats::localTime(storage.backup->lastBackup, context_.isArabic()),
                     context_.isArabic()),
                body, "storage-backup-latest"));
        column->addWidget(line(
            writtenNumbers(context_.text(u"آخر اختبار استعادة", u"Latest restore test") + QStringLiteral(": ")
                    + platform_formats::localTime(storage.backup->lastRestoreCheck, context_.isArabic()),
                context_.isArabic()),
            body, "storage-restore-latest"));
    }
    // Title and message are shown as the record has them, without a translation here.
    for (const ObjectStorage::Warning &warning : storage.warnings) {
        auto *row = new QWidget(body);
        row->setObjectName(QStringLiteral("storage-warning"));
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 4, 0, 4);
        QLabel *mark = line(QStringLiteral("⚠"), row, nullptr, TextRole::titleMedium);
        tint(mark, colours.red);
        // Keeps the mark beside the title when the message wraps over several lines; the stretch
        // of 1 below gives the texts the remaining width.
        layout->addWidget(mark, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->addWidget(line(warning.title, row, "storage-warning-title", TextRole::titleSmall));
        texts->addWidget(line(warning.message, row, "storage-warning-message"));
        layout->addLayout(texts, 1);
        column->addWidget(row);
    }
}

} // namespace rarade

#include "moc_object_storage_panel.cpp"
