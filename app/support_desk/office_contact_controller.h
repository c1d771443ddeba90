#pragma once

#include "app/core/task.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <array>
#include <optional>

// The office's contact details: one record of the office server shared by all its devices, read once
// when the page opens and changed only by the office owner.
namespace rarade {

class OfficeContactController : public PageController {
    Q_OBJECT
public:
    // The three texts of the record, in the order they are read and shown.
    enum Field { phone, email, whatsapp };
    static constexpr int fieldCount = 3;
    using Texts = std::array<QString, fieldCount>;
    static constexpr std::array<int, fieldCount> limits { 32, 254, 32 };

    OfficeContactController(PageContext context, bool arabic, QObject *parent = nullptr);

    // Whether the trimmed text may be saved in this field: empty always may.
    static bool accepted(Field field, const QString &text);

    bool arabic() const { return arabic_; }
    bool owner() const;
    bool loading() const { return loading_; }
    bool saving() const { return saving_; }
    // The fields accept typing: the owner's, and not while a save runs.
    bool editable() const { return owner() && !saving_; }
    const std::optional<QString> &error() const { return error_; }
    qint64 version() const { return version_; }
    // The texts as last read; the page's fields hold what is typed since.
    const Texts &texts() const { return texts_; }
    // The fields the last save refused.
    const std::array<bool, fieldCount> &refused() const { return refused_; }

    // Checks the typed texts and, when all pass, puts them.
    void save(Texts typed);

Q_SIGNALS:
    // The record was read: the page fills its fields from texts().
    void filled();

private:
    Task<> load();
    Task<> put(Texts typed);
    QString text(const char *arabic, const char *english) const;

    bool arabic_;
    bool loading_ = true;
    bool saving_ = false;
    std::optional<QString> error_;
    qint64 version_ = 0;
    Texts texts_;
    std::array<bool, fieldCount> refused_ {};
};

} // namespace rarade
