#pragma once

#include "app/core/json.h"
#include "app/ui/page/page_controller.h"

#include <QString>

#include <optional>

// How the signed-in lawyer uses WhatsApp for the office's messages: the Business app by hand, Meta's
// platform through the server, or both. The choice is the user's own, kept on the server, and turns
// nothing on by itself.
namespace rarade {

class WhatsAppPersonalChoiceController : public PageController {
    Q_OBJECT
public:
    static constexpr const char *modePath = "/channels/whatsapp/assistant/my-mode";
    // The modes in the order shown.
    static constexpr const char *modes[] = { "business_app", "meta_cloud", "hybrid" };

    explicit WhatsAppPersonalChoiceController(PageContext context, QObject *parent = nullptr);

    void load();
    // Only marks the choice; nothing is sent.
    void select(const QString &mode);
    void save();

    bool busy() const { return busy_; }
    const std::optional<QString> &selected() const { return selected_; }
    const std::optional<QString> &error() const { return error_; }
    bool canSave() const;
    // The amber line: a Meta mode chosen while the office's Meta sending is not set up.
    bool awaitsOfficeSetup() const;
    // The record holds a choice the user made.
    bool saved() const;

private:
    void followSession();
    Task<> loadNow(QString identity, int generation);
    Task<> saveNow(QString identity, QString mode);

    QString identity_;
    // Answers of a load that a newer one overtook are dropped.
    int generation_ = 0;
    Json record_ = Json::object();
    std::optional<QString> selected_;
    std::optional<QString> error_;
    bool busy_ = false;
};

} // namespace rarade
