/*
 * Turns an autosave state into display text in two steps, from state to catalog key through a
 * fixed table, then from key to words through the given strings.
 */
#include "app/ui/word_autosave_texts.h"

#include <array>

namespace rarade {

namespace {

struct StateKey {
    const char16_t *state;
    const char *key;
};

constexpr std::array kStateKeys {
    StateKey { u"checking", "wordAutosaveChecking" },
    StateKey { u"saved", "wordAutosaveSaved" },
    StateKey { u"local", "wordAutosaveLocal" },
    StateKey { u"saving", "wordAutosaveSaving" },
    StateKey { u"offline", "wordAutosaveOffline" },
    StateKey { u"conflict", "wordAutosaveConflict" },
    StateKey { u"blocked", "wordAutosaveBlocked" },
    StateKey { u"too_large", "wordAutosaveTooLarge" },
    StateKey { u"invalid", "wordAutosaveInvalid" },
    StateKey { u"server_rejected", "wordAutosaveServerRejected" },
};

} // namespace

QString wordAutoSaveStateKey(const QString &state)
{
    for (const auto &row : kStateKeys) {
        // The match is exact and case-sensitive; a state without a row falls through to the empty
        // key, which wordAutoSaveStateText() turns into an empty text.
        if (state == QStringView(row.state)) {
            return QLatin1String(row.key);
        }
    }
    return {};
}

QString wordAutoSaveStateText(const Strings &strings, const QString &state, qint64 version)
{
    const QString key = wordAutoSaveStateKey(state);
    if (key.isEmpty()) {
        return {};
    }
    QString text = strings(key);
    // Only this state uses version: with version 7 the catalog text is followed by " 7".
    if (state == u"saved") {
        text += QLatin1Char(' ') + QString::number(version);
    }
    return text;
}

} // namespace rarade
