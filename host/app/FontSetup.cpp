/*
 * Picks one installed Chinese font and makes Qt use it both for the font names the windows request
 * and as the application's default. It needs a running QApplication, and windows should be created
 * afterwards so that they start with the new font.
 */
#include "app/FontSetup.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace host {

namespace {

// In order of preference; setup installs the first.
const QStringList kCjkFamilies{QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                               QStringLiteral("Noto Serif CJK SC"),   QStringLiteral("WenQuanYi Zen Hei"),
                               QStringLiteral("AR PL UMing CN"),      QStringLiteral("Droid Sans Fallback")};

// Substitutions are looked up by family name, so the Chinese and the English name of a font each
// need their own entry.
const QStringList kRequestedFamilies{QStringLiteral("宋体"),     QStringLiteral("SimSun"),
                                     QStringLiteral("新宋体"),   QStringLiteral("NSimSun"),
                                     QStringLiteral("黑体"),     QStringLiteral("SimHei"),
                                     QStringLiteral("微软雅黑"), QStringLiteral("Microsoft YaHei")};

} // namespace

QString installFontSubstitutes() {
    const QStringList installed = QFontDatabase::families();
    QString family;
    for (const QString& candidate : kCjkFamilies)
        if (installed.contains(candidate, Qt::CaseInsensitive)) {
            // The order of kCjkFamilies decides, not the order of the installed list: with Noto
            // Serif CJK SC and AR PL UMing CN present, the former wins.
            family = candidate;
            break;
        }
    if (family.isEmpty()) {
        qWarning("No CJK font is installed (scripts/setup installs fonts-wqy-microhei); Chinese text "
                 "may render incompletely.");
        return family;
    }
    for (const QString& requested : kRequestedFamilies)
        QFont::insertSubstitution(requested, family);
    // Starts from the current font so that its size and weight survive; only the family changes.
    QFont font = QApplication::font();
    font.setFamily(family);
    QApplication::setFont(font);
    return family;
}

} // namespace host
