/*
 * Keeps the titles and wordings of up to three template slots and runs the fetch, the Word import
 * and the save on them as coroutines. A load or a save raises busy_, which makes the setters,
 * field insertion and further actions return at once, and its outcome comes back through ended(),
 * which lowers busy_ again. The Word import leaves busy_ down, so the texts can change while it
 * runs. Listeners learn of a new state through changed() and then read it back from the getters.
 */
#include "app/templates/template_draft_editor_controller.h"

#include "app/net/api/api.h"
#include "app/net/api/api_client.h"
#include "app/templates/word_text_extraction.h"
#include "app/ui/forms/picked_file.h"
#include "app/ui/kit/inline_text.h"

#include <nlohmann/json.hpp>

namespace rarade::templates {

namespace {

// Makes a JSON null count as an absent member, so callers need a single null check for both.
const Json *present(const Json *value)
{
    return value && !value->is_null() ? value : nullptr;
}

} // namespace

TemplateDraftEditorController::TemplateDraftEditorController(PageContext context, std::optional<Json> type,
    std::optional<Json> revision, std::optional<qint64> slot, QObject *parent)
    : PageController(std::move(context), parent)
    , type_(std::move(type))
    , saveKey_(api::requestKey())
{
    if (type_) {
        name_ = json::text(*type_, "name").value_or(QString());
    }
    if (revision) {
        // With this set, choosesSlot() is false, so start() fetches nothing over the texts taken
        // from the revision.
        startedFromRevision_ = true;
        const qint64 number = slot.value_or(1);
        // The range is tested on the 64-bit number before it is narrowed, so a huge value cannot
        // wrap into a valid index. Slot 3 becomes index 2, while 0 or 4 becomes index 0.
        current_ = number >= 1 && number <= slotCount ? int(number - 1) : 0;
        titles_[size_t(current_)] = json::text(*revision, "title").value_or(QString());
        wordings_[size_t(current_)] = json::text(*revision, "body").value_or(QString());
    }
}

void TemplateDraftEditorController::start()
{
    // A new type has nothing to fetch, and a page opened from a revision already has its texts.
    if (choosesSlot()) {
        loadSlot(0);
    }
}

void TemplateDraftEditorController::setName(const QString &name)
{
    // The name of an existing type is fixed here; only a new type's name can be edited.
    if (existing() || busy_ || name_ == name) {
        return;
    }
    // The comparison above uses the uncut text, so a name of 170 characters is stored as its first
    // 160 and emits changed() again each time it is passed, which lets a listener see that the
    // stored text differs from what it sent.
    name_ = name.left(nameLimit);
    emit changed();
}

void TemplateDraftEditorController::setTitle(int slot, const QString &title)
{
    // The bounds tests must stay ahead of the comparison, because the array is indexed without a
    // check of its own.
    if (slot < 0 || slot >= slotCount || busy_ || titles_[size_t(slot)] == title) {
        return;
    }
    titles_[size_t(slot)] = title.left(titleLimit);
    emit changed();
}

void TemplateDraftEditorController::setWording(int slot, const QString &wording)
{
    if (slot < 0 || slot >= slotCount || busy_ || wordings_[size_t(slot)] == wording) {
        return;
    }
    wordings_[size_t(slot)] = wording;
    emit changed();
}

void TemplateDraftEditorController::setCurrent(int slot)
{
    if (slot < 0 || slot >= slotCount || busy_ || current_ == slot) {
        return;
    }
    current_ = slot;
    emit changed();
}

// Finds the record by its position in the type's "slots" list, not by a number inside the record:
// slot 1 is the second element. The pointer leads into type_ and holds only as long as type_ is
// left unchanged.
const Json *TemplateDraftEditorController::slotRecord(int slot) const
{
    if (!type_) {
        return nullptr;
    }
    const Json *slotList = json::find(*type_, "slots");
    if (!slotList || !slotList->is_array() || slot < 0 || size_t(slot) >= slotList->size()) {
        return nullptr;
    }
    const Json &record = (*slotList)[size_t(slot)];
    return record.is_object() ? &record : nullptr;
}

// Closes a load or a save. Without a message the current one stays, so a caller that wants an
// empty line after success resets message_ before it starts, as loadSlot and save do.
void TemplateDraftEditorController::ended(std::optional<QString> message)
{
    // Lowered before changed() goes out, so that listeners already see the page as idle.
    busy_ = false;
    if (message) {
        message_ = std::move(message);
    }
    emit changed();
}

void TemplateDraftEditorController::loadSlot(int slot)
{
    if (slot < 0 || slot >= slotCount || busy_) {
        return;
    }
    current_ = slot;
    busy_ = true;
    message_.reset();
    // Each load takes the next number and carries it along. If loads_ has reached 2 by the time
    // the answer to load 1 arrives, that answer or its failure is dropped.
    const int generation = ++loads_;
    emit changed();
    run(fetchSlot(slot, generation), [this, generation](const Error &) {
        if (generation == loads_) {
            ended(inlineText(
                context().isArabic(), "تعذر تحميل صيغة القالب الحالية.", "Could not load current wording."));
        }
    });
}

Task<> TemplateDraftEditorController::fetchSlot(int slot, int generation)
{
    // A slot that holds wording, typed or loaded, keeps it.
    if (!wordings_[size_t(slot)].isEmpty()) {
        // No request is needed, but loadSlot has raised busy_, so the load must still be ended.
        // The test is for an empty text, so a single space counts as wording and is kept.
        ended(std::nullopt);
        co_return;
    }
    const Json *record = slotRecord(slot);
    const Json *latest = record ? present(json::find(*record, "latest")) : nullptr;
    if (!latest) {
        throw StateError("The slot has no revision");
    }
    const QString id = json::text(*latest, "id").value_or(QString());
    const QString path = api::path({ "document-templates/revisions", api::Id { id } });
    ApiClient::GetOptions options;
    options.abort = abortSignal();
    const Json answer = co_await context().api().get(path, std::move(options));
    // Returns without ended(), since busy_ then belongs to the newer load.
    if (generation != loads_) {
        co_return;
    }
    // Written straight into the arrays because setTitle and setWording refuse while busy_ is up. A
    // member missing from the answer leaves an empty text.
    titles_[size_t(slot)] = json::text(answer, "title").value_or(QString());
    wordings_[size_t(slot)] = json::text(answer, "body").value_or(QString());
    ended(std::nullopt);
}

void TemplateDraftEditorController::insertField(int slot, const QString &key, std::optional<int> anchor)
{
    if (slot < 0 || slot >= slotCount || busy_) {
        return;
    }
    QString &wording = wordings_[size_t(slot)];
    const QString field = QStringLiteral("{{") + key + QStringLiteral("}}");
    // An anchor equal to the size is valid and means the end. With "Dear ," and anchor 5, the key
    // client.name gives "Dear {{client.name}},". An anchor beyond the text must not reach insert,
    // which would pad the gap with spaces, so it falls to append.
    if (anchor && *anchor >= 0 && *anchor <= wording.size()) {
        wording.insert(*anchor, field);
    } else {
        wording.append(field);
    }
    emit changed();
}

void TemplateDraftEditorController::importWord(int slot)
{
    if (slot < 0 || slot >= slotCount || busy_) {
        return;
    }
    setCurrent(slot);
    // A failure sets only the message and does not go through ended(): the import never raised
    // busy_, and lowering it here could release a load or save begun in the meantime.
    run(takeWordText(slot), [this](const Error &) {
        message_ = inlineText(context().isArabic(),
            "تعذر استخراج الدفعة. استخدم ملفات Word أصغر أو الصق نصًا منقحًا (30 ألف حرف لكل قالب).",
            "Could not extract batch. Use smaller Word files or paste redacted text (30,000 characters per "
            "template).");
        emit changed();
    });
}

Task<> TemplateDraftEditorController::takeWordText(int slot)
{
    QWidget *over = host();
    std::vector<PickedFile> files;
    if (picker_) {
        auto picked = co_await untilClosed(picker_(over));
        files = std::move(picked);
    } else {
        auto picked = co_await untilClosed(pickFilesOnDisk(over,
            inlineText(context().isArabic(), "استخراج نص من ملفات Word", "Import Word text"),
            QStringLiteral("Word (*.docx)"), true));
        files = std::move(picked);
    }
    // A cancelled picker ends quietly, with the wording and the message as they were.
    if (files.empty()) {
        co_return;
    }
    // Off the event thread: a file may take a while to inflate.
    Task<std::vector<QString>> reading
        = runOnWorker([files = std::move(files)] { return extractWordTexts(files); });
    auto texts = co_await untilClosed(std::move(reading));
    // The wording as it is now: what was typed while the files were read stays.
    wordings_[size_t(slot)] = wordingWithTexts(wordings_[size_t(slot)], texts);
    // The message line also carries this notice after a success, replacing whatever it showed
    // before.
    message_ = inlineText(context().isArabic(),
        "استُخرج النص محليًا. نقّح البيانات الشخصية وأعد صياغته قبل حفظ القالب. لم يُجر تحليل ذكي أو حفظ "
        "الملفات الأصلية.",
        "Text extracted locally. Remove personal data and review wording before saving. No AI analysis or "
        "source file upload occurred.");
    emit changed();
}

// A new type needs all three slots filled, an existing one only the current slot. With a new type
// whose slots 0 and 1 are filled, the loop stops at slot 2 and returns false. The name is required
// in both cases, and text made of spaces counts as empty.
bool TemplateDraftEditorController::complete() const
{
    if (name_.trimmed().isEmpty()) {
        return false;
    }
    const int first = existing() ? current_ : 0;
    const int last = existing() ? current_ : slotCount - 1;
    for (int slot = first; slot <= last; ++slot) {
        if (titles_[size_t(slot)].trimmed().isEmpty() || wordings_[size_t(slot)].trimmed().isEmpty()) {
            return false;
        }
    }
    return true;
}

// onSaved must hold a callable, since send() calls it without testing it.
void TemplateDraftEditorController::save(std::function<void()> onSaved)
{
    if (busy_) {
        return;
    }
    const bool arabic = context().isArabic();
    if (!complete()) {
        message_ = inlineText(arabic, "أدخل اسم النوع وعنوانًا ونصًا لكل قالب من القوالب الثلاثة.",
            "Enter the type and a title/body for every template.");
        emit changed();
        return;
    }
    // Raised before send() starts, so the texts cannot be edited between the check above and the
    // building of the request, and a second save is refused until this one ends.
    busy_ = true;
    message_.reset();
    emit changed();
    run(send(std::move(onSaved)), [this, arabic](const Error &) {
        ended(inlineText(arabic,
            "لم يُحفظ القالب. تحقق من الحقول والاتصال؛ إذا عُدّل الإصدار من جهاز آخر فحدّث المكتبة.",
            "Not saved. Check fields/connection; reload if another device created a revision."));
    });
}

Task<> TemplateDraftEditorController::send(std::function<void()> onSaved)
{
    ApiClient::WriteOptions options;
    // The same key goes with each attempt, including one made after the user has edited the texts
    // following a failure.
    options.key = saveKey_;
    options.abort = abortSignal();
    QString path;
    Json body = Json::object();
    if (!existing()) {
        path = api::path({ "document-templates" });
        body["name"] = json::toStd(name_.trimmed());
        Json variants = Json::array();
        for (int slot = 0; slot < slotCount; ++slot) {
            // The variants go out in slot order. Titles are trimmed while wordings are sent
            // exactly as typed, with their leading and trailing blank lines.
            variants.push_back(Json { { "title", json::toStd(titles_[size_t(slot)].trimmed()) },
                { "body", json::toStd(wordings_[size_t(slot)]) } });
        }
        body["variants"] = std::move(variants);
    } else {
        // The revision to follow comes from the type record the page was opened with; it is not
        // fetched again before sending.
        const Json *record = slotRecord(current_);
        const Json *latest = record ? present(json::find(*record, "latest")) : nullptr;
        const Json *revision = latest ? present(json::find(*latest, "revision")) : nullptr;
        if (!revision) {
            throw StateError("The slot has no revision to follow");
        }
        const QString typeId = json::text(*type_, "id").value_or(QString());
        // Slots count from 0 here and from 1 in the path: current_ 1 is sent as "2".
        const QString slotNumber = QString::number(current_ + 1);
        path = api::path(
            { "document-templates/types", api::Id { typeId }, "slots", api::Id { slotNumber }, "revisions" });
        body["title"] = json::toStd(titles_[size_t(current_)].trimmed());
        body["body"] = json::toStd(wordings_[size_t(current_)]);
        // Passed on as the JSON value that was received, without conversion to a number or text.
        body["expected_revision"] = *revision;
    }
    co_await context().api().post(path, std::move(body), std::move(options));
    // busy_ has to be down before onSaved runs, because the page refuses to be left during a save
    // and onSaved may close it.
    ended(std::nullopt);
    onSaved();
}

} // namespace rarade::templates

#include "moc_template_draft_editor_controller.cpp"
