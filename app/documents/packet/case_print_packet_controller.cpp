/*
 * Keeps a packet as two lists, the entries to print in order and the case documents offered beside
 * them, and turns the first into one PDF. A read for the current kind fills both lists; edits then
 * move entries between them and drop the assembled PDF, whose pages no longer match. Assembling
 * sends the manifest with the bytes of the local files and stores the answer, which is what
 * printing hands to the desktop. The public methods check the state and start the coroutines
 * through run(); a changed() signal tells the page to draw again.
 */
#include "app/documents/packet/case_print_packet_controller.h"

#include "app/core/abort.h"
#include "app/core/url.h"
#include "app/documents/view/pdf_preview.h"
#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/net/office/print_packet.h"
#include "app/ui/failure_texts.h"
#include "app/ui/form_labels.h"
#include "app/ui/forms/picked_file.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/kit/report_desktop.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace rarade::documents {

namespace print_packet {

// The order of the tests decides: a memorandum word wins over an appeal word, so "Memo of
// appeal.pdf" gives "memorandum". "contract.pdf" has neither and gives "other", while an empty
// name gives "appeal".
QString kindOf(const QString &documentName)
{
    const QString name = documentName.toLower();
    if (name.contains(QStringLiteral("مذكرة")) || name.contains(QLatin1String("memo"))) {
        return QStringLiteral("memorandum");
    }
    if (!name.isEmpty() && !name.contains(QStringLiteral("استئناف"))
        && !name.contains(QLatin1String("appeal"))) {
        return QStringLiteral("other");
    }
    return QStringLiteral("appeal");
}

} // namespace print_packet

namespace {

bool printable(const Json &record)
{
    const QString type = json::fieldText(record, "media_type");
    return type == QLatin1String("application/pdf") || type == QLatin1String("image/png")
        || type == QLatin1String("image/jpeg");
}

Task<std::vector<PickedFile>> pickPrintFiles(QWidget *parent, bool arabic)
{
    return pickFilesOnDisk(parent, inlineText(arabic, "من الكمبيوتر +", "From computer +"),
        QStringLiteral("PDF, PNG, JPEG (*.pdf *.png *.jpg *.jpeg)"), true);
}

// Gives null JSON for an absent key, so the manifest still carries the key.
Json member(const Json &record, std::string_view key)
{
    const Json *value = json::find(record, key);
    return value ? *value : Json();
}

} // namespace

// The parameter context is moved into the base first, so the body reads it back through
// this->context(). kind_ is computed from document_, which the class declares earlier and so
// initialises earlier.
CasePrintPacketController::CasePrintPacketController(PageContext context, QString caseId,
    std::optional<Json> document, CasePrintPacketOptions options, QObject *parent)
    : PageController(std::move(context), parent)
    , caseId_(std::move(caseId))
    , document_(std::move(document))
    , options_(std::move(options))
    , kind_(print_packet::kindOf(document_ ? json::fieldText(*document_, "name") : QString()))
{
    if (!options_.pickFiles) {
        options_.pickFiles
            = [arabic = this->context().isArabic()](QWidget *over) { return pickPrintFiles(over, arabic); };
    }
    if (!options_.desktop) {
        options_.desktop = &ReportDesktop::system();
    }
}

void CasePrintPacketController::start()
{
    run(load());
}

// Copies the record key by key and skips its own "source", so a value from the server cannot
// replace "case".
CasePrintPacketController::Entry CasePrintPacketController::caseEntry(const Json &record) const
{
    Entry entry;
    entry.document = Json { { "source", "case" } };
    for (auto it = record.begin(); it != record.end(); ++it) {
        if (it.key() != "source") {
            entry.document[it.key()] = it.value();
        }
    }
    entry.name = json::fieldText(record, "name");
    return entry;
}

// The colour pages are page numbers within one copy. Once the content or order changes, page 3 may
// be another page, so they go together with the PDF and the counts. The number of copies stays.
void CasePrintPacketController::reset()
{
    pdf_.reset();
    pages_.reset();
    pagesPerCopy_ = 0;
    totalPages_ = 0;
    colour_.clear();
}

Task<> CasePrintPacketController::load()
{
    // Each read takes the next number. If kind A reads as 1 and kind B then starts as 2, the
    // answer to 1 finds 2 here and leaves without touching the lists or loading_, which belong to
    // the later read.
    const quint64 generation = ++loadGeneration_;
    loading_ = true;
    Q_EMIT changed();
    std::optional<QString> failure;
    std::vector<Json> suggestions;
    try {
        ApiClient::GetOptions asking;
        asking.query = url::QueryItems { { QStringLiteral("kind"), kind_ } };
        asking.abort = abortSignal();
        const QString path = api::path({ "cases", api::Id { caseId_ }, "print-packages", "suggestions" });
        const Json answer = co_await context().api().get(path, std::move(asking));
        suggestions = api::records(answer.is_object() ? answer : Json::object());
    } catch (const ApiFailure &refused) {
        failure = forms::failureText(context().strings(), refused);
    } catch (const AbortError &) {
        throw;
    } catch (...) {
        failure = context().strings()(QStringLiteral("invalidResponse"));
    }
    // A later kind's read has started: this answer is no longer wanted.
    if (generation != loadGeneration_) {
        co_return;
    }
    loading_ = false;
    // A failed read returns before the lists are cleared, so the entries held until then stay.
    if (failure) {
        error_ = failure;
        Q_EMIT changed();
        co_return;
    }
    const QString opened = document_ ? json::fieldText(*document_, "id") : QString();
    if (document_ && !opened.isEmpty()
        && std::none_of(suggestions.begin(), suggestions.end(),
            [&](const Json &s) { return json::fieldText(s, "id") == opened; })) {
        // The document the packet was opened from is put in front when the answer lacks it, so the
        // limit below cannot cut it off. Its "suggested" value does not matter for its place: the
        // match by id puts it first in the packet.
        Json copy = *document_;
        copy["suggested"] = false;
        suggestions.insert(suggestions.begin(), std::move(copy));
    }
    packet_.clear();
    others_.clear();
    reset();
    for (const Json &suggestion : suggestions) {
        // Only entries taken count towards the limit; records of other media types are skipped
        // without using up a place.
        if (packet_.size() + others_.size() == size_t(print_packet::maxSuggestions)) {
            break;
        }
        if (!printable(suggestion)) {
            continue;
        }
        Entry entry = caseEntry(suggestion);
        if (!opened.isEmpty() && json::fieldText(suggestion, "id") == opened) {
            packet_.insert(packet_.begin(), std::move(entry));
        } else if (json::boolean(suggestion, "suggested").value_or(false)) {
            packet_.push_back(std::move(entry));
        } else {
            others_.push_back(std::move(entry));
        }
    }
    error_.reset();
    Q_EMIT changed();
}

void CasePrintPacketController::chooseKind(const QString &kind)
{
    // A kind outside print_packet::kinds is ignored, as is the current one, so choosing the same
    // kind again does not read anew and lose the edits.
    if (busy_ || kind == kind_
        || std::none_of(std::begin(print_packet::kinds), std::end(print_packet::kinds),
            [&](const char *known) { return kind == QLatin1String(known); })) {
        return;
    }
    kind_ = kind;
    run(load());
}

void CasePrintPacketController::addCase(const std::vector<int> &positions)
{
    if (busy_) {
        return;
    }
    // The set drops duplicates and sorts, and positions out of range are left out. With others A,
    // B, C, D and positions 3, 1, 1, 9, the packet gains B and D, and A and C remain.
    std::set<int> chosen;
    for (int position : positions) {
        if (position >= 0 && position < int(others_.size())) {
            chosen.insert(position);
        }
    }
    if (chosen.empty()) {
        return;
    }
    std::vector<Entry> kept;
    for (int i = 0; i < int(others_.size()); ++i) {
        if (chosen.count(i)) {
            packet_.push_back(std::move(others_[i]));
        } else {
            kept.push_back(std::move(others_[i]));
        }
    }
    others_ = std::move(kept);
    reset();
    Q_EMIT changed();
}

void CasePrintPacketController::addLocal(QWidget *parent)
{
    if (busy_) {
        return;
    }
    run(addLocalNow(parent));
}

Task<> CasePrintPacketController::addLocalNow(QWidget *parent)
{
    const bool a = context().isArabic();
    auto chosen = co_await untilClosed(pickedWithSizes(options_.pickFiles(parent)));
    // Null stands for a picker that failed and sets an error; an empty list is no choice and
    // changes nothing.
    if (!chosen) {
        error_ = pickerFailureText(a);
        Q_EMIT changed();
        co_return;
    }
    std::vector<PickedFile> picked = std::move(*chosen);
    // busy_ is tested again because an assembly may have started while the picker was open.
    if (picked.empty() || busy_) {
        co_return;
    }
    for (PickedFile &file : picked) {
        const qint64 size = pickedSize(file);
        // Both ends are allowed: 1 byte and 20,971,520 bytes pass, 20,971,521 does not. A refused
        // file sets the error, and the others picked with it are still added.
        if (size < 1 || size > print_packet::maxFileBytes) {
            error_ = inlineText(a, "ملف كبير أو غير صالح", "Invalid or oversized file");
            continue;
        }
        Entry entry;
        entry.local = true;
        // The name is copied before the file is moved away on the next line.
        entry.name = file.name;
        entry.file = std::move(file);
        packet_.push_back(std::move(entry));
    }
    reset();
    Q_EMIT changed();
}

void CasePrintPacketController::move(int index, int by)
{
    const int target = index + by;
    if (busy_ || index < 0 || index >= int(packet_.size()) || target < 0 || target >= int(packet_.size())) {
        return;
    }
    // The target is a position in the finished order, so it needs no correction after the erase.
    // In A, B, C, moving index 0 by 1 leaves B, C and then inserts A at 1, giving B, A, C.
    Entry entry = std::move(packet_[index]);
    packet_.erase(packet_.begin() + index);
    packet_.insert(packet_.begin() + target, std::move(entry));
    reset();
    Q_EMIT changed();
}

void CasePrintPacketController::remove(int index)
{
    if (busy_ || index < 0 || index >= int(packet_.size())) {
        return;
    }
    Entry entry = std::move(packet_[index]);
    packet_.erase(packet_.begin() + index);
    // A case entry goes to the end of the others and can be added again; a local file is dropped.
    if (!entry.local) {
        others_.push_back(std::move(entry));
    }
    reset();
    Q_EMIT changed();
}

void CasePrintPacketController::setCopies(int copies)
{
    // Clamped before the comparison, so 12 becomes 10 and changes nothing when 10 is already set.
    copies = std::clamp(copies, 1, print_packet::maxCopies);
    if (busy_ || copies == copies_) {
        return;
    }
    copies_ = copies;
    // Pages per copy and the colour pages stay: the colour dialog opens at once.
    pdf_.reset();
    pages_.reset();
    Q_EMIT changed();
}

bool CasePrintPacketController::chooseColor()
{
    if (busy_) {
        return false;
    }
    if (pagesPerCopy_ == 0) {
        error_ = inlineText(context().isArabic(), "جهز المعاينة أولًا", "Preview the packet first");
        Q_EMIT changed();
        return false;
    }
    return true;
}

void CasePrintPacketController::applyColourPages(std::set<int> pages)
{
    if (busy_) {
        return;
    }
    // Pages are numbered from 1 within one copy: with 5 pages per copy, 0 and 6 are dropped.
    // pagesPerCopy_ stays, so the dialog can open again before the next preview.
    std::erase_if(pages, [this](int page) { return page < 1 || page > pagesPerCopy_; });
    colour_ = std::move(pages);
    pdf_.reset();
    pages_.reset();
    Q_EMIT changed();
}

// Local files are counted apart from case entries: local, case, local gives local_index 0 and 1.
// assembleNow() collects the bytes in the same order, and the two must stay in step.
Json CasePrintPacketController::manifest() const
{
    Json items = Json::array();
    int localIndex = 0;
    for (const Entry &entry : packet_) {
        if (entry.local) {
            items.push_back(Json { { "source", "local" }, { "local_index", localIndex++ } });
        } else {
            items.push_back(Json { { "source", "case" }, { "document_id", member(entry.document, "id") },
                { "expected_sha256", member(entry.document, "sha256") },
                { "expected_version", member(entry.document, "version") } });
        }
    }
    Json colour = Json::array();
    for (int page : colour_) {
        colour.push_back(page);
    }
    return Json { { "items", std::move(items) }, { "copies", copies_ },
        { "color_pages", std::move(colour) } };
}

void CasePrintPacketController::assemble()
{
    if (busy_ || packet_.empty()) {
        return;
    }
    run(assembleNow());
}

Task<> CasePrintPacketController::assembleNow()
{
    // Set before the first wait: the methods that edit the packet return while it is on, so they
    // do not change packet_ under the loop below.
    busy_ = true;
    error_.reset();
    pdf_.reset();
    pages_.reset();
    Q_EMIT changed();
    std::optional<QString> failure;
    try {
        const Json sent = manifest();
        std::vector<PrintPacketFile> files;
        for (const Entry &entry : packet_) {
            if (!entry.local) {
                continue;
            }
            QByteArray bytes = co_await untilClosed(pickedBytes(entry.file));
            // A file that reads as empty or with another length than its picked size stops the
            // whole assembly.
            if (bytes.isEmpty() || bytes.size() != pickedSize(entry.file)) {
                throw ApiFailure::invalidResponse();
            }
            files.push_back(PrintPacketFile { std::move(bytes), entry.name });
        }
        auto preview
            = co_await untilClosed(context().api().previewPrintPacket(caseId_, sent, std::move(files)));
        auto opened = co_await untilClosed(PdfPages::open(preview.bytes));
        // Stored only after the PDF has opened, so a failure leaves both pdf_ and pages_ empty.
        pdf_ = std::move(preview.bytes);
        pages_ = std::move(opened);
        pagesPerCopy_ = preview.pagesPerCopy;
        totalPages_ = preview.totalPages;
    } catch (const ApiFailure &refused) {
        failure = forms::failureText(context().strings(), refused);
    } catch (const AbortError &) {
        throw;
    } catch (...) {
        failure = inlineText(context().isArabic(), "تعذر إعداد الحزمة", "Print packet failed");
    }
    error_ = failure;
    busy_ = false;
    Q_EMIT changed();
}

void CasePrintPacketController::printNow(QWidget *parent)
{
    if (!pdf_ || busy_ || printing_) {
        return;
    }
    run(printTask(parent));
}

// A failed print sets the error but leaves pdf_ and pages_ alone, so printing can be tried again
// without assembling.
Task<> CasePrintPacketController::printTask(QWidget *parent)
{
    printing_ = true;
    Q_EMIT changed();
    bool failed = false;
    try {
        co_await untilClosed(options_.desktop->print(parent, QLatin1String(print_packet::jobName), *pdf_));
    } catch (const AbortError &) {
        throw;
    } catch (...) {
        failed = true;
    }
    printing_ = false;
    if (failed) {
        error_ = inlineText(context().isArabic(), "تعذر فتح طابعة الجهاز. احتفظ بالمعاينة وحاول مجددًا.",
            "Unable to open the device printer. Preview is preserved.");
    }
    Q_EMIT changed();
}

} // namespace rarade::documents

#include "moc_case_print_packet_controller.cpp"
