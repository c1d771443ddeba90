#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// Text styles, the fifteen-style type scale and the text scaler. Every size here is in logical
// pixels before scaling; a widget turns a style into a QFont through its theme (Theme::font).
namespace rarade {

struct TextStyle {
    std::optional<QString> family;
    QStringList fallback;
    std::optional<double> size;
    std::optional<int> weight; // 100..900
    std::optional<QColor> color;
    std::optional<double> height; // line height as a factor of the size
    std::optional<double> letterSpacing; // pixels

    // other's set fields over this one's.
    TextStyle merged(const TextStyle &other) const;
    bool operator==(const TextStyle &) const = default;
};

enum class TextRole {
    displayLarge,
    displayMedium,
    displaySmall,
    headlineLarge,
    headlineMedium,
    headlineSmall,
    titleLarge,
    titleMedium,
    titleSmall,
    bodyLarge,
    bodyMedium,
    bodySmall,
    labelLarge,
    labelMedium,
    labelSmall,
};
inline constexpr int textRoleCount = 15;

struct TextTheme {
    std::array<TextStyle, textRoleCount> styles = defaults();

    TextStyle &operator[](TextRole role) { return styles[static_cast<int>(role)]; }
    const TextStyle &operator[](TextRole role) const { return styles[static_cast<int>(role)]; }
    bool operator==(const TextTheme &) const = default;

    // The standard sizes and weights of the toolkit's type scale.
    static std::array<TextStyle, textRoleCount> defaults();
};

// The display roles, headline roles and title roles count as headings.
bool isHeadingRole(TextRole role);

// Scales font sizes. base is the system's text scale (1 when the system leaves it unspecified);
// office adds the readable-text enlargement of 1.2 on top of it.
struct TextScaler {
    double base = 1.0;
    bool office = false;

    double scale(double size) const { return size * base * (office ? 1.2 : 1.0); }
    // The scaled size of 14 divided by 14.
    double factor() const { return scale(14) / 14; }
    bool operator==(const TextScaler &) const = default;
};

// The font faces the program uses.
inline constexpr const char *cairoFamily = "Cairo";
inline constexpr const char *notoArabicFamily = "NotoSansArabic";

} // namespace rarade
