// "宋体", which the module's windows ask for, is the installed CJK font, and it has every glyph.
#include "app/FontSetup.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace host::test {
namespace {

TEST(FontSetupTest, TheModulesFontIsTheInstalledCjkFontWithEveryGlyph) {
    const QString family = installFontSubstitutes();
    ASSERT_FALSE(family.isEmpty()) << "no CJK font installed (scripts/setup installs fonts-wqy-microhei)";
    for (const QString& requested : {QStringLiteral("宋体"), QStringLiteral("SimSun")}) {
        QFont font(requested);
        font.setPixelSize(12);
        EXPECT_EQ(QFontInfo(font).family(), family) << requested.toStdString();
        const QFontMetrics metrics(font);
        for (const QChar c : QStringLiteral("银行存款计息设置：账套、科目，复核撤回～＊"))
            EXPECT_TRUE(metrics.inFont(c)) << "no glyph for U+" << std::hex << int(c.unicode());
    }
}

} // namespace
} // namespace host::test
