/*
 * Loads one unit over the API, turns the JSON answer into a ZezivUnit and opens the PDF reader
 * from it. load(), previous() and next() all end in fetch(), which clears the old unit, waits for
 * the answer and keeps the new one only if no later load has begun and the account is unchanged.
 * The helpers at the top do the reading and touch no controller state. startPage() and
 * readerArgs() then work from the kept unit together with the entry the page was opened with.
 */
#include "app/library/zeziv_unit_controller.h"

#include "app/core/abort.h"
#include "app/core/errors.h"
#include "app/core/url.h"
#include "app/library/library_anchor.h"
#include "app/library/oracle_pdf_viewer.h"
#include "app/net/api/api_client.h"
#include "app/net/session/app_session.h"
#include "app/ui/kit/inline_text.h"
#include "app/ui/page/navigator.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>

#include <cmath>

namespace rarade::library {

namespace {

// A page number the server wrote as a number: its whole part. A text, even of digits, is not one.
std::optional<qint64> wholeNumber(const Json *value)
{
    if (!value || !value->is_number()) {
        return std::nullopt;
    }
    if (value->is_number_integer()) {
        return json::asInteger(*value);
    }
    const double number = value->get<double>();
    // The bound comes before the cast, because converting a double outside qint64's range is
    // undefined. Within it the fraction is cut: 12.9 gives 12.
    if (!std::isfinite(number) || std::abs(number) > 1e15) {
        return std::nullopt;
    }
    return qint64(std::trunc(number));
}

// Prefers "reference_title" to "title". A start of 12 with an end of 15 gives a range, while a
// missing end, or one equal to the start, gives the single page; without a start no page line is
// made at all.
QString headerLinesOf(const Json &item)
{
    QStringList lines;
    const QString reference = json::fieldText(item, "reference_title");
    lines.append(reference.isEmpty() ? json::fieldText(item, "title") : reference);
    lines.append(json::fieldText(item, "publishing_authority"));
    const QString start = json::fieldText(item, "start_page");
    if (!start.isEmpty()) {
        const QString end = json::fieldText(item, "end_page");
        lines.append(end.isEmpty() || end == start ? QStringLiteral("الصفحة ") + start
                                                   : QStringLiteral("الصفحات ") + start + u'–' + end);
    }
    // Fields that were absent went in as empty strings; dropping them keeps blank lines out of the
    // header.
    lines.removeAll(QString());
    return lines.join(u'\n');
}

// The item's own digest wins, and the answer's is read only when the item has none or a null. The
// value must be a string of 64 lowercase hex digits, otherwise the source counts as not stored.
bool storedDigest(const Json &answer, const Json &item)
{
    static const QRegularExpression digest(QStringLiteral("^[a-f0-9]{64}$"));
    const Json *own = json::find(item, "file_sha256");
    const Json *value = own && !own->is_null() ? own : json::find(answer, "file_sha256");
    return value && value->is_string()
        && digest.match(QString::fromStdString(value->get<std::string>())).hasMatch();
}

// Throws when the answer is not an object, but tolerates a missing or odd "item": it is read as an
// empty object, and the source then falls back to the entry's anchor.
ZezivUnit readUnit(const Json &answer, const LibraryAnchor &entryAnchor)
{
    if (!answer.is_object()) {
        throw FormatError("invalid_response");
    }
    const Json *found = json::find(answer, "item");
    const Json item = found && found->is_object() ? *found : Json::object();
    ZezivUnit unit;
    unit.title = json::fieldText(item, "title");
    unit.headerLines = headerLinesOf(item);
    const QString own = json::fieldText(item, "source_entry_id");
    unit.sourceEntry = own.isEmpty() ? entryAnchor.source : own;
    unit.pageWise = json::text(answer, "display") == QLatin1String("source_text_pages");
    const Json *page = json::find(answer, "page_number");
    if (unit.pageWise) {
        unit.pageLine = QStringLiteral("نص الصفحة ") + idText(page)
            + QStringLiteral(" من المرجع · لا يُعد وحده حكماً كاملاً.");
    }
    // Builds on unit.sourceEntry, so that has to be set first. With a source "x" and a "next_page"
    // of 13 the id is "x.p13"; a page that is absent or not a number gives no neighbour.
    const auto neighbour = [&](const char *key) -> std::optional<QString> {
        const std::optional<qint64> number = wholeNumber(json::find(answer, key));
        if (!number) {
            return std::nullopt;
        }
        return unit.sourceEntry + QStringLiteral(".p") + QString::number(*number);
    };
    unit.previousId = neighbour("previous_page");
    unit.nextId = neighbour("next_page");
    unit.text = json::textOr(answer, "text");
    unit.sourceAvailable = storedDigest(answer, item);
    // The end page is taken only from an answer marked complete; otherwise it stays unset for the
    // reader too.
    if (json::boolean(answer, "complete") == true) {
        unit.endPage = wholeNumber(json::find(item, "end_page"));
    }
    // Works on a copy of the item, in which the answer's page number replaces the item's own.
    // startPage() reads its anchor from this copy.
    unit.anchorItem = item;
    if (page && !page->is_null()) {
        unit.anchorItem["page_number"] = *page;
    }
    return unit;
}

} // namespace

// The initializers lean on the members' declaration order: entryId_ is read from entry_, and
// currentId_ from entryId_. Both the context and the entry parameters may be moved from by then,
// hence this->context() and entry_.
ZezivUnitController::ZezivUnitController(PageContext context, Json entry, QObject *parent)
    : PageController(std::move(context), parent)
    , entry_(entry.is_object() ? std::move(entry) : Json::object())
    , entryId_(entryId(entry_))
    , currentId_(entryId_)
    , bound_(accountIdentity(this->context()))
{
}

ZezivUnitController::~ZezivUnitController() = default;

QString ZezivUnitController::failureText()
{
    return QStringLiteral("تعذر تحميل النص. تبقى نتيجة البحث محفوظة للرجوع إليها.");
}

QString ZezivUnitController::emptyText()
{
    return QStringLiteral("النص المقروء لهذا المصدر غير متاح حالياً. يمكنك عرض الأصل عند الحاجة.");
}

QString ZezivUnitController::missingSourceText()
{
    return QStringLiteral("ملف الأصل غير متوفر محلياً بعد. سيُتاح عرضه بعد اكتمال إضافته إلى المكتبة.");
}

QString ZezivUnitController::title() const
{
    return unit_ ? unit_->title : json::fieldText(entry_, "title");
}

// bound_ is fixed at construction, so a sign-out or a change of account during a load makes
// fetch() drop its result.
bool ZezivUnitController::valid() const
{
    // The page being there is the controller being there: its scope ends every load as it goes.
    return context().session().principal().has_value() && accountIdentity(context()) == bound_;
}

void ZezivUnitController::load(std::optional<QString> unitId)
{
    // A failure becomes the page's failed state inside fetch itself.
    run(fetch(std::move(unitId)), [](const ApiFailure &) {});
}

void ZezivUnitController::previous()
{
    // A load clears unit_ as it starts, so a press during one finds no unit and does nothing.
    if (unit_ && unit_->previousId) {
        load(*unit_->previousId);
    }
}

void ZezivUnitController::next()
{
    if (unit_ && unit_->nextId) {
        load(*unit_->nextId);
    }
}

Task<> ZezivUnitController::fetch(std::optional<QString> unitId)
{
    const bool again = !unitId.has_value();
    // Recorded before the request, so that a retry after a failure asks for the unit that failed
    // and not the one before it.
    if (unitId) {
        currentId_ = std::move(*unitId);
    }
    // Each load keeps its own number. If load 1 is still waiting when load 2 starts, generation_
    // is 2 by the time the first answer comes, and that answer is dropped.
    const quint64 generation = ++generation_;
    unit_.reset();
    setState({ Status::loading });
    const LibraryAnchor anchor = libraryResultAnchor(entry_);
    bool failed = false;
    std::optional<ZezivUnit> read;
    ++awaiting_;
    try {
        // A refused id fails here, before anything is sent.
        QString path = entryPath(currentId_, "unit");
        ApiClient::GetOptions options;
        options.abort = abortSignal();
        // The entry's page goes along only when no unit id was given, and only from page 2 up: an
        // anchor at 7 sends page=7, one at 1 sends no query.
        if (again && anchor.page >= 2) {
            options.query = url::QueryItems { { QStringLiteral("page"), QString::number(anchor.page) } };
        }
        Json answer = co_await context().api().get(std::move(path), std::move(options));
        read = readUnit(answer, anchor);
    } catch (const AbortError &) {
        // An abort is passed on and does not become the failed state.
        throw;
    } catch (const Error &) {
        // Only noted here: the state is set after the check below, so a late failure cannot
        // overwrite a newer load.
        failed = true;
    }
    // Counted down before that check, so an answer that is then dropped no longer counts as
    // awaited.
    --awaiting_;
    if (generation != generation_ || !valid()) {
        co_return;
    }
    if (failed) {
        setState(State::failed(failureText(), true));
        co_return;
    }
    // The unit goes in before the state, so whoever reacts to the loaded state finds it there.
    unit_ = std::move(read);
    setState({ Status::loaded });
}

// On the entry's own unit an anchor past page 1 wins, so a result found at page 7 opens the PDF at
// 7. After a step to another unit, the loaded unit's anchor decides; with no unit loaded, the
// entry's anchor is all there is.
qint64 ZezivUnitController::startPage() const
{
    const LibraryAnchor anchor = libraryResultAnchor(entry_);
    if (currentId_ == entryId_ && anchor.page > 1) {
        return anchor.page;
    }
    return unit_ ? libraryResultAnchor(unit_->anchorItem).page : anchor.page;
}

OraclePdfViewerArgs ZezivUnitController::readerArgs() const
{
    OraclePdfViewerArgs args;
    if (!unit_) {
        return args;
    }
    // The file belongs to the source entry, so the path is built from that and not from
    // currentId_, which may name a single page such as "x.p13".
    args.path = entryPath(unit_->sourceEntry, "file");
    args.title = unit_->title;
    args.details = unit_->headerLines;
    args.startPage = startPage();
    args.endPage = unit_->endPage;
    return args;
}

// Needs a loaded unit whose source is stored. A failure to open shows as a notice and leaves the
// loaded text in place.
void ZezivUnitController::original()
{
    if (!unit_ || !unit_->sourceAvailable) {
        return;
    }
    run(openReader(), [this](const ApiFailure &) {
        context().notice(host(),
            inlineText(context().isArabic(), "تعذر فتح الأصل PDF.", "Could not open the source PDF."));
    });
}

Task<> ZezivUnitController::openReader()
{
    // A reader of its own for every press: the unit it shows is its identity.
    OraclePdfViewerArgs args = readerArgs();
    // Copied out first, because args is moved into the reader before pushPage() takes the title.
    QString title = args.title;
    auto *reader = new OraclePdfViewer(context(), std::move(args));
    co_await untilClosed(untilPopped(context().pushPage(std::move(title), reader)));
}

} // namespace rarade::library

#include "moc_zeziv_unit_controller.cpp"
