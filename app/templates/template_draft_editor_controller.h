#pragma once

#include "app/core/json.h"
#include "app/core/task.h"
#include "app/ui/forms/picked_file.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

// The drafts one editor writes: a new template type with its three templates, or a new revision of
// one template of an existing type. Saving only ever adds drafts for review, under one idempotency
// key kept for the editor's life, so a retry after a lost answer cannot add a second draft. Every
// failure ends in the one message line and leaves the typed texts as they are.
namespace rarade::templates {

class TemplateDraftEditorController : public PageController {
    Q_OBJECT

public:
    static constexpr int slotCount = 3;
    static constexpr int nameLimit = 160;
    static constexpr int titleLimit = 160;
    static constexpr int wordingLimit = 30'000;

    // The picker of the Word files to take text from; nothing chosen: an empty list.
    using WordFilePicker = std::function<Task<std::vector<PickedFile>>(QWidget *parent)>;

    // type: the type to add a revision to, absent for a new one; revision: a revision to start from,
    // in slot (1-based, 1 when absent or outside 1 to 3).
    TemplateDraftEditorController(PageContext context, std::optional<Json> type, std::optional<Json> revision,
        std::optional<qint64> slot, QObject *parent = nullptr);

    // Fetches the first slot's wording for an existing type opened without a revision; the page
    // calls it once it is built.
    void start();

    bool existing() const { return type_.has_value(); }
    // Whether the slot selector is offered: an existing type opened without a revision.
    bool choosesSlot() const { return existing() && !startedFromRevision_; }
    const QString &name() const { return name_; }
    const QString &title(int slot) const { return titles_[size_t(slot)]; }
    const QString &wording(int slot) const { return wordings_[size_t(slot)]; }
    int current() const { return current_; }
    bool busy() const { return busy_; }
    const std::optional<QString> &message() const { return message_; }
    const QString &saveKey() const { return saveKey_; }

    void setName(const QString &name);
    void setTitle(int slot, const QString &title);
    void setWording(int slot, const QString &wording);
    // Makes slot current without fetching (the user went into its wording).
    void setCurrent(int slot);

    // Makes slot current and fetches its newest wording when it has none.
    void loadSlot(int slot);
    // Puts "{{key}}" into slot's wording at anchor (a caret or a selection's start the user placed),
    // else at the end; a selected range stays.
    void insertField(int slot, const QString &key, std::optional<int> anchor);
    // Takes the text of picked Word files into slot's wording; the picker opens over the editor.
    void importWord(int slot);
    // Validates and sends; onSaved runs once the server took the drafts.
    void save(std::function<void()> onSaved);

    // In place of the platform's file picker (tests); empty: the platform's again.
    void setWordFilePicker(WordFilePicker picker) { picker_ = std::move(picker); }

private:
    Task<> fetchSlot(int slot, int generation);
    Task<> takeWordText(int slot);
    Task<> send(std::function<void()> onSaved);
    // The slot record of the type at this position, or null.
    const Json *slotRecord(int slot) const;
    bool complete() const;
    void ended(std::optional<QString> message);

    std::optional<Json> type_;
    bool startedFromRevision_ = false;
    QString name_;
    std::array<QString, slotCount> titles_;
    std::array<QString, slotCount> wordings_;
    int current_ = 0;
    bool busy_ = false;
    std::optional<QString> message_;
    QString saveKey_;
    // Raised by every load, so that only the newest one's answer is taken.
    int loads_ = 0;
    WordFilePicker picker_;
};

} // namespace rarade::templates
